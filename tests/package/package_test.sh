#!/usr/bin/env bash
# Makes the Debian package and checks it as dpkg sees it: name, fields,
# Depends, the file list, the binaries and compressed files it holds, and
# lintian's verdict when lintian is installed.
#   package_test.sh SOURCE_DIR WORK_DIR VERSION [BUILD_DIR]
# With BUILD_DIR (as ctest runs it) CPack makes the package in that build,
# from the binaries it holds (packaging/package.cmake); without, as a
# release is made: scripts/package.sh in a build of its own (WORK_DIR/build).
# Exits 77 (skipped) when the Debian packaging tools are missing.
set -u
usage="usage: package_test.sh SOURCE_DIR WORK_DIR VERSION [BUILD_DIR]"
top=${1:?$usage}
work=${2:?$usage}
version=${3:?$usage}
build=${4:-}

for tool in cpack dpkg-deb dpkg-shlibdeps dpkg gzip readelf; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

passed=0
failed=0
pass() { passed=$((passed + 1)); echo "ok   $1"; }
fail() { failed=$((failed + 1)); echo "FAIL $1" >&2; }

out=$work/out
rm -rf "$out" "$work/root"
mkdir -p "$out"
if [ -n "$build" ]; then
  if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$work/package.err" 2>&1; then
    cat "$work/package.err" >&2
    echo "FAIL cpack in $build" >&2
    exit 1
  fi
  deb=$(ls "$out"/orvex_*.deb)
elif ! deb=$(PACKAGE_NO_SETUP=1 PACKAGE_BUILD="$work/build" "$top/scripts/package.sh" "$out" 2>"$work/package.err"); then
  cat "$work/package.err" >&2
  echo "FAIL scripts/package.sh" >&2
  exit 1
fi
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "orvex_${version}_${arch}.deb" ] && pass "file name $(basename "$deb")" ||
  fail "file name $(basename "$deb"), expected orvex_${version}_${arch}.deb"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = orvex ] && pass "Package: orvex" || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] && pass "Version: $version" || fail "Version: $(field Version)"
[ -n "$(dpkg-deb -f "$deb" Description | sed -n 2p)" ] && pass "Description has a long part" ||
  fail "Description without a long part"

# Depends: what dpkg-shlibdeps found for both programs, plus the fonts.
depends=$(field Depends)
for dep in fonts-ipafont-gothic libc6 libstdc++6 libqt6widgets6 libqt6printsupport6; do
  if [[ ", $depends," == *", $dep "* || ", $depends," == *", $dep,"* ]]; then
    pass "Depends: $dep"
  else
    fail "Depends lacks $dep: $depends"
  fi
done

# Without Qt's Wayland plugin the window cannot open in a Wayland session
# without X: the package recommends it.
[ "$(field Recommends)" = qt6-wayland ] && pass "Recommends: qt6-wayland" ||
  fail "Recommends: $(field Recommends)"

# The file list.
dpkg-deb -c "$deb" | awk '{ print $NF }' | sed 's|^\./|/|' >"$work/files"
for f in /usr/bin/orvex /usr/bin/orvex-asm /usr/bin/orvex-lsp /usr/bin/orvex-run /usr/bin/orvex-ar \
         /usr/share/man/man1/orvex-ar.1.gz /usr/share/man/man1/orvex-asm.1.gz /usr/share/man/man1/orvex.1.gz \
         /usr/share/man/man1/orvex-lsp.1.gz /usr/share/man/man1/orvex-run.1.gz \
         /usr/share/doc/orvex/editors.md /usr/share/doc/orvex/run.md \
         /usr/share/applications/orvex.desktop /usr/share/icons/hicolor/scalable/apps/orvex.svg \
         /usr/share/doc/orvex/copyright /usr/share/doc/orvex/changelog.gz \
         /usr/share/doc/orvex/README.md /usr/share/doc/orvex/window.md \
         /usr/share/doc/orvex/extended.md /usr/share/doc/orvex/6309.md \
         /usr/share/mime/packages/orvex.xml \
         /usr/share/icons/hicolor/16x16/apps/orvex.png /usr/share/icons/hicolor/24x24/apps/orvex.png \
         /usr/share/icons/hicolor/32x32/apps/orvex.png /usr/share/icons/hicolor/48x48/apps/orvex.png \
         /usr/share/icons/hicolor/64x64/apps/orvex.png /usr/share/icons/hicolor/128x128/apps/orvex.png \
         /usr/share/icons/hicolor/256x256/apps/orvex.png /usr/share/doc/orvex/window-2x.png \
         /usr/share/doc/orvex/icons.png; do
  grep -qx -- "$f" "$work/files" && pass "holds $f" || fail "lacks $f"
