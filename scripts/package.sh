#!/usr/bin/env bash
# Builds the Debian package orvex_VERSION_ARCH.deb (both programs, their man
# pages, the desktop entry and icon, the docs) with CPack.
#   scripts/package.sh [OUTDIR]     (default: the top of the repository)
# Builds in build-package/ (PACKAGE_BUILD overrides it); prints the path of
# the package.  PACKAGE_NO_SETUP=1 skips installing missing Debian packages.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$top}" && cd "${1:-$top}" && pwd)
build=${PACKAGE_BUILD:-$top/build-package}
jobs=$(nproc); [ "$jobs" -gt 2 ] && jobs=2

[ "${PACKAGE_NO_SETUP:-}" = 1 ] || "$top/scripts/setup.sh"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DORVEX_PACKAGE=ON -DORVEX_GUI=ON \
  -DORVEX_TESTS=OFF >/dev/null
cmake --build "$build" -j"$jobs" >/dev/null
rm -f "$build"/orvex_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(cd "$build" && ls orvex_*.deb)
cp "$build/$deb" "$out/$deb"
echo "$out/$deb"
