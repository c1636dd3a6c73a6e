#!/usr/bin/env bash
# Builds and runs the tests.
#   tools/test.sh            the normal build (warnings are errors), every test
#   tools/test.sh address    AddressSanitizer + UndefinedBehaviorSanitizer (clang), every test,
#                            and the fuzz targets for a bounded time
#   tools/test.sh thread     ThreadSanitizer (clang), the threaded tests, the window layer's and
#                            the program's among them (Qt's own reports are suppressed by
#                            library: tools/tsan-suppressions.txt)
# JOBS sets the build's and the tests' parallelism (default: the number of processors).
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-normal}"
bash tools/deps.sh
jobs="${JOBS:-$(nproc)}"
export QT_QPA_PLATFORM=offscreen
case "$mode" in
  normal)
    # Optimised (-O2), without debug information, which takes about a third of the compile
    # time; the sanitizer builds below keep it for their reports.
    cmake -S . -B build -G Ninja -DTALLINOR_WERROR=ON -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG"
    cmake --build build -j "$jobs"
    ctest --test-dir build --output-on-failure -j "$jobs" -LE fuzz
    ;;
  address)
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export LSAN_OPTIONS="suppressions=$PWD/tools/lsan-suppressions.txt"
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DTALLINOR_SANITIZE=address \
      -DTALLINOR_BUILD_APP=ON -DTALLINOR_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
    cmake --build build-asan -j "$jobs"
    # In a Turkish locale, which the build makes (tests/CMakeLists.txt): its letter case is not
    # ASCII's, and names and protocol texts must not follow the user's locale.
    LC_ALL=tr_TR.UTF-8 LOCPATH="$PWD/build-asan/locale" ctest --test-dir build-asan --output-on-failure -j "$jobs"
    ;;
  thread)
    # No TSAN_OPTIONS: the test programs carry their options and suppressions themselves
    # (tests/support/TsanOptions.cpp), so that they run here as anyone runs them.
    CC=clang CXX=clang++ cmake -S . -B build-tsan -G Ninja -DTALLINOR_SANITIZE=thread \
      -DTALLINOR_BUILD_APP=ON -DTALLINOR_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
    cmake --build build-tsan -j "$jobs" --target threaded_tests
    ctest --test-dir build-tsan --output-on-failure -j "$jobs" -L threaded
    ;;
  *)
    echo "usage: tools/test.sh [normal|address|thread]" >&2
    exit 2
    ;;
esac
