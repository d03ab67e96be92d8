#!/usr/bin/env bash
# Configures and builds everything, tests included, into build/ (after
# installing what the build and the tests need).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" "$top/scripts/packages.txt" "$top/scripts/packages-test.txt"
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEX_TESTS=ON >/dev/null
cmake --build "$top/build" -j"$(nproc)"
