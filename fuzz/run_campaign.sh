#!/usr/bin/env bash
# Runs a fuzzing campaign of SECONDS (default 3600) on the assembler.
#   fuzz/run_campaign.sh SECONDS [WORKERS]
# The growing corpus lives in build-fuzz/campaign-corpus (seeded from
# fuzz/corpus, the test sources and the examples); crashes land in
# build-fuzz/artifacts and the log in build-fuzz/campaign.log.  WORKERS
# defaults to 1 since the machine is shared; 2 uses both cores.  A finding
# does not stop the campaign.
# A finding: minimize it (fuzz_assemble -minimize_crash=1 -runs=10000 FILE),
# then add it to fuzz/regressions/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-3600}
workers=${2:-1}
build="$top/build-fuzz"
cmake -S "$top" -B "$build" -DORVEX_FUZZ=ON -DORVEX_TESTS=OFF -DORVEX_GUI=OFF \
  -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target fuzz_assemble -j2 >/dev/null
corpus="$build/campaign-corpus"
mkdir -p "$corpus" "$build/artifacts" "$top/fuzz/regressions"
cp -n "$top"/fuzz/corpus/* "$corpus"/ 2>/dev/null || true
for f in "$top"/tests/data/*.asm "$top"/examples/*.asm; do
  if [ -f "$f" ]; then cp -n "$f" "$corpus/$(basename "$(dirname "$f")")-$(basename "$f")"; fi
done
# Fork mode: WORKERS processes, and a finding is saved and the campaign goes on.
cd "$build"
exec "$build/fuzz/fuzz_assemble" "$corpus" "$top/fuzz/regressions" \
  -dict="$top/fuzz/orvex.dict" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
  -max_total_time="$seconds" -print_final_stats=1 -fork="$workers" -ignore_crashes=1 \
  -artifact_prefix="$build/artifacts/" >"$build/campaign.log" 2>&1
