#!/bin/sh
# Converts a generated archive (50,000 mails, >= 1 GB) to PST and compares it with a copy of
# the archive in the same run. Usage: bench/save_pst_bench.sh BUILD_DIR [WORK_DIR]
# Goal: conversion within five times the copy, peak memory under 500 MB.
set -eu
build=${1:?build directory}
work=${2:-${TMPDIR:-/tmp}/korvale-save-bench}
mkdir -p "$work"
olm="$work/bench.olm"
[ -f "$olm" ] || "$build/bench/make_bench_olm" "$olm"
size=$(stat -c %s "$olm")

# Both timings end with sync, so each includes getting its output to the disk (without it, a copy
# from and to the page cache takes a fraction of a second and the ratio says nothing).
sync
start=$(date +%s.%N)
cp "$olm" "$work/copy.olm"
sync
copy=$(echo "$(date +%s.%N) - $start" | bc)
rm -f "$work/copy.olm"

rm -rf "$work/out"
start=$(date +%s.%N)
/usr/bin/time -f "%M" -o "$work/rss.txt" "$build/cli/olmconv" convert "$olm" --format pst --dest "$work/out" > "$work/convert.txt"
sync
convert=$(echo "$(date +%s.%N) - $start" | bc)
items=$(sed -n 's/^items written: \([0-9]*\),.*/\1/p' "$work/convert.txt")
rss_kb=$(cat "$work/rss.txt")

echo "archive bytes:     $size"
echo "copy seconds:      $copy (sync included)"
echo "convert seconds:   $convert (scan and sync included)"
echo "items written:     $items"
echo "items per second:  $(echo "$items / $convert" | bc)"
echo "convert / copy:    $(echo "scale=1; $convert / $copy" | bc)"
echo "peak memory (MB):  $(echo "$rss_kb / 1024" | bc)"
