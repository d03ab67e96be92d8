#!/usr/bin/env bash
# orvex-asm --join, --symbols and --keep-zero-offset as a user runs them:
# the outputs' names, diagnostics naming each source, the symbols file
# written with errors and without the other outputs but never by an
# abandoned run, and the usage errors.
#
#   join_symbols.sh ORVEX_ASM TESTS_DIR
set -u
# shellcheck source=tests/cli/lib/common.sh
. "$(dirname "$0")/lib/common.sh" || exit 2
take_args "$@"
asm=$(cd "$(dirname "$asm")" && pwd)/$(basename "$asm")

need_tools xxd
setup_work
cd "$work" || exit 2

# hexof FILE: the file's bytes in lower-case hex
hexof() { xxd -p "$1" | tr -d '\n'; }

# ---- the example: names of the first source used by the second
printf 'START EQU $A000\n' >syms.asm
printf ' ORG START\n JMP START\n' >main.asm
run --join -f bin -o rom.bin syms.asm main.asm
check "join: clean" test "$status" -eq 0 -a -z "$err"
check "join: the image 7E A0 00" test "$(hexof rom.bin)" = 7ea000
check "join: the listing named after the last source" test -f main.lst -a ! -e syms.lst
check "join: the summary names the last source" grep -q '^main.asm: 0 errors' out.txt

# the default names: listing and object after the last source
run --join syms.asm main.asm
check "join: main.s19 by default" test -f main.s19 -a ! -e syms.s19
check "join: one object" grep -q '^S106A0007EA000' main.s19
# -l of a joined run
run --join -l both.lst --no-object syms.asm main.asm
check "join: -l names the one listing" grep -q 'JMP START' both.lst
check "join: -l listing holds both sources" grep -q 'START EQU' both.lst

# without --join each source is its own program
run syms.asm main.asm
check "no join: each in turn, START unknown to the second" test "$status" -eq 1
check "no join: the report" grep -qx 'main.asm:1:6: error: Undefined label' err.txt

# ---- errors in the second source: its name and line, one total
printf ' FCB 1\n' >a.asm
printf '* b\n FCB 2\n LDA NONE\n' >b.asm
run --join --no-listing a.asm b.asm
check "errors: status 1" test "$status" -eq 1
check "errors: FILE:LINE of the second source" grep -qx 'b.asm:3:6: error: Undefined label' err.txt
check "errors: one total" test "$(grep -c 'Total errors=1' err.txt)" -eq 1

# ---- the symbols file
printf 'ZED EQU 1\nALPHA NOP\nN SET 5\n LDA NONE\n' >s.asm
rm -f s.lst s.s19
run --symbols s.sym s.asm
check "symbols: written by a run with errors" test "$status" -eq 1 -a -f s.sym
check "symbols: ... as the other outputs" test -f s.lst -a -f s.s19
check "symbols: the comment line first" test "$(head -n 1 s.sym | cut -c1-2)" = '* '
check "symbols: names sorted, SET left out" \
  test "$(tail -n +2 s.sym | tr -d '\r' | tr '\n' ' ')" = 'ALPHA EQU $0000 ZED EQU $0001 '
check "symbols: named in the summary" grep -q 'symbols s.sym' out.txt
check "symbols: no temporary file left" test "$(find . -name 's.sym.*' | wc -l)" -eq 0
printf 'ALPHA NOP\n' >c.asm
rm -f c.lst c.s19 c.sym
run --no-object --no-listing --symbols=c.sym c.asm
check "symbols: also alone" test "$status" -eq 0 -a -f c.sym -a ! -e c.lst -a ! -e c.s19
check "symbols: --symbols=FILE" grep -q '^ALPHA EQU \$0000' c.sym
# an abandoned run (a zero divisor) writes none, and leaves an old one alone
printf 'OLD\n' >z.sym
printf 'X EQU 1\n FDB 1/ZERO\nZERO EQU 0\n' >z.asm
run --symbols z.sym z.asm
check "abandoned: status 2" test "$status" -eq 2
check "abandoned: the old symbols file untouched" test "$(cat z.sym)" = OLD
rm z.sym
run --symbols z.sym z.asm
check "abandoned: no symbols file" test ! -e z.sym
# a missing joined source abandons before anything is written
rm -f gone.sym main.lst main.s19
run --join --symbols gone.sym syms.asm nothere.asm main.asm
check "missing source: status 2" test "$status" -eq 2
check "missing source: named" grep -q 'nothere.asm' err.txt
check "missing source: nothing written" test ! -e gone.sym -a ! -e main.lst -a ! -e main.s19
# the file reads back, in the dialect that wrote it
printf 'ELSE EQU $C0D5\nSET EQU $A7A5\nSWI EQU $0100\nEND EQU $A000\n' >names.asm
printf ' FDB ELSE,SET,SWI,END\n' >use.asm
for dialect in "" -x; do
  run $dialect --no-object --no-listing --symbols names.sym names.asm
  run $dialect --join -f bin -o names.bin names.sym use.asm
  check "read back ($dialect): clean" test "$status" -eq 0 -a -z "$err"
  check "read back ($dialect): FDB ELSE,SET,SWI,END" \
    test "$(hexof names.bin)" = c0d5a7a50100a000
done
# a symbols file that cannot be written abandons the run: no output stays
rm -f c.lst c.s19
run --symbols nodir/c.sym c.asm
check "unwritable symbols: status 2" test "$status" -eq 2
check "unwritable symbols: named" grep -q 'nodir/c.sym' err.txt
check "unwritable symbols: no listing or object left" test ! -e c.lst -a ! -e c.s19
if [ -w /dev/full ]; then
  run --symbols /dev/full c.asm
  check "symbols to a full device: status 2" test "$status" -eq 2
  check "symbols to a full device: no listing or object left" test ! -e c.lst -a ! -e c.s19
fi
# a file given as a link is written through it
ln -s c.sym link.sym
run --no-object --no-listing --symbols link.sym s.asm
check "symbols through a link: the link stays" test -L link.sym
check "symbols through a link: the file it reaches" grep -q '^ZED EQU' c.sym

# ---- usage errors
run --symbols x.sym a.asm b.asm
check "usage: --symbols of two programs" test "$status" -eq 2 -a ! -e x.sym
run -o x.s19 a.asm b.asm
check "usage: -o of two programs" test "$status" -eq 2 -a ! -e x.s19
cp a.asm keep.asm
run --join --symbols keep.asm b.asm keep.asm
check "the symbols file may not replace a source" test "$status" -eq 2
check "... which stays" cmp a.asm keep.asm

# ---- --keep-zero-offset: the switch and OPT KEEPZERO
printf ' CLR 0,S\n STA 0,X\n LDA ,X\n' >zero.asm
run -f bin -o zero.bin zero.asm
check "zero offset: the no-offset form by default" test "$(hexof zero.bin)" = 6fe4a784a684
run --keep-zero-offset -f bin -o zero.bin zero.asm
check "zero offset: kept with the switch" test "$(hexof zero.bin)" = 6f60a700a684
printf ' OPT KEEPZERO\n CLR 0,S\n' >optzero.asm
run -f bin -o optzero.bin optzero.asm
check "zero offset: OPT KEEPZERO" test "$(hexof optzero.bin)" = 6f60

finish join_symbols
