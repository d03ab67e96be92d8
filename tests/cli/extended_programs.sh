#!/usr/bin/env bash
# Whole programs in the extended syntax, checked against hand-assembled
# images by an independent reader of S-records (srec_cat, srec_info).
#
#   extended_programs.sh ORVEX_ASM TESTS_DIR
#
# Each TESTS_DIR/data/extended/NAME.asm has its image in NAME.expected.hex:
# "AAAA: BB BB ..." puts the bytes from address AAAA on; a line may start
# past the end of the one before (a gap that holds no bytes), never before
# it; "*" starts a comment.  The image is compared twice, with the gaps and
# the converted object file filled with $00 and with $FF, so that a byte
# missing from the object file, or one too many, cannot match both times.
set -u
# shellcheck source=tests/cli/lib/common.sh
. "$(dirname "$0")/lib/common.sh" || exit 2

take_args "$@"
data=$tests/data/extended

need_tools srec_cat srec_info xxd
setup_work

# hex_image FILE.hex FILL OUT.bin: writes the image, gaps filled with FILL
# (two hex digits), and prints "ORIGIN END" (END exclusive, hexadecimal).
hex_image() {
  awk -v fill="$2" '
    function hexval(s,   v, k) {
      v = 0
      for (k = 1; k <= length(s); k++) v = v * 16 + index("0123456789ABCDEF", toupper(substr(s, k, 1))) - 1
      return v
    }
    { sub(/\*.*/, "") }
    NF == 0 { next }
    {
      if ($1 !~ /^[0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]:$/) {
        printf "%s:%d: bad address field %s\n", FILENAME, FNR, $1 > "/dev/stderr"; bad = 1; exit
      }
      addr = hexval(substr($1, 1, 4))
      if (!started) { origin = addr; next_addr = addr; started = 1 }
      if (addr < next_addr) {
        printf "%s:%d: address %s overlaps the line before\n", FILENAME, FNR, $1 > "/dev/stderr"
        bad = 1; exit
      }
      for (; next_addr < addr; next_addr++) printf "%s", fill > hexout
      for (i = 2; i <= NF; i++) {
        if ($i !~ /^[0-9A-Fa-f][0-9A-Fa-f]$/) {
          printf "%s:%d: bad byte %s\n", FILENAME, FNR, $i > "/dev/stderr"; bad = 1; exit
        }
        printf "%s", $i > hexout
        next_addr++
      }
    }
    END {
      if (bad || !started) exit 1
      printf "%04X %04X\n", origin, next_addr
    }
  ' hexout="$3.txt" "$1" || return 1
  xxd -r -p "$3.txt" "$3"
}

# check_program NAME OPTION...: assembles NAME.asm with the options; it must
# be clean.
check_program() {
  local name=$1
  shift
  cp "$data/$name.asm" "$work/$name.asm"
  if ! "$asm" -q "$@" "$work/$name.asm" >"$work/$name.out" 2>"$work/$name.err"; then
    fail "$name: orvex-asm $* reported errors"
    cat "$work/$name.out" "$work/$name.err" >&2
    return
  fi
  if ! grep -q '^Total errors=0' "$work/$name.lst"; then
    fail "$name: listing does not end with Total errors=0"
    return
  fi
  if ! srec_info "$work/$name.s19" >"$work/$name.info" 2>&1; then
    fail "$name: srec_info refuses the object file"
    cat "$work/$name.info" >&2
    return
  fi
  local fill range origin end ok=1
  for fill in 00 FF; do
    if ! range=$(hex_image "$data/$name.expected.hex" "$fill" "$work/$name.expected.$fill.bin"); then
      fail "$name: cannot read $name.expected.hex"
      return
    fi
    read -r origin end <<<"$range"
    # Bytes outside the hand-assembled range would be cut off by the
    # conversion below: there must be none.
    if ! srec_cat "$work/$name.s19" -exclude "0x$origin" "0x$end" \
         -o "$work/$name.outside.s19" -motorola 2>"$work/$name.cat"; then
      fail "$name: srec_cat cannot read the object file"
      cat "$work/$name.cat" >&2
      return
    fi
    if grep -q '^S[123]' "$work/$name.outside.s19"; then
      fail "$name: object file holds bytes outside $origin-$end"
      return
    fi
    srec_cat "$work/$name.s19" -motorola -fill "0x$fill" "0x$origin" "0x$end" \
      -offset "-0x$origin" -o "$work/$name.$fill.bin" -binary 2>"$work/$name.cat"
    if ! cmp "$work/$name.expected.$fill.bin" "$work/$name.$fill.bin"; then
      fail "$name: image (gaps filled with $fill) differs from the hand assembly"
      diff <(xxd -g1 -o "0x$origin" "$work/$name.expected.$fill.bin") \
           <(xxd -g1 -o "0x$origin" "$work/$name.$fill.bin") >&2
      ok=
    fi
  done
  [ -n "$ok" ] && pass "$name ($*): image $origin-$end matches the hand assembly"
}

