#!/usr/bin/env bash
# The 6309 switch at the command line: --6309 alone and with -x, the object
# formats with its longer instructions, and the one-per-run note for a
# source that uses a 6309 mnemonic without the switch.
set -u
# shellcheck source=tests/cli/lib/common.sh
. "$(dirname "$0")/lib/common.sh" || exit 2
take_args "$@"
setup_work
cd "$work" || exit 2

run --help
check "--help: names --6309" grep -q -- '--6309' out.txt

# --- without the switch: the errors as before, and one note --------------------
printf ' LDQ #$12345678\n CLRW\n' >q.asm
run q.asm
check "without: exit 1" test "$status" -eq 1
expected_err="q.asm:1:2: error: Unknown opcode
 LDQ #\$12345678
q.asm:2:2: error: Unknown opcode
 CLRW
q.asm: Total errors=2
q.asm:1: note: the 6309 instruction set (--6309 or OPT 6309 as the first line) knows LDQ"
check "without: the errors, the total, then one note" test "$err" = "$expected_err"
check "without: the note is in no output file" test "$(grep -c note q.lst)" -eq 0

run --diagnostics-format=json q.asm
check "json: the note is a JSON line of kind note" \
    test "$(grep -c '"kind":"note","locations":\[{"caret":{"column":1,"file":"q.asm","line":1}}\]' err.txt)" -eq 1
printf ' NOP\n FOO\n CLRW\n LDQ #1\n' >later.asm
run later.asm
check "the note names the first 6309 line" \
    test "$(grep note: err.txt)" = "later.asm:3: note: the 6309 instruction set (--6309 or OPT 6309 as the first line) knows CLRW"
printf ' FOO\n' >foo.asm
run foo.asm
check "an unknown mnemonic of no processor: no note" test "$(grep -c note: err.txt)" -eq 0
printf ' OPT 6309\n LDQ #1\n' >opt.asm
run opt.asm
check "OPT 6309: exit 0, no note" test "$status" -eq 0 -a -z "$err"

# --- with the switch: CD 12 34 56 78 10 5F at $0000 -----------------------------
# S1: 0A+00+00+CD+12+34+56+78+10+5F = 25A, checksum A5
run -q --6309 q.asm
check "--6309: exit 0" test "$status" -eq 0
check "--6309: nothing on stderr" test -z "$err"
check "--6309: S-records" cmp -s q.s19 <(printf 'S10A0000CD12345678105FA5\r\nS9030000FC\r\n')
check "--6309: listing" grep -q $'^00001 0000 CD12345678    LDQ #\\$12345678\r$' q.lst

# Intel HEX: 07+00+00+00+CD+12+34+56+78+10+5F = 257, checksum A9
run -q --6309 -f ihex q.asm
check "--6309 -f ihex" cmp -s q.hex <(printf ':07000000CD12345678105FA9\r\n:00000001FF\r\n')
run -q --6309 -f bin q.asm
check "--6309 -f bin" cmp -s q.bin <(printf '\xCD\x12\x34\x56\x78\x10\x5F')
# DECB: a block 00, length 0007, address 0000, the bytes; FF 00 00, execution address 0000
run -q --6309 -f decb q.asm
check "--6309 -f decb" cmp -s q.bin <(printf '\x00\x00\x07\x00\x00\xCD\x12\x34\x56\x78\x10\x5F\xFF\x00\x00\x00\x00')

# --- with the extended syntax --------------------------------------------------
printf ' LDQ #~0 ; all ones\n' >x.asm
run -q -x --6309 x.asm
# S1: 08+00+00+CD+FF+FF+FF+FF = 4D1, checksum 2E
check "-x --6309: both" cmp -s x.s19 <(printf 'S1080000CDFFFFFFFF2E\r\nS9030000FC\r\n')
run -q --6309 x.asm
check "--6309 alone: ~ is no operator" test "$status" -eq 1
run -q -x x.asm
check "-x alone: LDQ unknown" grep -q 'Unknown opcode' err.txt

finish hd6309
