#!/usr/bin/env bash
# Stress run of the threaded test programs (THREADED in CMake): every program runs in several
# copies at once, each copy repeating all its tests, so that the machine is loaded and a test
# that waits for an order the code leaves open gets its chance to fail.
#   tools/stress.sh [normal|thread] [copies] [repeat]
#     normal   the normal build (the default); thread: the ThreadSanitizer build
#     copies   copies of each program running at once (default 6)
#     repeat   --gtest_repeat of each copy (default 20)
# Prints, per program, how many copies and test runs passed (a copy that crashed or hung
# leaves its later runs unrun), and the failures with the log they are in. Exits 1 when anything failed. JOBS sets the build's parallelism (default: the
# number of processors); STRESS_TIMEOUT bounds each copy, in seconds (default 1800).
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-normal}"
copies="${2:-6}"
repeat="${3:-20}"
jobs="${JOBS:-$(nproc)}"
bash tools/deps.sh
export QT_QPA_PLATFORM=offscreen
case "$mode" in
  normal)
    dir=build
    cmake -S . -B build -G Ninja -DTALLINOR_WERROR=ON >/dev/null
    ;;
  thread)
    dir=build-tsan
    # The test programs carry their ThreadSanitizer options and suppressions themselves.
    CC=clang CXX=clang++ cmake -S . -B build-tsan -G Ninja -DTALLINOR_SANITIZE=thread \
      -DTALLINOR_BUILD_APP=ON -DTALLINOR_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug >/dev/null
    ;;
  *)
    echo "usage: tools/stress.sh [normal|thread] [copies] [repeat]" >&2
    exit 2
    ;;
esac
cmake --build "$dir" -j "$jobs" --target threaded_tests

mapfile -t programs < <(ctest --test-dir "$dir" -N -V -L threaded |
                        sed -n 's/^[0-9]*: Test command: \([^ ]*\) .*/\1/p' | sort -u)
if [ ${#programs[@]} -eq 0 ]; then
  echo "no threaded test programs found in $dir" >&2
  exit 1
fi

logs=$(mktemp -d "${TMPDIR:-/tmp}/tallinor_stress_XXXXXX")
echo "Running ${#programs[@]} programs x $copies copies x $repeat repeats at once ($mode build); logs in $logs"
pids=()
for program in "${programs[@]}"; do
  name=$(basename "$program")
  for copy in $(seq 1 "$copies"); do
    work="$logs/$name.$copy"
    mkdir -p "$work"
    # Each copy in a directory of its own: the programs write log files to the current one.
    # The status is kept with "||": under errexit a failing copy would end its shell first.
    (cd "$work"
     status=0
     timeout "${STRESS_TIMEOUT:-1800}" "$program" --gtest_repeat="$repeat" >"$work/log" 2>&1 || status=$?
     echo "$status" >"$work/status") &
    pids+=($!)
  done
done
for pid in "${pids[@]}"; do
  wait "$pid" || true
done

failed=0
for program in "${programs[@]}"; do
  name=$(basename "$program")
  tests=$("$program" --gtest_list_tests | grep -c '^  ' || true)
  passedCopies=0
  passedRuns=0
  for copy in $(seq 1 "$copies"); do
    work="$logs/$name.$copy"
    status=$(cat "$work/status" 2>/dev/null || echo 1)
    passedRuns=$((passedRuns + $(grep -c '^\[       OK \] ' "$work/log" || true)))
    if [ "$status" = 0 ]; then
      passedCopies=$((passedCopies + 1))
    else
      failed=1
      echo "  $name copy $copy: exit status $status, log $work/log"
      grep -E '^\[  FAILED  \] .*\([0-9]+ ms\)$' "$work/log" | sed 's/ ([0-9]* ms)$//' | sort | uniq -c |
        sed 's/^/    /' || true
    fi
  done
  echo "$name: $passedCopies/$copies copies passed; $passedRuns/$((copies * repeat * tests)) test runs passed"
done
if [ "$failed" -eq 0 ]; then
  rm -rf "$logs"
fi
exit "$failed"