check_program print -x
check_program lookup
check_program move6800 --precedence

# print.asm ends with END START: S9, count 03, address C000, checksum
# FF - (03 + C0 + 00) = 3C.
if [ -f "$work/print.s19" ] && [ "$(tail -n 1 "$work/print.s19")" = $'S903C0003C\r' ]; then
  pass "print: the end record carries START"
else
  fail "print: end record $(tail -n 1 "$work/print.s19" 2>/dev/null | tr -d '\r'), expected S903C0003C"
fi
if srec_info "$work/print.s19" 2>/dev/null | grep -qi 'start.*0*C000'; then
  pass "print: srec_info reads the start address C000"
else
  fail "print: srec_info does not see the start address C000"
  srec_info "$work/print.s19" >&2
fi
# move6800.asm ends with a bare END: the fixed record.
if [ -f "$work/move6800.s19" ] && [ "$(tail -n 1 "$work/move6800.s19")" = $'S9030000FC\r' ]; then
  pass "move6800: a bare END keeps the fixed end record"
else
  fail "move6800: end record is not S9030000FC"
fi

# lookup.asm switches precedence on itself: without it the same source
# gives other values (RECSIZE 12), so the line before OPT must stay default
# and the switch must reach pass 1 and pass 2.
sed '/OPT/d' "$data/lookup.asm" >"$work/lookup_ltr.asm"
"$asm" -q -x "$work/lookup_ltr.asm" >/dev/null 2>&1
if [ -f "$work/lookup_ltr.s19" ] && ! cmp -s "$work/lookup_ltr.s19" "$work/lookup.s19"; then
  pass "lookup: left to right gives another image"
else
  fail "lookup: the OPT line made no difference"
fi

# A FILL of thousands of bytes goes whole into the object file: $AA from
# $1000 to $1BB7, then the NOP at $1BB8.
printf ' ORG $1000\n FILL $AA,3000\n NOP\n END\n' >"$work/bigfill.asm"
{ head -c 3000 /dev/zero | tr '\0' '\252'; printf '\022'; } >"$work/bigfill.expected.bin"
if "$asm" -q -x "$work/bigfill.asm" >/dev/null 2>&1 &&
   srec_info "$work/bigfill.s19" >"$work/bigfill.info" 2>&1 &&
   srec_cat "$work/bigfill.s19" -motorola -fill 0x00 0x1000 0x1BB9 -offset -0x1000 \
     -o "$work/bigfill.bin" -binary 2>/dev/null &&
   cmp -s "$work/bigfill.expected.bin" "$work/bigfill.bin" &&
   grep -q 'Data: *1000 - 1BB8' "$work/bigfill.info"; then
  pass "bigfill: 3000 bytes of FILL and the NOP after them, nothing else"
else
  fail "bigfill: the object file is not 3000 x AA and 12 at 1000-1BB8"
  cat "$work/bigfill.info" >&2
fi

finish
