#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/check-format.sh
start=$(date +%s)
scripts/build.sh
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 900)
echo "build and tests: $(( $(date +%s) - start )) s"
# The same programs again under AddressSanitizer and UndefinedBehaviorSanitizer, the desktop program's tests
# included (it prints its own time).
scripts/test-sanitize.sh
# olmconv.exe and the Windows platform tests cross-built and run under Wine, and olmconv.exe's output compared
# with this build's (it installs MinGW-w64 and Wine, and prints its own time).
scripts/test-windows.sh
