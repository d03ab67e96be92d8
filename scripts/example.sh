#!/usr/bin/env bash
# Builds the two programs, orvex-asm and the window orvex, with only what that
# needs installed (scripts/packages.txt), and assembles the example programs
# of examples/.  The tests are neither installed nor built: scripts/test.sh.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" "$top/scripts/packages.txt"
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=Release -DORVEX_TESTS=OFF >/dev/null
cmake --build "$top/build" -j"$(nproc)" --target orvex-asm orvex >/dev/null
for src in "$top"/examples/*.asm; do
  "$top/build/orvex-asm" "$src"
done
