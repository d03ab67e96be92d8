#!/usr/bin/env bash
# The object formats against each other on one generated source, run in
# turn round after round, so that a shared machine's changing load falls on
# all of them alike.  Prints the median and least wall time per format.
#   bench/formats.sh [LINES] [ROUNDS]     (default 60000 lines, 40 rounds)
# Uses the binary and sources that bench/run.sh leaves in build-bench/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
lines=${1:-60000}
rounds=${2:-40}
asm="$top/build-bench/orvex-asm"
src="$top/build-bench/bench-$lines.asm"
[ -x "$asm" ] && [ -f "$src" ] || { echo "run bench/run.sh first" >&2; exit 1; }

formats=(srec bin ihex decb)
declare -A times
for _ in $(seq "$rounds"); do
  for f in "${formats[@]}"; do
    start=$(date +%s%N)
    "$asm" -q -f "$f" "$src"
    times[$f]+="$((($(date +%s%N) - start) / 1000)) "
  done
done
echo "$lines lines, $rounds rounds, load $(cut -d' ' -f1-3 /proc/loadavg)"
for f in "${formats[@]}"; do
  printf '%-5s %s\n' "$f" "$(tr ' ' '\n' <<<"${times[$f]}" | grep . | sort -n |
    awk '{ t[NR] = $1 } END { printf "median %6.1f ms   least %6.1f ms", t[int((NR + 1) / 2)] / 1000, t[1] / 1000 }')"
done
