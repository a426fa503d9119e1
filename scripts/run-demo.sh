#!/usr/bin/env bash
# Installs what is missing, builds, and runs the desktop program against the door station
# simulator: vkd27-sim serves a pseudo-terminal, and the program's Config.xml names that
# device. The simulator stops when the program exits.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$(nproc)" --target vkd27-config vkd27-sim

bin=build/bin
sim_out=$(mktemp)
# A station of the newer parameter layout with some cards, so every page has something to show.
"$bin/vkd27-sim" --param-version 1 --cards 25 --rooms 12 >"$sim_out" &
sim_pid=$!
trap 'kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true; rm -f "$sim_out"' EXIT

# The simulator prints the device to open on its first line.
port=
for _ in $(seq 50); do
  port=$(head -n 1 "$sim_out")
  [[ -n $port ]] && break
  kill -0 "$sim_pid" 2>/dev/null || { echo "vkd27-sim did not start" >&2; exit 1; }
  sleep 0.1
done
[[ -n $port ]] || { echo "vkd27-sim gave no port" >&2; exit 1; }
echo "Door station simulator on $port"

# Point the program at the simulator; the language chosen before is kept.
config="$bin/Config.xml"
language=ENU
if [[ -f $config ]]; then
  stored=$(sed -n 's/.*<Language Language="\([A-Za-z]*\)".*/\1/p' "$config")
  language=${stored:-ENU}
fi
printf '<Root>\r\n  <ComPort PortNum="1" BaudRate="9615" Device="%s"/>\r\n  <Language Language="%s"/>\r\n</Root>\r\n' \
  "$port" "$language" >"$config"

"$bin/vkd27-config"
