#!/usr/bin/env bash
# orvex-asm's options for programs of many files: -I (searched in order,
# after the including file's folder), -D NAME[=VALUE] and its bad forms,
# and the diagnostics that name an included file or a macro.
#
#   source_options.sh ORVEX_ASM TESTS_DIR
set -u
# shellcheck source=tests/cli/lib/common.sh
. "$(dirname "$0")/lib/common.sh" || exit 2
take_args "$@"
asm=$(cd "$(dirname "$asm")" && pwd)/$(basename "$asm")

need_tools srec_cat xxd
setup_work
cd "$work" || exit 2

# run SOURCE ARGS...: assembles SOURCE in the extended syntax; sets status
# and err, and bytes to the object's bytes from $0000 in hex.
run() {
  local src=$1
  shift
  rm -f out.s19
  "$asm" -x -q --no-listing -o out.s19 "$@" "$src" >out.txt 2>err.txt
  status=$?
  err=$(cat err.txt)
  bytes=
  if [ -f out.s19 ]; then
    bytes=$(srec_cat out.s19 -motorola -o - -binary 2>/dev/null | xxd -p | tr -d '\n')
  fi
}

# expect NAME STATUS BYTES: the last run's status and bytes
expect() {
  check "$1: status $status, wanted $2" test "$status" -eq "$2"
  check "$1: bytes '$bytes', wanted '$3'" test "$bytes" = "$3"
}

# ---- -D NAME and NAME=VALUE
printf ' FCB VAL\n' >fcb.asm
printf ' FDB VAL\n' >fdb.asm
run fcb.asm -D VAL;            expect "-D VAL is 1" 0 01
run fcb.asm -D VAL=42;         expect "-D VAL=42 decimal" 0 2a
run fcb.asm -D 'VAL=$7F';      expect "-D VAL=\$7F hexadecimal" 0 7f
run fcb.asm -D 'VAL=%101';     expect "-D VAL=%101 binary" 0 05
run fcb.asm -D VAL=0x1F;       expect "-D VAL=0x1F" 0 1f
run fcb.asm -DVAL=3;           expect "-DVAL=3 in one word" 0 03
run fdb.asm -D 'VAL=$ABCD';    expect "-D VAL=\$ABCD as a word" 0 abcd
run fdb.asm -D VAL=65535;      expect "-D VAL=65535" 0 ffff
run fdb.asm -D VAL=-1;         expect "-D VAL=-1" 0 ffff
run fdb.asm -D VAL=1 -D VAL=2; expect "-D twice: the last one counts" 0 0002
printf ' FCB A,B\n' >two.asm
run two.asm -D A=1 -D B=2;     expect "two -D names" 0 0102

# ---- bad -D: a usage error before anything is written
for bad in 1X =5 X= 'X=$G1' X=12a X=65536 'X=%102' 'X-Y=1' '$X'; do
  run fcb.asm -D "$bad"
  check "-D '$bad': status 2" test "$status" -eq 2
  check "-D '$bad': says what is wrong" grep -q '^orvex-asm: ' err.txt
  check "-D '$bad': no object" test ! -e out.s19
done
run fcb.asm -D
check "-D without a name: status 2" test "$status" -eq 2
check "-D without a name: no object" test ! -e out.s19

# ---- a -D name is known from the first line on: never a forward reference
printf ' LDA PORT\n' >port.asm
run port.asm -D 'PORT=$40'
expect "-D name as an address: direct page" 0 9640
printf ' LDA PORT\nPORT EQU $40\n' >later.asm
run later.asm
expect "the same name defined later: extended" 0 b60040
printf ' ORG BASE\n FDB *\n' >org.asm
run org.asm -D 'BASE=$1000'
check "-D name as an ORG: clean" test "$status" -eq 0 -a -z "$err"
check "-D name as an ORG: the record" grep -q '^S10510001000DA' out.s19
printf ' IF VAL>2\n FCB 1\n ELSE\n FCB 2\n ENDIF\n' >cond.asm
run cond.asm -D VAL=3;  expect "-D name in a condition, true" 0 01
check "-D name in a condition: no report" test -z "$err"
run cond.asm -D VAL=2;  expect "-D name in a condition, false" 0 02
printf ' IFDEF DEBUG\n FCB 1\n ELSE\n FCB 2\n ENDIF\n' >debug.asm
run debug.asm -D DEBUG; expect "IFDEF of a -D name" 0 01
run debug.asm;          expect "IFDEF without the -D name" 0 02

# ---- -I: after the including file's folder, in the order given
mkdir src other inc1 inc2
printf ' FCB 1\n' >inc1/x.inc
printf ' FCB 2\n' >inc2/x.inc
printf ' FCB 4\n' >inc2/y.inc
printf ' INCLUDE x.inc\n' >inc1/n.inc
printf ' INCLUDE x.inc\n' >src/x.asm
printf ' INCLUDE y.inc\n' >src/y.asm
printf ' INCLUDE n.inc\n' >src/n.asm
printf ' INCLUDE z.inc\n' >src/z.asm
run src/x.asm -I inc1 -I inc2;   expect "-I: the first folder that has it" 0 01
run src/x.asm -I inc2 -I inc1;   expect "-I: the order counts" 0 02
run src/x.asm -Iinc2 -Iinc1;     expect "-IDIR in one word" 0 02
run src/x.asm -I inc1/ -I inc2;  expect "-I DIR/ with its slash" 0 01
run src/y.asm -I inc1 -I inc2;   expect "-I: found in the second folder only" 0 04
# an include found by -I looks beside itself first
run src/n.asm -I inc2 -I inc1;   expect "-I: beside the including file first" 0 01
# the main source's folder comes before every -I
cp src/x.asm other/x.asm
printf ' FCB 3\n' >other/x.inc
run other/x.asm -I inc1;         expect "-I: beside the main source first" 0 03
run src/x.asm
expect "no -I: not found" 1 ""
check "no -I: the report" grep -qxF 'src/x.asm:1:10: error: Cannot include file: x.inc: no such file' err.txt
run src/z.asm -I inc1 -I inc2
expect "-I: found nowhere" 1 ""
check "-I: found nowhere, the report" \
  grep -qxF 'src/z.asm:1:10: error: Cannot include file: z.inc: no such file' err.txt

# ---- diagnostics name the included file and its line, or the macro
printf ' NOP\n LDA #NONE\n' >inc1/bad.inc
printf ' INCLUDE bad.inc\n NOP\n' >src/bad.asm
run src/bad.asm -I inc1
expect "error in an included file" 1 12860012
check "error in an included file: FILE:LINE:COLUMN" grep -qxF 'inc1/bad.inc:2:7: error: Undefined label' err.txt
printf 'M MACRO\n NOP\n LDA #\\1\n ENDM\n FCB 9\n M NONE\n' >mac.asm
run mac.asm
expect "error in an expansion" 1 09128600
check "error in an expansion: the call and the body line" \
  grep -qxF 'mac.asm:6: in macro M (mac.asm:3:7): error: Undefined label' err.txt

# ---- -M, the short form of --depend
printf ' INCLUDE x.inc\n' >dep.asm
cp inc1/x.inc x.inc
"$asm" -x -q -M dep.d dep.asm >/dev/null 2>&1
check "-M: the rule" grep -qxF 'dep.lst dep.s19: dep.asm x.inc' dep.d
check "-M: the empty rule of the include" grep -qxF 'x.inc:' dep.d

finish source_options
