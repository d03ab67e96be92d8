#!/usr/bin/env bash
# The extended syntax and the warnings at the command line: -x/--extended,
# --precedence, -w, the warning format on standard error, and exit statuses
# and outputs that warnings leave alone.
set -u
# shellcheck source=tests/cli/lib/common.sh
. "$(dirname "$0")/lib/common.sh" || exit 2
take_args "$@"
setup_work
cd "$work" || exit 2

# --- switching the extended syntax on -----------------------------------------
printf ' ORG $100\n LDA #1;load\n' >semi.asm
run semi.asm
check "default: ; glued to the operand is a syntax error" test "$status" -eq 1
check "default: reported" grep -q '^semi.asm:2:6: error: Syntax$' err.txt
for opt in -x --extended --precedence; do
    run -q "$opt" semi.asm
    check "$opt: exit 0" test "$status" -eq 0
    check "$opt: nothing on stderr" test -z "$err"
    # S1, count 05, 0100, 86 01: 05+01+00+86+01 = 8D, checksum 72
    check "$opt: object" cmp -s semi.s19 <(printf 'S1050100860172\r\nS9030000FC\r\n')
done
run -q -x -l x.lst -o x.s19 semi.asm
run -q --extended -l ext.lst -o ext.s19 semi.asm
check "-x and --extended: the same listing" cmp -s x.lst ext.lst
check "-x and --extended: the same object" cmp -s x.s19 ext.s19

# --precedence changes the order; -x keeps left to right
printf ' FDB 2+3*4\n' >order.asm
run -q -w order.asm
# S1 0000 0014: 05+14 = 19, checksum E6; 000E: 05+0E = 13, checksum EC
check "default: left to right" cmp -s order.s19 <(printf 'S10500000014E6\r\nS9030000FC\r\n')
run -q -w -x order.asm
check "-x: left to right" cmp -s order.s19 <(printf 'S10500000014E6\r\nS9030000FC\r\n')
run -q -w --precedence order.asm
check "--precedence: by precedence" cmp -s order.s19 <(printf 'S1050000000EEC\r\nS9030000FC\r\n')

# --- warnings ----------------------------------------------------------------
cat >warn.asm <<'EOF'
 ORG $100
I EQU 10H
 FDB 2+3*4,I
EOF
run warn.asm
check "warnings only: exit 0" test "$status" -eq 0
expected_err='warn.asm:2:7: warning: 10H is read as 10; the rest is comment
I EQU 10H
warn.asm:3:6: warning: 2+3*4 depends on the order of evaluation: left to right gives $0014, operator precedence $000E; left to right is in force
 FDB 2+3*4,I'
check "warnings: SOURCE:LINE:COLUMN: warning: MESSAGE, then the line" test "$err" = "$expected_err"
check "warnings: stdout as without them" test "$out" = "warn.asm: 0 errors, listing warn.lst, object warn.s19"
# S1, count 07, 0100, 0014 000A: 07+01+14+0A = 26, checksum D9
check "warnings: object" cmp -s warn.s19 <(printf 'S10701000014000AD9\r\nS9030000FC\r\n')
check "warnings: not in the listing" test "$(grep -c -i warning warn.lst)" -eq 0
check "warnings: listing total" grep -q $'^Total errors=0\r$' warn.lst
cp warn.lst warn.lst.with
cp warn.s19 warn.s19.with

run -w warn.asm
check "-w: exit 0" test "$status" -eq 0
check "-w: nothing on stderr" test -z "$err"
check "-w: the same listing" cmp -s warn.lst warn.lst.with
check "-w: the same object" cmp -s warn.s19 warn.s19.with

run -q -x warn.asm
check "-x: 10H is hexadecimal, no warning for it" test "$err" = 'warn.asm:3:6: warning: 2+3*4 depends on the order of evaluation: left to right gives $0014, operator precedence $000E; left to right is in force
 FDB 2+3*4,I'
