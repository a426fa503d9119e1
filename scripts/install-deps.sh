#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and runs with.
#   scripts/install-deps.sh            to build, test and run
#   scripts/install-deps.sh --package  also what making and checking the Debian package needs
# Idempotent: asks apt only for what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-serialport-dev qt6-qpa-plugins libgl-dev qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core poppler-utils
  clang libclang-rt-14-dev
  # the Telnet layer of serial servers (RFC 2217), and a real serial server for the tests
  libtelnet-dev ser2net
  # the file type test asks the desktop's own tools which type a file is
  shared-mime-info libglib2.0-bin
)
if [[ "${1:-}" == "--package" ]]; then
  # manual pages, package build and checks, icon pictures (scripts/render-icons.sh)
  packages+=(help2man dpkg-dev fakeroot lintian desktop-file-utils appstream librsvg2-bin shared-mime-info man-db binutils)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
