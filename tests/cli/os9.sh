#!/usr/bin/env bash
# OS-9 modules at the command line: the worked example of docs/os9.md
# built with -f os9 into the 54 bytes OS-9's own assembler writes, a
# module found through -I, and the faults that leave no module file.
set -u
# shellcheck source=tests/cli/lib/common.sh
. "$(dirname "$0")/lib/common.sh" || exit 2
take_args "$@"
need_tools xxd
setup_work
cd "$work" || exit 2

run --help
check "--help: names --os9" grep -q -- '--os9 ' out.txt
check "--help: names -f os9" grep -q -- ' os9  ' out.txt

# --- the worked example: its defs file found through -I ------------------------
mkdir defs cmds
cp "$tests/data/os9/defs.d" defs/
cp "$tests/data/os9/demo.asm" cmds/
cd cmds || exit 2
run --os9 --6309 -I ../defs -D Level=1 -D coco1=1 -f os9 -o demo demo.asm
check "example: exit 0" test "$status" -eq 0
check "example: nothing on stderr" test -z "$err"
xxd -r -p "$tests/data/os9/demo.hex" >expected.bin
check "example: the module, byte for byte" cmp -s demo expected.bin
rm -f demo
run -q --os9 -I ../defs -f os9 demo.asm
check "example: named after the source, without extension" cmp -s demo expected.bin
cd .. || exit 2

# --- faults: an error at its line, and no module file left ------------------------
printf ' NOP\n MOD E,N,$11,$81,N,0\nN FCS /A/\n EMOD\nE EQU *\n' >outside.asm
printf 'stale' >outside
run --modules --modules-only -f os9 outside.asm
check "outside: exit 1" test "$status" -eq 1
check "outside: the error at its line" grep -q '^outside.asm:1:2: error: Code outside a module$' err.txt
check "outside: no module file" test ! -e outside
check "outside: says so" grep -q 'no object (errors)' out.txt
check "outside: the listing is written" test -s outside.lst
run --os9 --modules-only -f os9 outside.asm
check "outside with --os9: exit 1" test "$status" -eq 1
check "outside with --os9: the error at its line" grep -q '^outside.asm:1:2: error: Code outside a module$' err.txt

printf ' MOD E,N,$11,$81,N,0\nN FCS /A/\nE EQU *\n' >open.asm
run --os9 -f os9 open.asm
check "no EMOD: exit 1" test "$status" -eq 1
check "no EMOD: the error at MOD" grep -q '^open.asm:1: error: MOD without EMOD$' err.txt
check "no EMOD: no module file" test ! -e open

printf ' MOD E,N,$11,$81,N\nN FCS /A/\n EMOD\nE EQU *\n' >five.asm
run --os9 -f os9 five.asm
check "five operands: the error at its line" grep -q '^five.asm:1:.*error: MOD needs six operands$' err.txt
check "five operands: no module file" test ! -e five

printf ' EMOD\n' >emod.asm
run --os9 -f os9 emod.asm
check "EMOD alone: the error at its line" grep -q '^emod.asm:1:.*error: EMOD without MOD$' err.txt

printf 't struct\na rmb 1\n NOP\n' >struct.asm
run --os9 struct.asm
check "STRUCT never ended: the error at STRUCT" grep -q '^struct.asm:1: error: STRUCT without ENDSTRUCT$' err.txt

printf ' LDA V\nE EQU *\nV EQU $102-E\n' >flip.asm
run --os9 flip.asm
check "sizes that never settle: the error at the line" grep -q '^flip.asm:1:.*error: Size does not settle$' err.txt

# Without --modules-only, -f os9 writes the byte outside the module before
# it, in line order (and so with --loose-code, still read).
printf ' MOD E,N,$11,$81,N,0\nN FCS /A/\n EMOD\nE EQU *\n' >inside.asm
run -q --os9 -f os9 inside.asm
printf '\022' | cat - inside >outside.expected
for loose in "" --loose-code; do
  rm -f outside
  run -q --os9 $loose -f os9 outside.asm
  check "outside bytes ${loose:-by default}: exit 0" test "$status" -eq 0
  check "outside bytes ${loose:-by default}: the NOP, then the module" cmp -s outside outside.expected
done

# DTS: the date and time of the build, fixed by SOURCE_DATE_EPOCH (in the
# local time zone) where the build must repeat.
printf ' DTS\n' >stamp.asm
TZ=UTC SOURCE_DATE_EPOCH=951782400 run -q --os9 -f bin -o stamp.bin stamp.asm
check "DTS: the epoch's date" test "$(cat stamp.bin)" = "Tue Feb 29 00:00:00 2000"

# Without -f os9 the same sources give S-records as ever.
run -q --os9 outside.asm
check "srec: code outside a module is no fault" test "$status" -eq 0 -a -s outside.s19

finish os9
