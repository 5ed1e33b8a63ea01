#!/usr/bin/env bash
# Cross-builds the Windows programs (scripts/build-windows.sh) and tests them under Wine in a headless prefix
# inside build-windows/, then runs tests/windows/cross_check.py, which compares olmconv.exe's PST and MSG output
# with the Linux build's (./build, made here when missing) and reads olmconv.exe's PSTs (the sample archive's,
# and Outlook's own PSTs it appended to) on Linux. Prints its wall time.
#
#   scripts/test-windows.sh          a quick run: olmconv.exe and the test programs of the Windows forms of the
#                                    platform layers (files and private folders, PST sharing, registry key and
#                                    instance mutex), then the cross-check
#   scripts/test-windows.sh --all    every core test program, less what tests/windows/skipped.txt names, then
#                                    the cross-check (what scripts/test.sh runs)
set -euo pipefail
cd "$(dirname "$0")/.."
start=$(date +%s)
report_time() { echo "Windows build and tests under Wine: $(( $(date +%s) - start )) s wall time"; }
trap report_time EXIT

if [ "${1:-}" = "--all" ]; then
  scripts/build-windows.sh
  tests=()
else
  tests=(test_base test_appcore test_store_windows)
  scripts/build-windows.sh olmconv "${tests[@]}"
fi

# The Linux programs the cross-check compares with and reads with.
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build build -j"$(nproc)" --target olmconv pst-tool make-script-names-olm sample_olm

export WINE=/usr/lib/wine/wine64
export WINEPREFIX="$PWD/build-windows/wine-prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe="   # no Mono or Gecko prompts, no menus
unset DISPLAY WAYLAND_DISPLAY
wineserver=/usr/lib/wine/wineserver
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  "$WINE" wineboot --init
  "$wineserver" -w
fi
# One wine server for the whole run, so test programs start quickly; stopped however the run ends.
"$wineserver" -p
# Wine's own service processes start with the first program and live on with the server; started here, they
# do not inherit (and hold open) the output pipe of the first test, which ctest would wait on to the timeout.
"$WINE" wineboot </dev/null >/dev/null 2>&1
trap '"$wineserver" -k 2>/dev/null || true; report_time' EXIT

echo "Tests left out of the Windows run (tests/windows/skipped.txt):"
grep -v '^#' tests/windows/skipped.txt | sed 's/^/  /'
ctest_args=()
if [ ${#tests[@]} -ne 0 ]; then
  ctest_args=(-R "^($(IFS='|'; echo "${tests[*]}"))\$")
fi
(cd build-windows && ctest --output-on-failure -j"$(nproc)" --timeout 900 "${ctest_args[@]}")

/usr/bin/python3 tests/windows/cross_check.py build build-windows build-windows/cross-check
