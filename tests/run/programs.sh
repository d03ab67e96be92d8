#!/usr/bin/env bash
# orvex-run as a user runs it: the project's examples to their known output
# and end state, in every object format orvex-asm writes; a routine tested
# with --call and --expect; the devices (ACIA, FLEX calls, ROM); the trace,
# dump and summary; and bad input, each with its message and exit status.
# Every run has a time limit, so that nothing hangs.
#
#   programs.sh ORVEX_RUN ORVEX_ASM SOURCE_DIR
set -u
orvex_run=${1:?usage: programs.sh ORVEX_RUN ORVEX_ASM SOURCE_DIR}
asm=${2:?usage: programs.sh ORVEX_RUN ORVEX_ASM SOURCE_DIR}
top=${3:?usage: programs.sh ORVEX_RUN ORVEX_ASM SOURCE_DIR}
# shellcheck source=tests/cli/lib/common.sh
. "$top/tests/cli/lib/common.sh" || exit 2
setup_work
cd "$work" || exit 2
cp "$top"/examples/*.asm .

# r ARGS...: runs orvex-run (input from $input, else none); sets status, out, err.
input=/dev/null
r() {
  timeout 20 "$orvex_run" "$@" <"$input" >out.txt 2>err.txt
  status=$?
  out=$(cat out.txt)
  err=$(cat err.txt)
}
# expect_run NAME STATUS [TEXT]: the last run's status, and TEXT in its standard error.
expect_run() {
  if [ "$status" -ne "$2" ]; then
    fail "$1: exit status $status, expected $2; stderr: $err"
  elif [ -n "${3:-}" ] && [[ "$err" != *"$3"* ]]; then
    fail "$1: stderr lacks '$3': $err"
  else
    pass "$1"
  fi
}

# ---- strout prints its two messages through the ACIA at $E000
hello=$(printf 'Hello, world!\r\nGoodbye.\r\n')
r --acia=0xE000 --start=START strout.asm
expect_run "strout.asm runs to its loop" 0 'branch to itself at $101A (DONE)'
[ "$out" = "$hello" ] && pass "strout prints both messages" || fail "strout printed: $out"
[[ "$err" == *"PC=101A"*"S=0100 DP=E0 CC="*"cycles 1300, instructions 293"* ]] &&
  pass "strout's summary: registers, cycles, instructions" || fail "strout summary: $err"

"$asm" -q strout.asm -o strout.s19 --no-listing
"$asm" -q strout.asm -f ihex -o strout.hex --no-listing
"$asm" -q strout.asm -f decb -o strout.decb --no-listing
"$asm" -q strout.asm -f bin -o strout.bin --no-listing
for args in "strout.s19 --start=0x1000" "strout.hex --start=0x1000" "--format=decb strout.decb" \
  "strout.bin --load=0x1000 --start=0x1000"; do
  # shellcheck disable=SC2086
  r --acia=0xE000 -q $args
  [ "$status" -eq 0 ] && [ "$out" = "$hello" ] && pass "strout from $args" ||
    fail "strout from $args: status $status, out '$out', err $err"
done

# ---- mul16 leaves its documented products; END MAIN starts it with -x
products='MEMW[RESULTS]=$0626,MEMW[RESULTS+2]=$0060,MEMW[RESULTS+4]=$FFFE,MEMW[RESULTS+6]=$0001,MEMW[RESULTS+8]=0,MEMW[RESULTS+10]=3000'
r -x mul16.asm --expect="$products" --dump=RESULTS:12
expect_run "mul16 -x: the three products" 0 'branch to itself at $3036 (DONE)'
[ "$out" = '306B: 06 26 00 60 FF FE 00 01 00 00 0B B8              .&.`........' ] &&
  pass "--dump of the products" || fail "--dump printed: $out"
r mul16.asm --start=MAIN --expect='MEMW[RESULTS]=$0000,X=TESTEND'
expect_run "a differing --expect" 1 'expected MEMW[RESULTS]=$0000, found $0626'
[[ "$err" != *"expected X=TESTEND"* ]] && pass "a matching --expect is not reported" ||
  fail "X=TESTEND reported: $err"

# ---- one routine with --call: MUL16 on 1000 x 3, arguments set up with --set
r mul16.asm --call=MUL16 \
  --set='S=$2000,MEMW[$2000]=$2100,MEMW[$2002]=$2102,MEMW[$2100]=1000,MEMW[$2102]=3,U=$2200' \
  --expect='MEMW[$2200]=0,MEMW[$2202]=3000,S=$2000'
expect_run "--call MUL16 returns with its product" 0 "the routine returned"
r mul16.asm --call=MUL16 \
  --set='S=$2000,MEMW[$2000]=$2100,MEMW[$2002]=$2102,MEMW[$2100]=$FFFF,MEMW[$2102]=$FFFF,U=$2200' \
  --expect='MEMW[$2200]=$FFFE,MEMW[$2202]=1'
expect_run "--call MUL16 on the largest operands" 0

# ---- memfill: its blocks compare equal
r memfill.asm --start=MAIN --expect='MEM[$0300]=0,MEM[$2000]=$AA,MEM[$217F]=$AA'
expect_run "memfill leaves 0 in RESULT" 0

# ---- --until stops before the instruction there
r --acia=0xE000 --start=START --until=PUTS strout.asm
expect_run "--until PUTS" 0 'reached $101C (PUTS)'
[ -z "$out" ] && pass "--until: nothing printed yet" || fail "--until printed: $out"

# ---- the trace: one line an instruction, with names
r --acia=0xE000 --start=START --trace-file=trace.txt -q strout.asm
lines=$(wc -l <trace.txt)
[ "$lines" -eq 293 ] && pass "--trace-file: 293 lines" || fail "--trace-file: $lines lines"
first=$(head -n 1 trace.txt)
[[ "$first" == "1000  10CE0100   START    LDS    #\$0100 "*"S=0100 DP=00 CC=-F-I---- 4" ]] &&
  pass "the trace's first line" || fail "trace line: $first"
grep -q '^1013  8D07                BSR    PUTS ' trace.txt && pass "the trace names branch targets" ||
  fail "no 'BSR PUTS' in the trace"

# ---- the trace's columns (-x for a long name): a long label marked as cut,
# a 16-bit offset in signed decimal, an address near a name as NAME+n
printf ' ORG $1000\nVERYLONGNAME LEAX -300,S\n LDA BUF+1\n BRA *\nBUF FCB 1,2\n' >columns.asm
r -x columns.asm --start=0x1000 --trace
[[ "$err" == *"1000  30E9FED4   VERYLON~ LEAX   -300,S  "* ]] &&
  pass "the trace: a cut label, a signed 16-bit offset" || fail "trace columns: $err"
[[ "$err" == *"LDA    BUF+1  "* ]] && pass "the trace: NAME+n" || fail "trace NAME+n: $err"

# ---- names from a symbols file for an object file: --start, --until, the trace
"$asm" -q strout.asm -o syms.s19 --no-listing --symbols strout.sym
r --acia=0xE000 --symbols=strout.sym --start=START --until=PUTS+8 --trace syms.s19
expect_run "--symbols: names for an object file" 0 'reached $1024 (PUTS9)'
[[ "$err" == *"BSR    PUTCH"* ]] && pass "--symbols: names in the trace" || fail "trace without names: $err"

# ---- an ACIA program reading standard input: upper case echo up to '.'
cat >echo.asm <<'EOF'
ACIA     EQU  $C000
         ORG  $0400
START    LDA  #3
         STA  ACIA
WAIT     LDA  ACIA
         LSRA
         BCC  WAIT         no character yet
         LDA  ACIA+1
         CMPA #'.
         BEQ  DONE
         CMPA #'a
         BLO  SEND
         SUBA #$20
SEND     STA  ACIA+1
         BRA  WAIT
DONE     BRA  DONE
         END
EOF
printf 'abc xyz.' >in.txt
input=in.txt r --acia=0xC000 --start=START echo.asm
expect_run "ACIA input from standard input" 0
[ "$out" = "ABC XYZ" ] && pass "the ACIA echoes its input" || fail "ACIA echo: '$out'"

# ---- interrupts from the ACIA: the program waits in BRA * for them, and
# the run ends there once the input has ended
cat >irqecho.asm <<'EOF'
ACIA     EQU  $C000
         ORG  $0400
START    LDS  #$0400
         LDX  #IRQ
         STX  $FFF8        the IRQ vector
         LDA  #3
         STA  ACIA
         LDA  #$95         receive interrupts on
         STA  ACIA
         ANDCC #$EF
DONE     BRA  DONE
IRQ      LDA  ACIA+1
         STA  ACIA+1
         INC  COUNT
         RTI
COUNT    FCB  0
EOF
printf 'hi!' >in.txt
input=in.txt r --acia=0xC000 --start=START irqecho.asm --expect='MEM[COUNT]=3'
expect_run "ACIA receive interrupts, a wait in BRA *" 0 'branch to itself at $0416 (DONE)'
[ "$out" = "hi!" ] && pass "the interrupt handler echoes its input" || fail "irq echo: '$out'"

# ---- CWAI with a mask that clears E waits for the ACIA's interrupts: the
# frame is the entire one all the same, and the handler stores each
# character at B,U with B counting up from -3 (a signed offset).  The same
# program stepped for --trace-file ends in the same state as run without it.
cat >cwai.asm <<'EOF'
ACIA     EQU  $C000
         ORG  $0400
START    LDS  #$0400
         LDX  #IRQ
         STX  $FFF8        the IRQ vector
         LDA  #3
         STA  ACIA
         LDA  #$95         receive interrupts on
         STA  ACIA
         LDU  #BUF+3
         LDB  #$FD         -3
WAIT     CWAI #$6F
         INCB
         BNE  WAIT
         LDX  #$1234
DONE     BRA  DONE
IRQ      LDA  ACIA+1
         STA  B,U
         RTI
BUF      RMB  3
EOF
printf 'abc' >in.txt
cwai_expect='MEM[BUF]=$61,MEM[BUF+1]=$62,MEM[BUF+2]=$63,B=0,X=$1234,S=$0400'
input=in.txt r --acia=0xC000 --start=START cwai.asm --expect="$cwai_expect"
expect_run "CWAI #\$6F and IRQ handlers storing at B,U" 0 'branch to itself at $0421 (DONE)'
plain=$err
input=in.txt r --acia=0xC000 --start=START cwai.asm --expect="$cwai_expect" --trace-file=cwai.trace
expect_run "the same with --trace-file" 0
[ "$err" = "$plain" ] && [ -s cwai.trace ] && pass "stepped for the trace, the same end state" ||
  fail "with --trace-file: $err; without: $plain"

# ---- a FLEX utility: PSTRNG, OUTDEC, OUTHEX, GETCHR, PUTCHR, PCRLF, WARMS
cat >flexprog.asm <<'EOF'
PSTRNG   EQU  $CD1E
OUTDEC   EQU  $CD39
OUTHEX   EQU  $CD3C
GETCHR   EQU  $CD15
PUTCHR   EQU  $CD18
PCRLF    EQU  $CD24
WARMS    EQU  $CD03
         ORG  $C100
START    LDX  #TEXT
         JSR  PSTRNG
         JSR  PCRLF
         LDX  #NUM
         CLRB
         JSR  OUTDEC
         LDA  #$20
         JSR  PUTCHR
         LDX  #BYTE
         JSR  OUTHEX
         JSR  GETCHR
         INCA
         JSR  PUTCHR
         JMP  WARMS
TEXT     FCC  /FLEX here/
         FCB  4
NUM      FDB  12345
BYTE     FCB  $A7
EOF
printf 'A' >in.txt
input=in.txt r --flex --start=START flexprog.asm
expect_run "a FLEX program ends at WARMS" 0 "FLEX warm start (WARMS)"
[ "$out" = "$(printf '\r\nFLEX here\r\n12345 A7B')" ] && pass "FLEX calls print" || fail "FLEX output: '$out'"
printf ' ORG $C100\n JSR $CD2D\n' >flexmissing.asm
r --flex --start='$C100' flexmissing.asm
expect_run "a FLEX entry point not provided" 4 'FLEX entry GETFIL at $CD2D is not provided'

# ---- ROM: read-only, writes ignored and counted; the reset vector starts it
printf '\x86\x42\xB7\xF0\x00\x20\xFE' >code.rom   # LDA #$42; STA $F000; BRA *
{ cat code.rom; head -c $((0x1000 - 7 - 2)) /dev/zero; printf '\xF0\x00'; } >board.rom
printf ' ORG $0100\n FCB 1\n' >tiny.asm
r --rom=board.rom@0xF000 --expect='MEM[$F000]=$86,A=$42' tiny.asm
expect_run "a ROM: started at its reset vector, the write ignored" 0 "writes to ROM ignored 1"

# ---- bad input: each a clear message and its exit status
"$asm" -q strout.asm -o good.s19 --no-listing
head -n 2 good.s19 >trunc.s19
sed -n 3p good.s19 | cut -c 1-20 >>trunc.s19
r trunc.s19 --start=0x1000
expect_run "a truncated S-record" 2 "trunc.s19:3: truncated S-record"
printf 'S1130000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFEC\n' >sum.s19
r sum.s19 --start=0
expect_run "an S-record with a bad checksum" 2 "sum.s19:1: S-record checksum does not match"
head -c 16 /dev/zero >sixteen.bin
r sixteen.bin --load=0xFFF8 --start=0xFFF8
expect_run "an image that does not fit" 2 'sixteen.bin: 16 bytes at $FFF8 do not fit below $10000'
r sixteen.bin --start=0
expect_run "a raw binary without --load" 2 "a raw binary needs --load=ADDR"
r --rom=board.rom@0xF000 --rom=code.rom@0xF800 tiny.asm
expect_run "--rom overlapping another ROM" 2 "it overlaps another ROM or a device"
r --rom=code.rom@0x0100 tiny.asm --start=0x100
expect_run "--rom over the program's bytes" 2 'the program has bytes at $0100 inside it'
r --rom=code.rom@0xFFFC tiny.asm
expect_run "--rom past \$FFFF" 2 'pass $FFFF'
r nosuch.s19
expect_run "a missing file" 2 "nosuch.s19: No such file or directory"
printf ' ORG $1000\n NOP\n FCB 1\n' >undef.asm
r undef.asm --start=0x1000
expect_run "an undefined opcode" 4 'undefined opcode at $1001: $01'
printf ' ORG $1000\n NOP\n FCB $A6,$90\n' >postbyte.asm
r postbyte.asm --start=0x1000
expect_run "an undefined indexed postbyte" 4 'undefined indexed postbyte at $1001: $A6 $90'
printf ' ORG $1000\nLOOP NOP\n BRA LOOP\n' >forever.asm
r forever.asm --start=LOOP --max-cycles=100000
expect_run "a run that never ends: the cycle limit" 3 "cycle limit reached"
[[ "$err" == *"cycles 100000,"* || "$err" == *"cycles 100001,"* || "$err" == *"cycles 100002,"* ]] &&
  pass "the limit stops within an instruction" || fail "cycles past the limit: $err"
printf ' ORG $1000\n LDA #300\n BRA *\n' >bad.asm
r bad.asm
expect_run "a source with errors is not run" 2 "bad.asm: Total errors=1"
"$asm" -q bad.asm --no-listing --no-object 2>asm.err
[ "$(head -n 2 asm.err)" = "$(head -n 2 err.txt)" ] && pass "its diagnostics as orvex-asm prints them" ||
  fail "diagnostics differ: $(cat err.txt)"
[ -z "$out" ] && pass "nothing run" || fail "bad.asm printed $out"
r tiny.asm
expect_run "no start address" 2 "no start address"
r mul16.asm
expect_run "no start address: END START needs -x" 2 "or -x so that END START gives it"
r --bogus tiny.asm
expect_run "an unknown option" 2 "Try 'orvex-run --help'."
r tiny.asm --start=0x100 --set='Q=1'
expect_run "--set of no register" 2 "--set: 'Q' is no register"
r strout.asm --start=NOWHERE
expect_run "--start of an unknown name" 2 "is neither a number nor a name"
r tiny.asm --start=0x100 --max-cycles=lots
expect_run "--max-cycles not a number" 2
r mul16.asm --call=MUL16 --start=MAIN
expect_run "--call with --start" 2 "--call and --start exclude each other"
r strout.s19 --load=0x1000
expect_run "--load for a named S-record file" 2 "--load is for a raw binary"
# ---- the edges: each a refusal or an end in the program's own words.
# A row: name | exit status | text in standard error | the arguments (as
# the shell reads them).
printf ' ORG $1000\nSTART LDA #1\n BRA *\nBUF FCB 0,0\n' >prog.asm
mkdir -p folder
head -c 300 /dev/urandom | tr '\n' '\001' >noise
printf ':0410000086023FFE28\n:00000001FF\n' >badsum.hex
cp badsum.hex badsum
head -c 70000 /dev/zero >big.rom
while IFS='|' read -r name want text args; do
  [ -z "$name" ] && continue
  eval "r $args"
  expect_run "$name" "$want" "$text"
done <<'ROWS'
a device as FILE|2|/dev/zero: not a regular file|/dev/zero
a device as a raw binary|2|/dev/zero: not a regular file|--format=bin --load=0 /dev/zero
a device as a ROM|2|/dev/zero: not a regular file|--rom=/dev/zero@0xF000
a device as symbols|2|/dev/zero: not a regular file|--symbols=/dev/zero prog.asm --start=0x1000
a ROM larger than 64 KiB|2|big.rom: larger than 64 KiB can hold|--rom=big.rom@0 prog.asm --start=0x1000
a pipe read only as far as 64 KiB|2|larger than 64 KiB can hold|--rom=<(head -c 70000 /dev/zero)@0 prog.asm --start=0x1000
a trace to a full device|2|/dev/full: write error: No space left on device|prog.asm --start=0x1000 --trace-file=/dev/full
the trace over the source|2|--trace-file ./prog.asm would replace the input prog.asm|prog.asm --start=0x1000 --trace-file=./prog.asm
a negative cycle limit|2|--max-cycles: '-5' is not a number of cycles|prog.asm --start=0x1000 --max-cycles=-5
a cycle limit that wraps|2|is not a number of cycles|prog.asm --start=0x1000 --max-cycles=-18446744073709551615
a cycle limit past 64 bits|2|is not a number of cycles|prog.asm --start=0x1000 --max-cycles=99999999999999999999999
a cycle limit of letters|2|--max-cycles: 'abc' is not a number of cycles|prog.asm --start=0x1000 --max-cycles=abc
NAME+n past 16 bits|2|--set: value 'BUF+70000' does not fit in 16 bits|prog.asm --start=0x1000 --set='X=BUF+70000'
NAME-n below zero|2|does not fit in 16 bits|prog.asm --start=0x1000 --set='X=BUF-$2000'
a dump past $FFFF|2|--dump $FFF8:16: passes $FFFF|prog.asm --start=0x1000 --dump='$FFF8:16'
an ACIA at $FFFF|2|--acia 0xFFFF: ADDR+1 passes $FFFF|prog.asm --start=0x1000 --acia=0xFFFF
an ACIA over the program|2|--acia 0x1001: the program has bytes at $1001|prog.asm --start=0x1000 --acia=0x1001
a flag of 2|2|--expect: flag value '2': a flag is 0 or 1|prog.asm --start=0x1000 --expect=Z=2
an empty value, the next option after it|2|empty value for --acia|prog.asm --acia= --start=0x1000
an empty --start|2|empty value for --start|prog.asm --start=
a value that is the next option|2|--until needs a value|prog.asm --until --start=0x1000
an empty --expect|2|empty value for --expect|prog.asm --start=0x1000 --expect=
a folder as FILE|2|folder: is a directory|folder
a folder as a raw binary|2|folder: is a directory|--load=0 folder
a folder as a ROM|2|folder: is a directory|--rom=folder@0xF000
an Intel HEX checksum|2|badsum.hex:1: Intel HEX checksum does not match|badsum.hex
the same without an extension|2|badsum:1: Intel HEX checksum does not match|badsum
random bytes with no extension|2|noise: not a text file|noise
--call where nothing was loaded|2|--call $FFF0: nothing was loaded at $FFF0|prog.asm --call='$FFF0'
--set=PC as the start|0|branch to itself at $1002|prog.asm --set='PC=$1000'
--set=PC and --start|2|--set=PC=$1000 and --start both give the start|prog.asm --set='PC=$1000' --start=0x1000
two --acia|2|--acia given twice, as '0xE000' and '0xE002'|prog.asm --start=0x1000 --acia=0xE000 --acia=0xE002
two FILEs|2|one FILE only, not 'prog.asm' and 'tiny.asm'|prog.asm tiny.asm
an unknown option|2|unknown option '--bogus'|--bogus prog.asm
a flag given a value|2|--trace takes no value|prog.asm --trace=yes
short switches together|0||-qx prog.asm --start=0x1000
short switches with an unknown one|2|unknown option '-qz'|-qz prog.asm --start=0x1000
ROWS
[ "$(cat prog.asm)" = "$(printf ' ORG $1000\nSTART LDA #1\n BRA *\nBUF FCB 0,0')" ] &&
  pass "the source is intact after the refused trace" || fail "prog.asm changed"
# A dump to a full standard output (r sends standard output to out.txt).
timeout 20 "$orvex_run" prog.asm --start=0x1000 --dump=0x1000:4 </dev/null >/dev/full 2>err.txt
status=$? err=$(cat err.txt)
expect_run "a dump to a full device" 2 "standard output: write error: No space left on device"

# ---- the program polls the ACIA after its input ended: the run ends, with
# everything the program printed and the summary
cat >poll.asm <<'EOF'
ACIA     EQU  $E000
         ORG  $0400
START    LDA  #3
         STA  ACIA
WAIT     LDA  ACIA
         LSRA
         BCC  WAIT
         LDA  ACIA+1
         STA  ACIA+1
         BRA  WAIT
         END  START
EOF
printf abc | timeout 20 "$orvex_run" -x --acia=0xE000 poll.asm >out.txt 2>err.txt
status=$? out=$(cat out.txt) err=$(cat err.txt)
expect_run "input ended while the program polls" 0 \
  'input ended while the program waits for it (polling the ACIA at $E000), at $0408'
[ "$out" = abc ] && pass "its output is written" || fail "poll output: '$out'"
[[ "$err" == *"PC=0408"* ]] && pass "its summary is written" || fail "poll summary: $err"

# ---- a program that falls off its end stops there, not 25 M cycles later
printf ' ORG $1000\nSTART LDA #1\n STA $2000\n' >falls.asm
r falls.asm --start=START
expect_run "PC reaching memory nothing loaded" 5 \
  'PC reached $1005 (START+5), where nothing was loaded, after the instruction at $1002 (START+2)'
[[ "$err" == *"instructions 2"* ]] && pass "the runaway stops at once" || fail "runaway: $err"
r falls.asm --start=START --run-anywhere --max-cycles=1000
expect_run "--run-anywhere runs on through zeros" 3 "cycle limit reached"
r falls.asm --start=START --set='MEM[$1005]=$20,MEM[$1006]=$FE'
expect_run "--set's memory counts as loaded" 0 'branch to itself at $1005'

# ---- what the summary prints, given back: CC as letters, flags in --set
r prog.asm --start=0x1000 --expect='CC=-F-I----,A=1'
expect_run "--expect=CC as the summary's letters" 0
r prog.asm --start=0x1000 --expect='CC=-F-I-Z--'
expect_run "a differing CC, in letters" 1 "expected CC=-F-I-Z--, found -F-I----"
r prog.asm --start=0x1000 --set='C=1,H=1' --expect='C=1,H=1,CC=$71'
expect_run "--set takes flags" 0

# ---- FILE - is standard input; a ROM alone starts at its reset vector
"$asm" -q prog.asm -o prog.s19 --no-listing
input=prog.s19 r - --start=0x1000 --expect=A=1
expect_run "- reads an object file from standard input" 0 'branch to itself at $1002'
r --rom=board.rom@0xF000 --expect='A=$42'
expect_run "a ROM alone" 0 "writes to ROM ignored 1"

# ---- CMOC's test machine: a port at $FF00, S at $FE00, SYNC ends, B the status
cat >cmoc.asm <<'EOF'
         ORG  $2000
START    LDX  #TEXT
NEXT     LDA  ,X+
         BEQ  DONE
         STA  $FF00
         BRA  NEXT
DONE     LDA  $FF00        a read gives 0
         STA  ZERO
         PSHS A
         LDB  #7
         SYNC
TEXT     FCC  /ok/
         FCB  13,0
ZERO     FCB  $55
         END  START
EOF
r -x --cmoc cmoc.asm --expect='MEM[ZERO]=0' -q
[ "$status" -eq 7 ] && pass "--cmoc: the exit status from B" || fail "--cmoc status $status: $err"
[ "$(od -An -c out.txt | tr -d ' ')" = 'ok\n' ] &&
  pass "--cmoc: the port prints, CR as a new line" || fail "--cmoc output: $(od -c out.txt)"
r -x --cmoc cmoc.asm
[[ "$err" == *"SYNC"*"S=FDFF"* ]] && pass "--cmoc: S starts at \$FE00, SYNC ends" || fail "--cmoc S: $err"
r -x --port=0xC000 cmoc.asm
[ -z "$out" ] && pass "--port elsewhere: nothing printed from \$FF00" || fail "port at C000 printed $out"

r --help
[ "$status" -eq 0 ] && [[ "$out" == *"usage: orvex-run"* ]] && pass "--help" || fail "--help: $status"

finish run.programs
