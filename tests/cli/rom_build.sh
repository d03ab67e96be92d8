#!/usr/bin/env bash
# A ROM built in three stages by make (tests/data/rom): each stage writes the
# names it defined with --symbols, the next assembles that file and its own
# source with --join.  The images are checked against hand-assembled ones,
# and the rules of --depend make a second make do nothing.
#
#   rom_build.sh ORVEX_ASM TESTS_DIR
set -u
# shellcheck source=tests/cli/lib/common.sh
. "$(dirname "$0")/lib/common.sh" || exit 2
take_args "$@"
asm=$(cd "$(dirname "$asm")" && pwd)/$(basename "$asm")
tests=$(cd "$tests" && pwd)
data=$tests/data/rom

need_tools xxd make
setup_work
cd "$work" || exit 2
cp "$data"/Makefile "$data"/*.asm "$data"/*.inc .

# image HEX OUT: the bytes of a hand-written image ("*" starts a comment).
image() { sed 's/\*.*//' "$1" | xxd -r -p >"$2"; }
builds() { if [ -f build.log ]; then tr '\n' ' ' <build.log; fi; }
mk() { make -s ASM="$asm" "$@" >>make.out 2>&1; }

# Times set by hand, so that "newer" never rests on the clock's resolution.
stamp=1000000000
touch -d "@$stamp" Makefile ./*.asm ./*.inc
newer() { stamp=$((stamp + 100)); touch -d "@$stamp" "$@"; }
# each stage's outputs newer than the stage before
outputs() {
  newer s1.asm s1.d
  newer bas.rom s2.asm basic.lst s2.d
  newer ext.rom ext.lst ext.d
}

mk
check "first make: the three stages, in order" test "$(builds)" = "s1 s2 ext "
image "$data/bas.hex" bas.expected
image "$data/ext.hex" ext.expected
check "bas.rom: hand image is 38 bytes" test "$(wc -c <bas.expected)" -eq 38
check "bas.rom: the image" cmp bas.expected bas.rom
check "ext.rom: hand image is 32 bytes" test "$(wc -c <ext.expected)" -eq 32
check "ext.rom: the image" cmp ext.expected ext.rom
check "s1.asm: a comment line first" grep -q '^\* .*orvex-asm' s1.asm
tail -n +2 s1.asm | tr -d '\r' >s1.body
check "s1.asm: every name but the SET one, sorted" cmp "$data/s1.expected" s1.body
check "s2.asm: stage 2's names added" grep -qx 'PUTS EQU \$A014.' s2.asm
check "s2.asm: the -D name" grep -qx 'VER EQU \$0014.' s2.asm
check "s2.asm: no local label" test "$(grep -c '\$\.' s2.asm)" -eq 0
check "stage 1 writes nothing but its symbols" test ! -e defs.lst -a ! -e defs.s19
check "the listing is named after the last source" test -f basic.lst -a -f ext.lst
check "s1.d: the symbols file depends on the source" grep -qxF 's1.asm: defs.asm' s1.d
check "s2.d: every joined source" grep -qxF 'basic.lst bas.rom s2.asm: s1.asm basic.asm' s2.d
check "ext.d: every joined source and the include" \
  grep -qxF 'ext.lst ext.rom: s2.asm ext.asm vectors.inc' ext.d
check "ext.d: an empty rule for the include only" \
  test "$(grep -cE '^[a-z0-9.]+:$' ext.d)" -eq 1 -a "$(grep -cxF 'vectors.inc:' ext.d)" -eq 1

mk
check "second make does nothing" test "$(builds)" = "s1 s2 ext "
outputs
make -q ASM="$asm"
check "make -q: up to date" test $? -eq 0

newer vectors.inc
make -q ASM="$asm"
check "make -q: a touched include of a joined source is out of date" test $? -eq 1
mk
check "the include rebuilds its stage only" test "$(builds)" = "s1 s2 ext ext "
outputs

newer basic.asm
mk
check "the second stage's source rebuilds it and the stage after" \
  test "$(builds)" = "s1 s2 ext ext s2 ext "
outputs

newer defs.asm
mk
check "the first stage's source rebuilds all three" \
  test "$(builds)" = "s1 s2 ext ext s2 ext s1 s2 ext "
check "and the images stay the same" cmp bas.expected bas.rom
check "and the images stay the same (ext)" cmp ext.expected ext.rom

finish rom_build
