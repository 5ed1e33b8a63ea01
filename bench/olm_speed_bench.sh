#!/bin/sh
# Speed and memory of olmconv on a large generated archive, each conversion beside a copy of the
# archive in the same run. Run by hand (at low priority on a shared machine):
#
#   nice -n 19 bench/olm_speed_bench.sh BUILD_DIR [WORK_DIR] [FORMAT...]
#
# WORK_DIR (default /work/bench-data) holds the archive, made once by make_bench_olm: 60,000 mails
# dealt over 40 mail folders of one account (a tenth of them in
# four folders of a second one), every fourth mail with an attachment of
# about 100 KB (15,000 in all), about 1.5 GB with the contacts, events, tasks and notes. The
# formats default to "pst eml msg pdf rtf". Every copy and conversion ends with sync, so each time
# includes getting the output to the disk; the outputs are removed after each run, and each timed step starts a
# second after the removal's sync, so the device's handling of the freed blocks does not fall into it. Peak memory is
# the maximum resident set size that /usr/bin/time -v reports. The header step of the scan (item
# documents parsed into list rows) is measured by bench_scan in MB/s of item XML.
set -eu
build=$(cd "${1:?usage: olm_speed_bench.sh BUILD_DIR [WORK_DIR] [FORMAT...]}" && pwd)
work=${2:-/work/bench-data}
[ $# -ge 2 ] && shift 2 || shift $#
formats=${*:-pst eml msg pdf rtf}
mkdir -p "$work"
olm="$work/bench.olm"
if [ ! -f "$olm" ]; then
  "$build/bench/make_bench_olm" "$olm.tmp" 60000 1.5G 40
  mv "$olm.tmp" "$olm"
fi
size=$(stat -c %s "$olm")

now() { date +%s.%N; }
elapsed() { echo "$(now) - $1" | bc; }
peak_mb() { sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): \([0-9]*\)/\1/p' "$1" | awk '{printf "%.0f", $1 / 1024}'; }
# Processor seconds (user + system): on a busy machine the clock also counts the waits for a core.
cpu_s() { awk -F': ' '/User time|System time/ { s += $2 } END { printf "%.1f", s }' "$1"; }

echo "archive:        $olm ($size bytes)"
echo "load at start:  $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"

# The yardstick: one copy of the archive, read from the page cache like the conversions after it.
cat "$olm" > /dev/null
sync
sleep 1
start=$(now)
/usr/bin/time -v -o "$work/time-cp.txt" cp "$olm" "$work/copy.olm"
sync
copy=$(elapsed "$start")
rm -f "$work/copy.olm"
sync
echo "cp:             ${copy} s  processor $(cpu_s "$work/time-cp.txt") s"

# The header step of the scan, by the clock and by processor time (steadier on a busy machine).
"$build/bench/bench_scan" "$olm" > "$work/scan.txt"
sed -n 's/^whole scan *\(.*\)/whole scan:     \1/p' "$work/scan.txt"
# bench_scan prints MiB; the target is in MB.
awk '/^header step CPU/ { cpu = $4 }
     /^header step  / { secs = $3; for (i = 1; i <= NF; ++i) if ($i == "MiB" && $(i+1) == "of") xml = $(i-1) }
     END { mb = xml * 1.048576
           printf "header step:    %.1f MB of item XML in %.2f s = %.0f MB/s (processor time %.2f s = %.0f MB/s)\n",
                  mb, secs, mb / secs, cpu, mb / cpu }' "$work/scan.txt"

for format in $formats; do
  out="$work/out-$format"
  rm -rf "$out"
  sync
  sleep 1
  start=$(now)
  status=0
  /usr/bin/time -v -o "$work/time-$format.txt" "$build/cli/olmconv" convert "$olm" --format "$format" \
    --dest "$out" > "$work/convert-$format.txt" 2> "$work/convert-$format.err" || status=$?
  sync
  seconds=$(elapsed "$start")
  written=$(sed -n 's/^items written: \([0-9]*\).*/\1/p' "$work/convert-$format.txt")
  bytes=$(du -sb "$out" | cut -f1)
  printf '%-15s %8.1f s  %5.1fx cp  processor %s s  peak %s MB  exit %s  items %s  output %s MB\n' "$format:" \
    "$seconds" "$(echo "scale=3; $seconds / $copy" | bc)" "$(cpu_s "$work/time-$format.txt")" \
    "$(peak_mb "$work/time-$format.txt")" "$status" "${written:-?}" "$((bytes / 1000000))"
  rm -rf "$out"
done
echo "load at end:    $(cut -d' ' -f1-3 /proc/loadavg)"
