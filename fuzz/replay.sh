#!/usr/bin/env bash
# Builds the fuzz target and runs it once over every seed, every regression
# input of fuzz/regressions/, the test sources and the examples; the target
# assembles each input in the default dialect, the extended syntax and the
# extended syntax with precedence (the last two also with case-sensitive
# names), and with the 6309's instructions, reads each run's symbols
# file back, and compares each extended mode with the default dialect on
# every line the default dialect reads cleanly; then orvex-run's processor
# (fuzz_run) over fuzz/run-corpus and fuzz/run-regressions, and the reader
# of objects and libraries (fuzz_object) over fuzz/object-corpus, and
# orvex-run's loaders and values (fuzz_load) over fuzz/load-corpus.  Exits non-zero
# when any of them crashes,
# breaks an invariant or runs longer than a minute (a hang).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-fuzz"
cmake -S "$top" -B "$build" -DORVEX_FUZZ=ON -DORVEX_TESTS=OFF -DORVEX_GUI=OFF \
  -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target fuzz_assemble fuzz_run fuzz_object fuzz_load -j2 >/dev/null
shopt -s nullglob
inputs=("$top"/fuzz/corpus/* "$top"/fuzz/regressions/* "$top"/tests/data/*.asm "$top"/examples/*.asm)
if [ ${#inputs[@]} -eq 0 ]; then
  echo "replay: no inputs found" >&2
  exit 1
fi
# replay TARGET TAG WHAT INPUT...: runs the target once over the inputs;
# on a crash or hang, the log's end and exit 1.
replay() {
  local target=$1 tag=$2 what=$3
  shift 3
  if ! "$build/fuzz/$target" -timeout=60 -artifact_prefix="$build/replay-$tag" "$@" >"$build/replay-$tag.log" 2>&1; then
    tail -n 40 "$build/replay-$tag.log" >&2
    echo "replay: $what crashed or hung; see $build/replay-$tag.log" >&2
    exit 1
  fi
}
replay fuzz_assemble asm- "an input" "${inputs[@]}"
echo "replay: ${#inputs[@]} inputs passed"
# orvex-run's processor on its seed images and past findings.
run_inputs=("$top"/fuzz/run-corpus/* "$top"/fuzz/run-regressions/*)
replay fuzz_run run- "an image run by the processor" "${run_inputs[@]}"
echo "replay: ${#run_inputs[@]} processor images passed"
# The reader of objects and libraries on its seeds.
object_inputs=("$top"/fuzz/object-corpus/*)
replay fuzz_object object- "an object or library read" "${object_inputs[@]}"
echo "replay: ${#object_inputs[@]} objects and libraries passed"
# orvex-run's loaders and command-line values on their seeds.
load_inputs=("$top"/fuzz/load-corpus/*)
replay fuzz_load load- "a file or value read by orvex-run" "${load_inputs[@]}"
echo "replay: ${#load_inputs[@]} loader inputs passed"
