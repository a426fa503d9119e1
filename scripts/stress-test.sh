#!/usr/bin/env bash
# Runs the test suites that start programs or the serial link three times in a row while
# stress-ng keeps four processes busy on every core, as on a shared build machine, and prints
# how long each run took. Not part of CI: it takes several times the normal run.
#   scripts/stress-test.sh                  build/, every suite that starts programs or the link
#   scripts/stress-test.sh test_tools ...   only these suites
# Environment: BUILD_DIR (build), RUNS (3), STRESS_CPUS (4).
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${BUILD_DIR:-build}
runs=${RUNS:-3}
cpus=${STRESS_CPUS:-4}
suites=("$@")
if [[ ${#suites[@]} -eq 0 ]]; then
  suites=(test_link test_ops test_tools test_app test_ui)
fi

if ! command -v stress-ng >/dev/null; then
  echo "stress-ng is not installed (Debian: sudo apt-get install stress-ng)" >&2
  exit 2
fi
for suite in "${suites[@]}"; do
  if [[ ! -x "$build_dir/bin/$suite" ]]; then
    echo "$build_dir/bin/$suite is not built (cmake --build $build_dir --target $suite)" >&2
    exit 2
  fi
done

stress-ng --cpu "$cpus" --quiet &
stress_pid=$!
trap 'kill "$stress_pid" 2>/dev/null || true; wait "$stress_pid" 2>/dev/null || true' EXIT

export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
failed=0
total_start=$SECONDS
for run in $(seq 1 "$runs"); do
  run_start=$SECONDS
  for suite in "${suites[@]}"; do
    suite_start=$SECONDS
    if "$build_dir/bin/$suite" --gtest_brief=1 >"$build_dir/stress-$suite-$run.log" 2>&1; then
      outcome=passed
    else
      outcome=FAILED
      failed=1
    fi
    echo "run $run: $suite $outcome in $((SECONDS - suite_start)) s" \
      "(log: $build_dir/stress-$suite-$run.log)"
  done
  echo "run $run took $((SECONDS - run_start)) s"
done
echo "$runs runs took $((SECONDS - total_start)) s beside stress-ng --cpu $cpus"
exit "$failed"
