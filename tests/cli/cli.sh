#!/usr/bin/env bash
# orvex-asm as a shell or a Makefile uses it: outputs, diagnostics, options
# and exit statuses.
set -u
# shellcheck source=tests/cli/lib/common.sh
. "$(dirname "$0")/lib/common.sh" || exit 2
take_args "$@"
setup_work
cd "$work" || exit 2

# --- a clean source: outputs beside it, named by the extension rule --------
mkdir -p rel.2
printf ' ORG $100\n NOP\n' >rel.2/prog
run rel.2/prog
check "clean: exit 0" test "$status" -eq 0
check "clean: listing beside the source" test -f rel.2/prog.lst
check "clean: object beside the source" test -f rel.2/prog.s19
check "clean: S-records with CR LF" cmp -s rel.2/prog.s19 <(printf 'S104010012E8\r\nS9030000FC\r\n')
check "clean: nothing on stderr" test -z "$err"
check "clean: says where the outputs went" grep -q 'rel.2/prog.lst' out.txt
check "clean: listing line" grep -q $'^00002 0100 12            NOP\r$' rel.2/prog.lst

printf ' NOP\n' >two.dots.asm
run two.dots.asm
check "extension replaced" test -f two.dots.lst -a -f two.dots.s19

# --- errors: one diagnostic per report, then the source line, then the total
cat >bad.asm <<'EOF'
 ORG $1000
 LDA #300
X NOP
X FOO
EOF
run bad.asm
check "errors: exit 1" test "$status" -eq 1
expected_err="bad.asm:2:6: error: Value out of range
 LDA #300
bad.asm:4:1: error: Redefined label
X FOO
bad.asm:4:3: error: Unknown opcode
X FOO
bad.asm: Total errors=3"
check "errors: stderr lines" test "$err" = "$expected_err"
check "errors: outputs still written" grep -q '^Total errors=3' bad.lst

# -e writes the message area, CR LF, as the window saves it
run -q -e bad.err bad.asm
check "-e: exit 1" test "$status" -eq 1
check "-q: nothing on stdout" test -z "$out"
printf 'Line 2:error Value out of range\r\n00002 1000 862C          LDA #300\r\nLine 4:error Redefined label\r\nLine 4:error Unknown opcode\r\n00004 1003              X FOO\r\nTotal errors=3\r\n' >bad.expected
check "-e: exact bytes" cmp -s bad.err bad.expected

# --- options -----------------------------------------------------------------
printf ' NOP\n' >opt.asm
run -l out/listing.txt -o obj.hex opt.asm
check "-l into a missing folder: exit 2" test "$status" -eq 2
check "-l into a missing folder: names the file" grep -q 'out/listing.txt' err.txt
check "-l into a missing folder: no object left" test ! -e obj.hex
mkdir out
run -l out/listing.txt -o obj.hex opt.asm
check "-l -o: exit 0" test "$status" -eq 0
check "-l -o: listing" test -f out/listing.txt
check "-l -o: object" cmp -s obj.hex <(printf 'S104000012E9\r\nS9030000FC\r\n')
check "-l -o: no default names" test ! -e opt.lst -a ! -e opt.s19

echo keep >opt.lst
run --no-listing --no-object opt.asm
check "--no-listing: exit 0" test "$status" -eq 0
check "--no-listing: existing listing untouched" test "$(cat opt.lst)" = keep
check "--no-object: no object" test ! -e opt.s19

run
check "no source: usage error" test "$status" -eq 2
run --bogus opt.asm
check "unknown option: usage error" test "$status" -eq 2
run -l x.lst opt.asm two.dots.asm
check "-l with two sources: usage error" test "$status" -eq 2
run -h
check "--help: exit 0" test "$status" -eq 0
check "--help: usage" grep -q 'usage: orvex-asm' out.txt
run --version
check "--version: exit 0" test "$status" -eq 0

# --- several sources: the worst status wins ---------------------------------
run opt.asm bad.asm two.dots.asm
check "several: exit 1" test "$status" -eq 1
check "several: all assembled" test -f two.dots.s19 -a -f opt.s19

