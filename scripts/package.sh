#!/usr/bin/env bash
# Builds the Debian package into build/package/ and prints its path.
#   scripts/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --package >&2
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVKD_HARDENING=ON >&2
cmake --build build --parallel "$(nproc)" >&2
rm -f build/package/*.deb
cmake --build build --target package >&2
ls build/package/*.deb
