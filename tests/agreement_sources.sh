#!/usr/bin/env bash
# Runs agreement_check over every source the project holds: the examples,
# the tests' fixtures and golden inputs, the fuzz seeds and regressions, and
# the benchmark's generated source.
#   agreement_sources.sh AGREEMENT_CHECK TOP BUILDDIR
set -euo pipefail
check=$1 top=$2 build=$3
bench="$build/agreement-bench.asm"
python3 "$top/bench/gen_source.py" 60000 -o "$bench"
shopt -s nullglob globstar
files=("$top"/examples/*.asm "$top"/tests/data/**/*.asm "$top"/tests/data/**/*.inc
       "$top"/fuzz/corpus/* "$top"/fuzz/regressions/* "$bench")
"$check" "${files[@]}" >"$build/agreement.log" || {
  grep -v 'lines compared' "$build/agreement.log" | head -n 60 >&2
  echo "agreement: some lines differ; the whole report is in $build/agreement.log" >&2
  exit 1
}
echo "agreement: ${#files[@]} sources, every clean line the same in every mode"
