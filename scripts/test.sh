#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/build.sh"
cd "$top/build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"

# A Debug build, as a contributor's first one, window and tests included:
# everything must link unoptimised too.  The suite ran above; a few tests
# of the window and the command line show that the programs run.
cmake -S "$top" -B "$top/build-debug" -DCMAKE_BUILD_TYPE=Debug -DORVEX_GUI=ON -DORVEX_TESTS=ON >/dev/null
cmake --build "$top/build-debug" -j"$(nproc)"
(cd "$top/build-debug" &&
  QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" -R '^(gui\.dialogs|gui\.assemble|cli\.cli)$')

# The whole test suite once more under AddressSanitizer and UndefinedBehaviorSanitizer.
cmake -S "$top" -B "$top/build-asan" -DORVEX_SANITIZE=ON -DORVEX_GUI=OFF >/dev/null
cmake --build "$top/build-asan" -j"$(nproc)"
(cd "$top/build-asan" && ctest --output-on-failure -j"$(nproc)")

# Every fuzz seed and every past finding replayed through the fuzz target.
"$top/fuzz/replay.sh"
