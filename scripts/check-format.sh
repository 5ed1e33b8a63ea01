#!/usr/bin/env bash
# Fails when a C++ source or header of the repository is not formatted as .clang-format says.
# Usage: scripts/check-format.sh [--fix]
set -euo pipefail
cd "$(dirname "$0")/.."
start=$(date +%s)
formatter=$(command -v clang-format-14 || command -v clang-format || true)
if [[ -z "$formatter" ]]; then
    echo "check-format: clang-format is not installed (scripts/deps.sh installs it)" >&2
    exit 1
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.hpp' '*.cc' ':!:**/third_party/**')
if [[ "${1:-}" == "--fix" ]]; then
    printf '%s\0' "${files[@]}" | xargs -0 -P"$(nproc)" -n 16 "$formatter" -i --style=file
    exit 0
fi
if ! printf '%s\0' "${files[@]}" | xargs -0 -P"$(nproc)" -n 16 "$formatter" --dry-run --Werror --style=file; then
    echo "check-format: the files above are not formatted; run scripts/check-format.sh --fix" >&2
    exit 1
fi
echo "check-format: ${#files[@]} files formatted ($(( $(date +%s) - start )) s)"
