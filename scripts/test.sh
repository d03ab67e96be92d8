#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/build.sh"
cd "$top/build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"

# The whole test suite once more under AddressSanitizer and UndefinedBehaviorSanitizer.
cmake -S "$top" -B "$top/build-asan" -DORVEX_SANITIZE=ON -DORVEX_GUI=OFF >/dev/null
cmake --build "$top/build-asan" -j"$(nproc)"
(cd "$top/build-asan" && ctest --output-on-failure -j"$(nproc)")

# Every fuzz seed and every past finding replayed through the fuzz target.
"$top/fuzz/replay.sh"
