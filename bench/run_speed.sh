#!/usr/bin/env bash
# Benchmarks orvex-run's processor: builds run_bench in Release in
# build-run-bench/ and runs each of its two programs REPEATS times (default 5),
# printing emulated instructions and cycles per second of CPU time.
#   bench/run_speed.sh [REPEATS]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-run-bench"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DORVEX_GUI=OFF -DORVEX_TESTS=OFF \
  -DORVEX_FAST_CLI=OFF >/dev/null
cmake --build "$build" --target run_bench -j2 >/dev/null
echo "machine: $(nproc) cores, $(lscpu | sed -n 's/^Model name: *//p' | head -n 1)," \
  "load $(cut -d' ' -f1-3 /proc/loadavg)"
"$build/run/run_bench" "$top" "${1:-5}"
