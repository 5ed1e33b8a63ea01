#!/usr/bin/env bash
# The sanitizer build: the core libraries, olmconv and their tests built with clang and
# -fsanitize=address,undefined (KORVALE_SANITIZE) into ./build-asan, then run there. Any memory error, leak or
# undefined behaviour fails the test that met it. Prints its wall time at the end.
#
#   scripts/test-sanitize.sh            configure, build and test
#   KORVALE_SANITIZE_JOBS=N             parallel build and test jobs (default: the number of processors)
set -euo pipefail
cd "$(dirname "$0")/.."
start=$(date +%s)
jobs="${KORVALE_SANITIZE_JOBS:-$(nproc)}"

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# The desktop program's layers and their QtTest programs are built too; benchmarks and fuzz targets never are.
# Line tables are all the debug information a sanitizer report needs (file, line and function of every frame);
# full debug information would cost a third more compile time and most of the link time. The test programs'
# own sources are compiled with -O1 (instrumented all the same; the libraries they test keep -O2).
CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKORVALE_SANITIZE=ON -DKORVALE_DEBUG_INFO=lines -DKORVALE_TEST_CODE_FLAGS=-O1 -DKORVALE_BENCH=OFF \
  -DKORVALE_FUZZ=OFF "${launcher[@]}" >/dev/null
cmake --build build-asan -j"$jobs"

# Leaks are errors too; a report ends the process with a failure the test sees.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
# Cases left out of this build only (the normal build runs them all): they spend their time in the outside
# readers (pffexport, readpst, pst-extractor) on large files, where the instrumented code has nothing left to find
# that the smaller cases of the same programs do not already cover.
exclude='^$'
status=0
(cd build-asan && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$jobs" --timeout 1800 -E "$exclude") || status=$?
echo "sanitizer build and tests: $(( $(date +%s) - start )) s"
exit $status
