#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test. Each phase prints its wall time and the processor time
# its processes used (user + system, all cores).
#
# KORVALE_CI=1 (set by .ci/run): the normal build carries no debug information and the test programs' own
# sources are compiled with -O1 (the libraries they test keep -O2). The same tests run on the same library code
# (debug information does not change the code generated); the programs are thrown away after the run, and full
# debug information costs about a third of the compile time and most of the link time, optimising the large
# test files about a quarter more. A developer's `scripts/test.sh` keeps the build type's own flags in ./build.
set -euo pipefail
cd "$(dirname "$0")/.."

# Processor seconds used so far by the finished processes this script waited for (user + system).
children_cpu() {
  local -a f
  read -ra f </proc/$$/stat
  echo $(((f[15] + f[16]) / $(getconf CLK_TCK)))
}
phase_start() {
  phase_wall=$(date +%s)
  phase_cpu=$(children_cpu)
}
phase_end() {
  echo "$1: $(($(date +%s) - phase_wall)) s wall, $(($(children_cpu) - phase_cpu)) s processor"
}

phase_start
scripts/deps.sh
phase_end "packages"
scripts/check-format.sh

flavour=(-DKORVALE_DEBUG_INFO= -DKORVALE_TEST_CODE_FLAGS=)
if [ "${KORVALE_CI:-}" = 1 ]; then flavour=(-DKORVALE_DEBUG_INFO=none -DKORVALE_TEST_CODE_FLAGS=-O1); fi
phase_start
scripts/build.sh "${flavour[@]}"
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 900)
phase_end "build and tests"

# The same programs again under AddressSanitizer and UndefinedBehaviorSanitizer, the desktop program's tests
# included (it prints its own wall time).
phase_start
scripts/test-sanitize.sh
phase_end "sanitizer phase"

# olmconv.exe and every core test program cross-built and run under Wine (less the skips of
# tests/windows/skipped.txt), and olmconv.exe's output compared with this build's (it installs MinGW-w64 and
# Wine, and prints its own time: about 135 s cold on two cores).
phase_start
scripts/test-windows.sh --all
phase_end "windows phase"