# --- a zero divisor abandons the run and leaves no outputs ------------------
printf ' NOP\n LDA #4/0\n' >zero.asm
run zero.asm
check "zero divisor: exit 2" test "$status" -eq 2
check "zero divisor: names file and line" grep -q 'zero.asm:2:' err.txt
check "zero divisor: no listing left" test ! -e zero.lst
check "zero divisor: no object left" test ! -e zero.s19
# ...but a divisor that is zero only until its symbol is defined is fine
printf ' FDB 100/FOUR\nFOUR EQU 4\n' >fwd.asm
run fwd.asm
check "forward divisor: exit 0" test "$status" -eq 0
check "forward divisor: value" grep -q '^S10500000019E1' fwd.s19

# --- object formats: names, options, summary and abandoned runs -------------
printf ' ORG $2000\n FCB 1\n RMB 1\n FCB 2\n' >fmt.asm
run fmt.asm
cp fmt.lst fmt.lst.srec
for case in "srec s19" "bin bin" "ihex hex" "decb bin"; do
    read -r format ext <<<"$case"
    rm -f fmt.s19 fmt.bin fmt.hex
    run -f "$format" fmt.asm
    check "-f $format: exit 0" test "$status" -eq 0
    check "-f $format: default name fmt.$ext" test -f "fmt.$ext"
    check "-f $format: no other object" test "$(ls fmt.s19 fmt.bin fmt.hex 2>/dev/null)" = "fmt.$ext"
    check "-f $format: listing as with S-records" cmp -s fmt.lst fmt.lst.srec
    run --format="$format" -o named.obj fmt.asm
    check "--format=$format -o: the name as given" test -s named.obj
    printf ' NOP\n LDA #4/0\n' >zero.asm
    run -f "$format" zero.asm
    check "-f $format zero divisor: exit 2" test "$status" -eq 2
    check "-f $format zero divisor: no object left" test ! -e "zero.$ext"
    run -f "$format" -o nodir/x.obj fmt.asm
    check "-f $format into a missing folder: exit 2" test "$status" -eq 2
done
run -f bin fmt.asm
check "-f bin: the image with the default fill" cmp -s fmt.bin <(printf '\001\377\002')
check "-f bin: size in the summary" grep -qF 'object fmt.bin (3 bytes, $2000-$2002)' out.txt
for fill in '$00' 0x00 0; do
    run -f bin --fill "$fill" fmt.asm
    check "--fill $fill" cmp -s fmt.bin <(printf '\001\000\002')
done
run -f bin --fill=0xa5 fmt.asm
check "--fill=0xa5" cmp -s fmt.bin <(printf '\001\245\002')
printf '* nothing\n' >none.asm
run -f bin none.asm
check "-f bin, no bytes: empty file" test -f none.bin -a ! -s none.bin
check "-f bin, no bytes: said so" grep -q 'empty' out.txt
run -f ihex fmt.asm
check "-f ihex: records" cmp -s fmt.hex <(printf ':0120000001DE\r\n:0120020002DB\r\n:00000001FF\r\n')
run --no-object -f bin fmt.asm
check "--no-object -f bin: exit 0" test "$status" -eq 0
for bad in "-f" "-f elf" "--format=" "--fill 256 -f bin" "--fill 0x100 -f bin" "--fill \$G0 -f bin" \
           "--fill 1x -f bin" "--fill 0 -f ihex" "--fill 0"; do
    # shellcheck disable=SC2086
    run $bad fmt.asm
    check "usage error: $bad" test "$status" -eq 2
done
run --help
check "--help: -f" grep -q -- '--format=FORMAT' out.txt
check "--help: --fill" grep -q -- '--fill=BYTE' out.txt

# --- a missing source -------------------------------------------------------
run nosuch.asm
check "missing source: exit 2" test "$status" -eq 2
check "missing source: names it" grep -q 'nosuch.asm' err.txt
check "missing source: reason" grep -qi 'no such file' err.txt
check "missing source: creates nothing" test ! -e nosuch.lst -a ! -e nosuch.s19

# --- a source saved with LF line ends assembles line by line ----------------
printf ' ORG $10\n FCB 1\n FCB 2\n' >lf.asm
run lf.asm
check "LF source: lines" grep -q $'^00003 0011 02            FCB 2\r$' lf.lst

finish
