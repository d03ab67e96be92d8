#!/usr/bin/env bash
# Benchmarks orvex-asm end to end, as a user runs it (listing and S-records
# on), on generated sources of 6,000, 60,000 and 600,000 lines.
#   bench/run.sh [-x | --os9] [RUNS] [FORMAT]   (default 15 runs per size, -f srec)
# -x also times `orvex-asm -q -x SOURCE` (the extended syntax) against
# `orvex-asm -q SOURCE` on the same sources, the two run in turn
# (bench/compare.py), and prints their medians and the ratio -x / default.
# --os9 times `orvex-asm -q --os9 SOURCE` (the rules of OS-9 sources, with
# as many passes as their sizes need) against `orvex-asm -q -x SOURCE` so.
# BENCH_CMAKE_FLAGS adds configure flags to try a build variant, e.g.
#   BENCH_CMAKE_FLAGS="-DCMAKE_EXE_LINKER_FLAGS=-static" bench/run.sh
# Builds a Release binary in build-bench/ and prints, per size, the median
# wall time, source lines per second, the mean CPU time (user + system) and the peak
# memory.  The machine may be shared: run it more than once and compare.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
extended=0
if [ "${1:-}" = "-x" ]; then
  extended=1
  shift
elif [ "${1:-}" = "--os9" ]; then
  extended=2
  shift
fi
runs=${1:-15}
format=${2:-srec}
build="$top/build-bench"

# Tools of the benchmark only; the tests do not need them.
need=()
[ -x /usr/bin/time ] || need+=(time)
command -v hyperfine >/dev/null || need+=(hyperfine)
command -v python3 >/dev/null || need+=(python3)
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null ||
    echo "bench: could not install ${need[*]}; falling back where possible" >&2
fi

# shellcheck disable=SC2086
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DORVEX_GUI=OFF -DORVEX_TESTS=OFF \
  -DCMAKE_EXE_LINKER_FLAGS="" -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=OFF ${BENCH_CMAKE_FLAGS:-} >/dev/null
cmake --build "$build" --target orvex-asm -j2 >/dev/null
asm="$build/orvex-asm"

echo "object format: $format"
echo "machine: $(nproc) cores, $(lscpu | sed -n 's/^Model name: *//p' | head -n 1)," \
  "$(free -h | awk '/^Mem:/ { print $2 }') memory, load $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%9s %12s %14s %12s %12s\n' lines "median wall" "lines/s" "mean CPU" "peak memory"

declare -A wall
for n in 6000 60000 600000; do
  src="$build/bench-$n.asm"
  if [ ! -f "$src" ] || [ "$top/bench/gen_source.py" -nt "$src" ]; then
    python3 "$top/bench/gen_source.py" "$n" -o "$src"
  fi
  "$asm" -q "$src" || { echo "bench: $src does not assemble cleanly" >&2; exit 1; }
  cmd=("$asm" -q -f "$format" "$src")

  if command -v hyperfine >/dev/null; then
    hyperfine -N --warmup 2 --runs "$runs" --export-json "$build/bench-$n.json" "${cmd[*]}" >/dev/null 2>"$build/bench-$n.err"
    read -r median cpu < <(python3 -c '
import json, statistics, sys
r = json.load(open(sys.argv[1]))["results"][0]
print(r["median"], r["user"] + r["system"])' "$build/bench-$n.json")
  else
    times=()
    for _ in $(seq "$runs"); do
      start=$(date +%s%N)
      "${cmd[@]}"
      times+=($(($(date +%s%N) - start)))
    done
    median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] / 1e9 }')
    cpu=nan
  fi

  peak=0
  for _ in 1 2 3; do
    kb=$(/usr/bin/time -v "${cmd[@]}" 2>&1 >/dev/null | awk -F': *' '/Maximum resident set size/ { print $2 }')
    [ "$kb" -gt "$peak" ] && peak=$kb
  done

  wall[$n]=$median
  python3 -c '
import sys
n, median, cpu, peak = int(sys.argv[1]), float(sys.argv[2]), sys.argv[3], int(sys.argv[4])
cpu = "n/a" if cpu == "nan" else "%.1f ms" % (float(cpu) * 1000)
print("%9d %9.1f ms %14s %12s %9.1f MB" % (n, median * 1000, format(int(n / median), ","), cpu, peak / 1024))
' "$n" "$median" "$cpu" "$peak"
done
python3 -c 'import sys; print("600,000 lines take %.1fx the time of 60,000" % (float(sys.argv[2]) / float(sys.argv[1])))' \
  "${wall[60000]}" "${wall[600000]}"

[ "$extended" -ne 0 ] || exit 0
echo
if [ "$extended" -eq 2 ]; then
  echo "OS-9 rules (--os9) against the extended syntax (-x), run in turn; load $(cut -d' ' -f1-3 /proc/loadavg)"
  printf '%9s %14s %14s %12s %12s %10s %10s\n' lines "-x wall" "--os9 wall" "-x CPU" "--os9 CPU" "wall os9/x" "CPU os9/x"
  for n in 6000 60000 600000; do
    src="$build/bench-$n.asm"
    "$asm" -q --os9 "$src" || { echo "bench: $src does not assemble cleanly with --os9" >&2; exit 1; }
    read -r wd wx cd cx rw rc < <(python3 "$top/bench/compare.py" "$runs" "$asm" -q -x "$src" -- "$asm" -q --os9 "$src")
    printf '%9d %11s ms %11s ms %9s ms %9s ms %10s %10s\n' "$n" "$wd" "$wx" "$cd" "$cx" "$rw" "$rc"
  done
  echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
  exit 0
fi
echo
echo "extended syntax (-x) against the default, run in turn; load $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%9s %14s %14s %12s %12s %10s %10s\n' lines "default wall" "-x wall" "default CPU" "-x CPU" "wall -x/d" "CPU -x/d"
for n in 6000 60000 600000; do
  src="$build/bench-$n.asm"
  # The same source, read in the extended syntax: it assembles as cleanly,
  # its `<n,R` operands now forced to 8-bit offsets.
  "$asm" -q -x "$src" || { echo "bench: $src does not assemble cleanly with -x" >&2; exit 1; }
  read -r wd wx cd cx rw rc < <(python3 "$top/bench/compare.py" "$runs" "$asm" -q "$src" -- "$asm" -q -x "$src")
  printf '%9d %11s ms %11s ms %9s ms %9s ms %10s %10s\n' "$n" "$wd" "$wx" "$cd" "$cx" "$rw" "$rc"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
