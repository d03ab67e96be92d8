#!/usr/bin/env bash
# Proves that a real S-record consumer (srec_cat / srec_info of the srecord
# package) reads what orvex-asm writes.
#
#   srecord_consumer.sh ORVEX_ASM TESTS_DIR
#
# 1. Every examples/NAME.asm has a hand-assembled image in
#    TESTS_DIR/data/examples/NAME.expected.hex.  The example is assembled,
#    its .s19 turned into a binary by srec_cat, and the binary compared with
#    the image built from the .hex file.  The .s19 may hold no byte outside
#    the image's address range.
# 2. Every TESTS_DIR/data/srec_NAME.asm is assembled and its .s19 compared
#    with the hand-written srec_NAME.s19 (record splits, wrap at $FFFF, gaps,
#    an empty source).
# 3. srec_info must accept every .s19 written here; a copy with one checksum
#    spoiled must be refused, so that the acceptance means something.
#
# The .hex format: "AAAA: BB BB ..." places the bytes from address AAAA on;
# each line must begin where the one before it ended; "*" starts a comment.
set -u
# shellcheck source=tests/cli/lib/common.sh
. "$(dirname "$0")/lib/common.sh" || exit 2

take_args "$@"
examples=$(cd "$tests/.." && pwd)/examples

need_tools srec_cat srec_info xxd
setup_work

# hex_image FILE.hex OUT.bin: writes the image and prints "ORIGIN END"
# (END exclusive, both hexadecimal).  Fails on a malformed line or a line
# that does not continue where the previous one ended.
hex_image() {
  awk '
    { sub(/\*.*/, "") }
    NF == 0 { next }
    {
      if ($1 !~ /^[0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]:$/) {
        printf "%s:%d: bad address field %s\n", FILENAME, FNR, $1 > "/dev/stderr"; bad = 1; exit
      }
      addr = hexval(substr($1, 1, 4))
      if (started && addr != next_addr) {
        printf "%s:%d: address %s, expected %04X\n", FILENAME, FNR, $1, next_addr > "/dev/stderr"
        bad = 1; exit
      }
      if (!started) { origin = addr; started = 1 }
      for (i = 2; i <= NF; i++) {
        if ($i !~ /^[0-9A-Fa-f][0-9A-Fa-f]$/) {
          printf "%s:%d: bad byte %s\n", FILENAME, FNR, $i > "/dev/stderr"; bad = 1; exit
        }
        printf "%s", $i > hexout
      }
      next_addr = addr + NF - 1
    }
    END {
      if (bad || !started) exit 1
      printf "%04X %04X\n", origin, next_addr
    }
    function hexval(s,   v, k) {
      v = 0
      for (k = 1; k <= length(s); k++) v = v * 16 + index("0123456789ABCDEF", toupper(substr(s, k, 1))) - 1
      return v
    }
  ' hexout="$2.txt" "$1" || return 1
  xxd -r -p "$2.txt" "$2"
}

