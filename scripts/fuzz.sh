#!/usr/bin/env bash
# Builds the fuzz targets with clang under AddressSanitizer and UndefinedBehaviorSanitizer in
# build-fuzz/ and runs each for a bounded time, one after the other, on a copy of its seed
# corpus. A crash, leak, sanitizer report, time-out or out-of-memory fails the run; libFuzzer
# then prints the input as hex and base64 and the log lies in build-fuzz/logs/.
#   scripts/fuzz.sh [seconds per target] [target ...]   (default 60 s, every target)
#   FUZZ_SECONDS=600 scripts/fuzz.sh
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-${FUZZ_SECONDS:-60}}
shift || true
targets=("$@")
((${#targets[@]})) || targets=(frame reply ddx acd lang config csv)

root=$PWD
build_dir=$root/build-fuzz
scripts/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVKD_FUZZ=ON -DVKD_BUILD_TESTS=OFF -DVKD_BUILD_BENCH=OFF
cmake --build "$build_dir" --parallel "$(nproc)" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=0
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8

mkdir -p "$build_dir/logs"
failed=()
for what in "${targets[@]}"; do
  # New inputs go to a work copy; the tree's corpus stays the hand-made seeds.
  work="$build_dir/corpus/$what"
  mkdir -p "$work"
  log="$build_dir/logs/$what.log"
  echo "== fuzz_$what for ${seconds}s"
  # Reproducers (crash-*, leak-*, timeout-*, oom-*) land in the log folder.
  if (cd "$build_dir/logs" && "$build_dir/bin/fuzz_$what" -max_total_time="$seconds" \
        -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
        "$work" "$root/tests/fuzz/corpus/$what" >"$log" 2>&1); then
    grep -E "^(stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb)" \
      "$log" || true
  else
    failed+=("$what")
    echo "fuzz_$what FAILED; its log:"
    tail -n 80 "$log"
  fi
done

if ((${#failed[@]})); then
  echo "failing fuzz targets: ${failed[*]} (reproducers: $build_dir/logs/crash-*, leak-*, timeout-*, oom-*)"
  exit 1
fi
echo "every fuzz target ran ${seconds}s without a finding"
