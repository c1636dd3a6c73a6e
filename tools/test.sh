#!/usr/bin/env bash
# Builds and runs the tests.
#   tools/test.sh            the normal build (warnings are errors), every test
#   tools/test.sh address    AddressSanitizer + UndefinedBehaviorSanitizer (clang), every test,
#                            and the fuzz targets for a bounded time
#   tools/test.sh thread     ThreadSanitizer (clang), the threaded tests, the window layer's and
#                            the program's among them (Qt's own reports are suppressed by
#                            library: tools/tsan-suppressions.txt)
# JOBS sets the build's and the tests' parallelism (default: the number of processors).
# Run by the administrator, the normal and the address runs then run the platform tests once more
# as another user.
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-normal}"
bash tools/deps.sh
jobs="${JOBS:-$(nproc)}"
export QT_QPA_PLATFORM=offscreen

# Runs the platform tests of the build folder $1 as user nobody (the further arguments: settings of
# their environment), where this script runs as the administrator: some of their branches (the
# settings file's above all) are taken only by a user who may not give files away, set any
# attribute or mount. They run from a copy, with the locales they load, in a new folder of that
# user's, which is also its TMPDIR and HOME, so that the checkout's own permissions do not matter.
platform_tests_as_user() {
  [ "$(id -u)" = 0 ] || return 0
  local start home status=0
  start=$(date +%s)
  home=$(mktemp -d)
  cp "$1/tests/platform/platform_tests" tools/lsan-suppressions.txt "$home/"
  cp -r "$1/locale" "$home/"
  chown -R 65534:65534 "$home"
  # The time limit only ends a hang.
  (cd "$home" && timeout -k 30 1800 setpriv --reuid=65534 --regid=65534 --clear-groups \
    env TMPDIR="$home" HOME="$home" LOCPATH="$home/locale" LSAN_OPTIONS="suppressions=$home/lsan-suppressions.txt" \
    "${@:2}" ./platform_tests --gtest_brief=1) || status=$?
  rm -rf "$home"
  echo "== platform tests as user nobody: $(( $(date +%s) - start )) s"
  return "$status"
}
case "$mode" in
  normal)
    # Optimised (-O2), without debug information, which takes about a third of the compile
    # time; the sanitizer builds below keep it for their reports.
    cmake -S . -B build -G Ninja -DTALLINOR_WERROR=ON -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG"
    cmake --build build -j "$jobs"
    ctest --test-dir build --output-on-failure -j "$jobs" -LE fuzz
    platform_tests_as_user build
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
    platform_tests_as_user build-asan LC_ALL=tr_TR.UTF-8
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
