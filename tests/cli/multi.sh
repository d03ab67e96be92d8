#!/usr/bin/env bash
# A program of three files in two builds chosen by -D, checked against
# hand-assembled images through an independent S-record reader; and the
# make rule of --depend driving make.
#
#   multi.sh ORVEX_ASM TESTS_DIR
set -u
# shellcheck source=tests/cli/lib/common.sh
. "$(dirname "$0")/lib/common.sh" || exit 2
take_args "$@"
# Absolute, since the test and make run in a folder of their own.
asm=$(cd "$(dirname "$asm")" && pwd)/$(basename "$asm")
tests=$(cd "$tests" && pwd)
data=$tests/data/multi

need_tools srec_cat xxd make
setup_work
cd "$work" || exit 2

# image HEX OUT: the bytes of a hand-written image ("*" starts a comment).
image() { sed 's/\*.*//' "$1" | xxd -r -p >"$2"; }

# binary S19 FROM TO OUT: the S-records' bytes from FROM up to TO (exclusive),
# gaps filled with $FF so that a missing byte cannot pass for a zero.
binary() {
  srec_cat "$1" -motorola -fill 0xFF "$2" "$3" -offset -"$2" -o "$4" -binary 2>>srec.err
}

# ---- the plain build: the includes beside the main source
"$asm" -x -q -o plain.s19 -l plain.lst --depend plain.d "$data/main.asm" >plain.out 2>plain.err
status=$?
check "plain: clean" test "$status" -eq 0 -a ! -s plain.err
image "$data/plain.hex" plain.expected
check "plain: hand image is 34 bytes" test "$(wc -c <plain.expected)" -eq 34
binary plain.s19 0xC000 0xC022 plain.bin
check "plain: image" cmp plain.expected plain.bin
# nothing outside the image: the whole file, unfilled, is the image
srec_cat plain.s19 -motorola -offset -0xC000 -o plain.whole -binary 2>>srec.err
check "plain: no byte outside the image" cmp plain.expected plain.whole
check "plain: END START in the S9 record" test "$(tail -n 1 plain.s19 | tr -d '\r')" = S903C0003C
check "plain: the rule names every file" \
  grep -qxF "plain.lst plain.s19: $data/main.asm $data/defs.inc $data/routines.inc" plain.d
check "plain: an empty rule for each include" \
  test "$(grep -cxE "$data/(defs|routines)\.inc:" plain.d)" -eq 2
check "plain: no empty rule for the main source" \
  test "$(grep -cxF "$data/main.asm:" plain.d)" -eq 0
# the listing shows where each included file ends
check "plain: listing marks the includes' ends" \
  test "$(grep -cE '^      \* end of .*/(defs|routines)\.inc'$'\r''$' plain.lst)" -eq 2

# ---- the COCO build: the main source alone in its folder, the includes by -I
mkdir coco
cp "$data/main.asm" coco/main.asm
"$asm" -x -q -D COCO -I "$data" coco/main.asm >coco.out 2>coco.err
status=$?
check "coco: clean" test "$status" -eq 0 -a ! -s coco.err
image "$data/coco.hex" coco.expected
check "coco: hand image is 39 bytes" test "$(wc -c <coco.expected)" -eq 39
binary coco/main.s19 0xE000 0xE027 coco.bin
check "coco: image" cmp coco.expected coco.bin
srec_cat coco/main.s19 -motorola -offset -0xE000 -o coco.whole -binary 2>>srec.err
check "coco: no byte outside the image" cmp coco.expected coco.whole
check "coco: END START in the S9 record" test "$(tail -n 1 coco/main.s19 | tr -d '\r')" = S903E0001C

# ---- make with the rule of --depend
mkdir mk
cd mk || exit 2
printf ' INCLUDE a.inc\n INCLUDE b.inc\n FCB 3\n' >prog.asm
printf ' FCB 1\n' >a.inc
printf ' FCB 2\n' >b.inc
printf ' FCB 9\n' >other.inc
# the recipe notes each run in build.log
printf 'prog.s19: prog.asm\n\t%s -x -q --depend prog.d -o prog.s19 -l prog.lst prog.asm\n\techo built >>build.log\n\n-include prog.d\n' \
  "$asm" >Makefile
# Times set by hand, so that "newer" never rests on the clock's resolution.
stamp=1000000000
sources() { touch -d "@$stamp" prog.asm a.inc b.inc other.inc Makefile 2>/dev/null; }
outputs() { stamp=$((stamp + 100)); touch -d "@$stamp" prog.s19 prog.lst prog.d; }
newer() { stamp=$((stamp + 100)); touch -d "@$stamp" "$@"; }
builds() { if [ -f build.log ]; then wc -l <build.log; else echo 0; fi; }
sources

make -s >make1.out 2>&1
check "make: first run builds" test "$(builds)" -eq 1 -a -f prog.s19
check "make: first object" grep -q '^S1060000010203F3' prog.s19
check "make: prog.d names both includes" grep -qxF 'prog.lst prog.s19: prog.asm a.inc b.inc' prog.d
outputs

make -s >make2.out 2>&1
check "make: second run does nothing" test "$(builds)" -eq 1
make -q
check "make -q: up to date" test $? -eq 0

newer other.inc
make -q
check "make: a file not included changes nothing" test $? -eq 0

newer b.inc
make -q
check "make -q: a touched include is out of date" test $? -eq 1
make -s >make3.out 2>&1
check "make: touching an include rebuilds" test "$(builds)" -eq 2
outputs
make -q
check "make -q: up to date after the rebuild" test $? -eq 0

# the include dropped, rebuilt, then the file deleted
printf ' INCLUDE a.inc\n FCB 3\n' >prog.asm
newer prog.asm
make -s >make4.out 2>&1
check "make: the changed source rebuilds" test "$(builds)" -eq 3
check "make: prog.d no longer names b.inc" test "$(grep -c 'b\.inc' prog.d)" -eq 0
outputs
rm b.inc
make -s >make5.out 2>&1
status=$?
check "make: a deleted old include is no failure" test "$status" -eq 0
check "make: nor a rebuild" test "$(builds)" -eq 3

# the include dropped and deleted at once: the old prog.d still names it,
# and its empty rule keeps make going
printf ' FCB 3\n' >prog.asm
newer prog.asm
rm a.inc
make -s >make6.out 2>&1
status=$?
check "make: an include deleted with its INCLUDE line is no failure" test "$status" -eq 0
check "make: and the source is rebuilt" test "$(builds)" -eq 4
check "make: the new object" grep -q '^S104000003F8' prog.s19
cd .. || exit 2

finish multi
