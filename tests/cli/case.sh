#!/usr/bin/env bash
# Names and letter case at the command line: --case (and OPT CASE) makes
# names case-sensitive; without it two spellings of one name get a warning.
set -u
# shellcheck source=tests/cli/lib/common.sh
. "$(dirname "$0")/lib/common.sh" || exit 2
take_args "$@"
setup_work
cd "$work" || exit 2

cat >case.asm <<'EOF'
 ORG $100
Recal EQU $F2E6
recal JSR Recal
 jsr recal
EOF
warning='case.asm:3:1: warning: recal and Recal are one symbol: names are case-free (--case or OPT CASE tells them apart)'

# Case-free: recal names Recal's symbol again; both JSRs go to $F2E6.
run -q case.asm
check "default: exit 1" test "$status" -eq 1
expected_err="case.asm:3:1: error: Redefined label
recal JSR Recal
$warning
recal JSR Recal
case.asm: Total errors=1"
check "default: the redefinition and one warning for the pair" test "$err" = "$expected_err"
# S1, count 09, 0100, BD F2 E6 BD F2 E6: 09+01+BD+F2+E6+BD+F2+E6 = 0x534, checksum CB
check "default: object" cmp -s case.s19 <(printf 'S1090100BDF2E6BDF2E6CB\r\nS9030000FC\r\n')
run -q -x case.asm
check "-x: the same warning" grep -qxF "$warning" err.txt

# --case: recal is the label at $0100, Recal stays $F2E6; jsr is still JSR.
# S1, count 09, 0100, BD F2 E6 BD 01 00: 09+01+BD+F2+E6+BD+01 = 0x35D, checksum A2
for opts in "--case" "-x --case" "--case --precedence"; do
    # shellcheck disable=SC2086  # the options are words
    run -q $opts case.asm
    check "$opts: exit 0" test "$status" -eq 0
    check "$opts: no warning" test -z "$err"
    check "$opts: object" cmp -s case.s19 <(printf 'S1090100BDF2E6BD0100A2\r\nS9030000FC\r\n')
done
check "--case: the symbol table lists both spellings" \
    grep -q 'F2E6 0 Recal.*0100 0 recal' case.lst

# OPT CASE in the source does what --case does, from its line on.
{ echo ' OPT CASE'; cat case.asm; } >opt.asm
run -q opt.asm
check "OPT CASE: exit 0" test "$status" -eq 0
check "OPT CASE: object" cmp -s opt.s19 <(printf 'S1090100BDF2E6BD0100A2\r\nS9030000FC\r\n')

# -D names keep their case under --case.
printf ' IFDEF Debug\n FCB 1\n ENDIF\n IFDEF DEBUG\n FCB 2\n ENDIF\n' >def.asm
run -q -x --case -D Debug def.asm
# S1, count 04, 0000, 01: 04+01 = 05, checksum FA
check "--case -D: only the name as written is defined" cmp -s def.s19 <(printf 'S104000001FA\r\nS9030000FC\r\n')

run --help
check "--help names --case" grep -q -- '--case' out.txt

finish