# --- 1. the example programs against their hand-assembled images ----------
shopt -s nullglob
sources=("$examples"/*.asm)
if [ ${#sources[@]} -eq 0 ]; then
  fail "no example programs in $examples"
fi
for src in "${sources[@]}"; do
  name=$(basename "$src" .asm)
  expected=$tests/data/examples/$name.expected.hex
  if [ ! -f "$expected" ]; then
    fail "$name: no hand-assembled image $expected"
    continue
  fi
  cp "$src" "$work/$name.asm"
  if ! "$asm" -q "$work/$name.asm" >"$work/$name.out" 2>&1; then
    fail "$name: orvex-asm reported errors"
    cat "$work/$name.out" >&2
    continue
  fi
  if ! grep -q '^Total errors=0' "$work/$name.lst"; then
    fail "$name: listing does not end with Total errors=0"
    continue
  fi
  if ! range=$(hex_image "$expected" "$work/$name.expected.bin"); then
    fail "$name: cannot read $expected"
    continue
  fi
  read -r origin end <<<"$range"
  # Nothing may lie outside the hand-assembled range.
  if ! srec_cat "$work/$name.s19" -exclude "0x$origin" "0x$end" \
       -o "$work/$name.outside.s19" -motorola 2>"$work/$name.err"; then
    fail "$name: srec_cat cannot read the object file"
    cat "$work/$name.err" >&2
    continue
  fi
  if grep -q '^S[123]' "$work/$name.outside.s19"; then
    fail "$name: object file holds bytes outside $origin-$end"
    grep '^S[123]' "$work/$name.outside.s19" >&2
    continue
  fi
  # Converted twice, with holes filled by $00 and by $FF: a byte missing
  # from the object file cannot match the hand assembly both times.
  same=1
  for fill in 00 FF; do
    if ! srec_cat "$work/$name.s19" -fill "0x$fill" "0x$origin" "0x$end" -offset "-0x$origin" \
         -o "$work/$name.$fill.bin" -binary 2>"$work/$name.err"; then
      fail "$name: srec_cat cannot convert the object file"
      cat "$work/$name.err" >&2
      same=
      break
    fi
    if ! cmp "$work/$name.expected.bin" "$work/$name.$fill.bin" >"$work/$name.cmp" 2>&1; then
      fail "$name: image (holes filled with $fill) differs from the hand assembly"
      cat "$work/$name.cmp" >&2
      diff <(xxd -g1 -o "0x$origin" "$work/$name.expected.bin") \
           <(xxd -g1 -o "0x$origin" "$work/$name.$fill.bin") >&2
      same=
      break
    fi
  done
  [ -n "$same" ] && pass "$name: image $origin-$end matches the hand assembly"
done

# --- 2. S-record layout cases against hand-written object files -----------
cases=("$tests"/data/srec_*.asm)
if [ ${#cases[@]} -eq 0 ]; then
  fail "no srec_*.asm cases in $tests/data"
fi
for src in "${cases[@]}"; do
  name=$(basename "$src" .asm)
  golden=${src%.asm}.s19
  cp "$src" "$work/$name.asm"
  if ! "$asm" -q --no-listing "$work/$name.asm" >"$work/$name.out" 2>&1; then
    fail "$name: orvex-asm reported errors"
    cat "$work/$name.out" >&2
    continue
  fi
  if cmp -s "$golden" "$work/$name.s19"; then
    pass "$name: object file as written by hand"
  else
    fail "$name: object file differs from $golden"
    diff "$golden" "$work/$name.s19" | cat -A >&2
  fi
done

# --- 3. srec_info accepts every object file written above -----------------
written=("$work"/*.s19)
for s19 in "${written[@]}"; do
  case $s19 in *.outside.s19) continue ;; esac
  if srec_info "$s19" >"$s19.info" 2>&1; then
    pass "srec_info accepts $(basename "$s19")"
  else
    fail "srec_info refuses $(basename "$s19")"
    cat "$s19.info" >&2
  fi
done

# The same check on a spoiled copy must fail: add 1 to the last checksum
# byte of the first data record.
spoiled=$work/spoiled.bad
if [ -f "$work/srec_gap.s19" ]; then
  awk 'BEGIN { ORS = "\n" }
       !done && /^S1/ {
         sub(/\r$/, "")
         last = substr($0, length($0) - 1)
         v = (index("0123456789ABCDEF", substr(last, 1, 1)) - 1) * 16 + index("0123456789ABCDEF", substr(last, 2, 1)) - 1
         $0 = substr($0, 1, length($0) - 2) sprintf("%02X", (v + 1) % 256) "\r"
         done = 1
       }
       { print }' "$work/srec_gap.s19" >"$spoiled"
  if srec_info -motorola "$spoiled" >/dev/null 2>&1; then
    fail "srec_info accepts a record with a wrong checksum; the checks above prove nothing"
  else
    pass "srec_info refuses a record with a wrong checksum"
  fi
else
  fail "srec_gap.s19 was not written; no negative check of srec_info"
fi

finish
