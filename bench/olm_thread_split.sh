#!/bin/sh
# Processor time of one conversion, split between the save loop's thread and the threads that read,
# parse and prepare items ahead of it. On a busy machine the clock says little about how well the
# two sides share the work; processor time per thread does. Needs perf (Debian: linux-perf). Run by
# hand, at low priority on a shared machine:
#
#   nice -n 19 bench/olm_thread_split.sh BUILD_DIR ARCHIVE.olm FORMAT
#
# The loop's thread is the process's first thread (the scan runs there too); with both sides busy,
# the larger of the two figures bounds the conversion's time on two idle cores.
set -eu
build=$(cd "${1:?usage: olm_thread_split.sh BUILD_DIR ARCHIVE.olm FORMAT}" && pwd)
olm=${2:?usage: olm_thread_split.sh BUILD_DIR ARCHIVE.olm FORMAT}
format=${3:?usage: olm_thread_split.sh BUILD_DIR ARCHIVE.olm FORMAT}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
perf record -q -e task-clock -c 1000000 -o "$work/perf.data" \
  "$build/cli/olmconv" convert "$olm" --format "$format" --dest "$work/out" > /dev/null 2> "$work/stderr" ||
  { cat "$work/stderr" >&2; exit 1; }
perf report -i "$work/perf.data" --stdio -s pid 2> /dev/null | awk -v f="$format" '
  /Event count/ { total = $NF / 1e9 }
  /%/ && /olmconv/ { p = $1; sub("%", "", p); split($2, id, ":"); share[id[1]] = p; if (!first || id[1] + 0 < first) first = id[1] + 0 }
  END { for (t in share) if (t + 0 == first) loop = share[t]; else ahead += share[t]
        printf "%s: processor %.2f s, loop thread %.2f s, read-ahead threads %.2f s\n", f, total, total * loop / 100, total * ahead / 100 }'
