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