done
# Man pages only gzipped, each once.
if grep -q '/man1/.*\.1$' "$work/files"; then fail "an uncompressed man page"; else pass "man pages gzipped"; fi
if grep -v -e '^/usr/' -e '^/$' "$work/files" | grep -q .; then
  fail "files outside /usr: $(grep -v '^/usr/' "$work/files" | tr '\n' ' ')"
else
  pass "everything under /usr"
fi

# What the files hold: runnable programs, gzip files that are whole, a
# changelog whose first entry is this version.
dpkg-deb -x "$deb" "$work/root"
if [ "$("$work/root/usr/bin/orvex-asm" --version)" = "orvex-asm $version" ]; then
  pass "orvex-asm --version"
else
  fail "orvex-asm --version says: $("$work/root/usr/bin/orvex-asm" --version 2>&1)"
fi
# Linked to the shared libraries, as Debian wants it (the command line's own
# build links orvex-asm statically).
for bin in orvex orvex-asm orvex-lsp orvex-run orvex-ar; do
  if readelf -d "$work/root/usr/bin/$bin" 2>/dev/null | grep -q '(NEEDED).*libc\.so'; then
    pass "$bin is linked to the shared C library"
  else
    fail "$bin is not linked to the shared C library"
  fi
done
if [ "$("$work/root/usr/bin/orvex-lsp" --version)" = "orvex-lsp $version" ]; then
  pass "orvex-lsp --version"
else
  fail "orvex-lsp --version says: $("$work/root/usr/bin/orvex-lsp" --version 2>&1)"
fi
for bin in orvex-run orvex-ar; do
  if [ "$("$work/root/usr/bin/$bin" --version)" = "$bin $version" ]; then
    pass "$bin --version"
  else
    fail "$bin --version says: $("$work/root/usr/bin/$bin" --version 2>&1)"
  fi
done
# The packaged server answers an initialize request with its capabilities.
init='{"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{}}}'
exit_='{"jsonrpc":"2.0","method":"exit"}'
answer=$(printf 'Content-Length: %d\r\n\r\n%sContent-Length: %d\r\n\r\n%s' \
  "${#init}" "$init" "${#exit_}" "$exit_" | timeout 20 "$work/root/usr/bin/orvex-lsp")
[[ $answer == *'"hoverProvider":true'* ]] && pass "orvex-lsp answers initialize" ||
  fail "orvex-lsp answered initialize with: $answer"
for gz in usr/share/man/man1/orvex-asm.1.gz usr/share/man/man1/orvex.1.gz usr/share/man/man1/orvex-lsp.1.gz usr/share/man/man1/orvex-run.1.gz usr/share/man/man1/orvex-ar.1.gz usr/share/doc/orvex/changelog.gz; do
  gzip -t "$work/root/$gz" 2>/dev/null && pass "$gz is whole" || fail "$gz is not a gzip file"
done
first=$(gzip -dc "$work/root/usr/share/doc/orvex/changelog.gz" | head -n 1)
[[ $first == "orvex ($version) "* ]] && pass "changelog begins with $version" ||
  fail "changelog begins with: $first"
gzip -dc "$work/root/usr/share/man/man1/orvex-asm.1.gz" | grep -q -- 'fill' &&
  pass "orvex-asm man page describes --fill" || fail "orvex-asm man page lacks --fill"

if command -v lintian >/dev/null; then
  if lintian --fail-on error "$deb" >"$work/lintian.out" 2>&1; then
    pass "lintian: no errors"
  else
    fail "lintian reports errors:"
    cat "$work/lintian.out" >&2
  fi
  grep -E '^[EW]: ' "$work/lintian.out" || true
else
  echo "lintian is not installed: its check is left out"
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
