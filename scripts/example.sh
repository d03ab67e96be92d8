#!/usr/bin/env bash
# Builds orvex-asm and assembles the example programs of examples/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/build.sh" >/dev/null
for src in "$top"/examples/*.asm; do
  "$top/build/orvex-asm" "$src"
done