# 07+01+14+10 = 2C, checksum D3
check "-x: object" cmp -s warn.s19 <(printf 'S107010000140010D3\r\nS9030000FC\r\n')
run -q --precedence warn.asm
check "--precedence: the warning says which order is in force" test "$err" = 'warn.asm:3:6: warning: 2+3*4 depends on the order of evaluation: left to right gives $0014, operator precedence $000E; precedence is in force
 FDB 2+3*4,I'
# 07+01+0E+10 = 26, checksum D9
check "--precedence: object" cmp -s warn.s19 <(printf 'S1070100000E0010D9\r\nS9030000FC\r\n')
run -q -w --precedence warn.asm
check "-w --precedence: silent" test -z "$err"

# errors and warnings together, in line order; the status is the errors'
printf 'I EQU 10H\n LDA #300\nD64IRQ EQU 5\n JMP D64IRQ\n' >mixed.asm
run -q mixed.asm
check "errors and warnings: exit 1" test "$status" -eq 1
expected_err='mixed.asm:1:7: warning: 10H is read as 10; the rest is comment
I EQU 10H
mixed.asm:2:6: error: Value out of range
 LDA #300
mixed.asm:4:6: error: Syntax
 JMP D64IRQ
mixed.asm:4:6: error: Syntax
 JMP D64IRQ
mixed.asm:4:6: warning: D64IRQ is read as the register D, not as a name
 JMP D64IRQ
mixed.asm: Total errors=3
mixed.asm:4: note: the extended syntax (-x or OPT EXTENDED as the first line) reads a name that begins like a register (D64IRQ) as a name'
check "errors and warnings: stderr in line order" test "$err" = "$expected_err"
cp mixed.lst mixed.lst.with
run -q -w mixed.asm
check "-w with errors: exit 1" test "$status" -eq 1
check "-w with errors: no warning" test "$(grep -c warning err.txt)" -eq 0
check "-w with errors: the errors still there" test "$(grep -c ': error: ' err.txt)" -eq 3
check "-w with errors: the same listing" cmp -s mixed.lst mixed.lst.with
run -q -e mixed.err mixed.asm
check "-e: the error list holds no warning" test "$(grep -c -i warning mixed.err)" -eq 0

# In the extended syntax the error list of -e (the window's) lists warnings
# among the errors in line order, each followed by its line as an error is.
printf ' ORG $100\n FOO\n FDB 2+3*4\n FOO\n' >listed.asm
expected_list='Line 2:error Unknown opcode
00002 0100               FOO
Line 3:warning 2+3*4 depends on the order of evaluation: left to right gives $0014, operator precedence $000E; left to right is in force
00003 0100 0014          FDB 2+3*4
Line 4:error Unknown opcode
00004 0102               FOO
Total errors=2'
run -q -x -e listed.err listed.asm
check "-x -e: warnings in line order with their line" test "$(tr -d '\r' <listed.err)" = "$expected_list"
check "-x -e: CR LF line ends" test "$(grep -c $'\r$' listed.err)" -eq 7
printf ' OPT EXTENDED\n FOO\n FDB 2+3*4\n FOO\n' >opt.asm
run -q -e opt.err opt.asm
check "OPT EXTENDED -e: the warning listed" grep -q $'^Line 3:warning 2+3\\*4 depends on the order of evaluation' opt.err
run -q -x -w -e quiet.err listed.asm
check "-x -w -e: no warning listed" test "$(grep -c warning quiet.err)" -eq 0
check "-x -w -e: the errors still listed" test "$(grep -c ':error ' quiet.err)" -eq 2

# A switch word that changes nothing is named on standard error in every
# extended preset, and leaves the status and outputs alone; the default
# dialect passes over OPT's words without a word.
printf ' pragma autobranchlength\n opt l,case\n BRA L1\nL1 NOP\n' >words.asm
run -q words.asm
check "default: an unknown PRAGMA is an unknown opcode" grep -q '^words.asm:1:2: error: Unknown opcode$' err.txt
check "default: OPT's words pass without a word" test "$(grep -c 'words.asm:2' err.txt)" -eq 0
for opt in -x --precedence; do
    run -q "$opt" words.asm
    check "$opt words: exit 0" test "$status" -eq 0
    check "$opt words: the unknown words named" test "$err" = 'words.asm:1:9: warning: PRAGMA autobranchlength: an unknown word, passed over
 pragma autobranchlength
