#!/usr/bin/env bash
# Installs what is needed, builds, and converts the bundled sample archive to PST.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
sample="build/sample/Sample Mailbox.olm"
out="build/sample-output"
mkdir -p "$out"
build/cli/olmconv scan "$sample"
build/cli/olmconv convert "$sample" --format pst --dest "$out" --log "$out/log.txt"
