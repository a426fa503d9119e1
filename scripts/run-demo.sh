#!/usr/bin/env bash
# Installs what is missing, builds, and runs the test suite's demo until the desktop program exists.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$(nproc)"
echo "The desktop program is not built yet; the protocol suite shows what works so far:"
ctest --test-dir build --output-on-failure