words.asm:2:6: warning: OPT l: an unknown word, passed over
 opt l,case'
    # S1, count 06, 0000, 20 00 12: 06+20+12 = 38, checksum C7
    check "$opt words: the bytes as without the words" cmp -s words.s19 <(printf 'S1060000200012C7\r\nS9030000FC\r\n')
    run -q -w "$opt" words.asm
    check "$opt -w words: silent" test -z "$err"
done
run -q --os9 words.asm
check "--os9 words: an unknown PRAGMA is an error" grep -q '^words.asm:1:9: error: Unknown pragma: AUTOBRANCHLENGTH$' err.txt
run -q -x --diagnostics-format json words.asm
check "-x json: the warning's kind" grep -q '"unknown-word"' err.txt

# --- the hint for new users ---------------------------------------------------
printf '   ; a note\n NOP\n FCB 1, 2\n FCN /AB/\n' >hint.asm
run -e hint.err hint.asm
check "hint: exit 1 as without it" test "$status" -eq 1
check "hint: one note line" test "$(grep -c ': note: ' err.txt)" -eq 1
check "hint: the last line, naming the switch and the first such line" test \
    "$(tail -n 1 err.txt)" = "hint.asm:1: note: the extended syntax (-x or OPT EXTENDED as the first line) reads ';' as a comment"
check "hint: after the errors" grep -q '^hint.asm: Total errors=4$' <(sed -n '$!p' err.txt)
check "hint: not in the listing" test "$(grep -c -i 'note:' hint.lst)" -eq 0
check "hint: not in the error list" test "$(grep -c -i 'note:' hint.err)" -eq 0
check "hint: the count as before" grep -q $'^Total errors=4\r$' hint.lst
printf ' NOP\n LDB #-1\n' >hint2.asm
run -q hint2.asm
check "hint: a signed byte" test "$(tail -n 1 err.txt)" = "hint2.asm:2: note: the extended syntax (-x or OPT EXTENDED as the first line) takes 8-bit values from -128 to 255 (LDB #-1)"
run -q -x hint.asm
check "hint: none with -x" test "$(grep -c 'note:' err.txt)" -eq 0
check "hint: -x takes the lines" test "$status" -eq 0
printf ' LDA #300\n' >nohint.asm
run -q nohint.asm
check "hint: none for a line no switch takes" test "$(grep -c 'note:' err.txt)" -eq 0

# --- END 0: a start address of 0 is a start ----------------------------------
printf ' ORG $3000\n NOP\n END 0\n' >start0.asm
run -q -x --no-listing -f ihex start0.asm
# data 01 3000 00 12: 01+30+12 = 43, checksum BD; start 04 0000 05 00000000: checksum F7
check "END 0: Intel HEX start record 0000" \
    cmp -s start0.hex <(printf ':0130000012BD\r\n:0400000500000000F7\r\n:00000001FF\r\n')
run -q -x --no-listing -f decb start0.asm
# block 00 0001 3000 12, end block FF 0000 with the execution address 0000
check "END 0: DECB execution address 0000" \
    cmp -s start0.bin <(printf '\x00\x00\x01\x30\x00\x12\xff\x00\x00\x00\x00')

# --- the default dialect's goldens, with and without -w ----------------------
cp "$tests/data/demo.asm" demo.asm
for opt in "" -w; do
    run -q $opt demo.asm
    check "demo $opt: exit 0" test "$status" -eq 0
    check "demo $opt: listing as the golden" cmp -s demo.lst "$tests/data/demo.lst"
    check "demo $opt: object as the golden" cmp -s demo.s19 "$tests/data/demo.s19"
done

finish
