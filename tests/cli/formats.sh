#!/usr/bin/env bash
# The object formats of orvex-asm against an independent reader, the
# srecord package:
#
#   formats.sh ORVEX_ASM TESTS_DIR
#
# 1. For every test program (the S-record layout cases, the demo, the
#    examples and a few made here), srec_cat turns our S-records into a
#    binary image (with the same fill) and into Intel HEX (32-byte records,
#    16-bit addresses, CR LF); our -f bin and -f ihex files must equal them
#    byte for byte.
# 2. srec_info reads every .hex we write without a warning, and srec_cat
#    reads it back into the same image; a .hex with a spoiled checksum must
#    be refused.
# 3. -f decb files equal images written by hand (TESTS_DIR/data/decb_*).
set -u
# shellcheck source=tests/cli/lib/common.sh
. "$(dirname "$0")/lib/common.sh" || exit 2

take_args "$@"
examples=$(cd "$tests/.." && pwd)/examples

need_tools srec_cat srec_info xxd
setup_work

# Programs made here: a big sparse image, a record that straddles a gap of
# one byte, and contiguous bytes from several lines across record bounds.
printf ' ORG $0000\n FCB 1\n ORG $FFFF\n FCB 2\n' >"$work/sparse.asm"
printf ' ORG $1000\n FCB 1,2,3\n RMB 1\n FCB 4,5\n ORG $0FFE\n FCB 6,7\n' >"$work/onegap.asm"
{
  echo ' ORG $C000'
  for i in $(seq 1 30); do echo " FCB $i,$((i + 1)),$((i + 2))"; done
  echo ' FCC /ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijkl/'
} >"$work/runs.asm"

sources=("$tests"/data/srec_*.asm "$tests/data/demo.asm" "$examples"/*.asm "$tests"/data/decb_*.asm)
for src in "${sources[@]}"; do
  [ -f "$src" ] || continue
  cp "$src" "$work/"
done

for src in "$work"/*.asm; do
  name=$(basename "$src" .asm)
  if ! "$asm" -q --no-listing "$src" >"$work/$name.out" 2>&1; then
    fail "$name: orvex-asm reported errors"
    cat "$work/$name.out" >&2
    continue
  fi
  s19=$work/$name.s19
  # -f srec is the default, byte for byte.
  "$asm" -q --no-listing -f srec -o "$work/$name.f.s19" "$src" &&
    cmp -s "$s19" "$work/$name.f.s19" && pass "$name: -f srec as the default" ||
    fail "$name: -f srec differs from the default"

  # The lowest address, from srec_info; none for an empty program.
  low=$(srec_info "$s19" 2>/dev/null | awk '/^Data:/ && $2 ~ /^[0-9A-F]+$/ { print $2; exit }')

  # --- binary, with the default fill and two others
  for fill in "" 00 A5; do
    opt=(); [ -n "$fill" ] && opt=(--fill "0x$fill")
    f=${fill:-FF}
    "$asm" -q --no-listing -f bin "${opt[@]}" -o "$work/$name.$f.bin" "$src"
    if [ -z "$low" ]; then
      srec_cat "$s19" -o "$work/$name.$f.ref.bin" -binary 2>"$work/$name.err" && ref_ok=true || ref_ok=false
    else
      srec_cat '(' "$s19" -fill "0x$f" -over "$s19" ')' -offset "-0x$low" \
        -o "$work/$name.$f.ref.bin" -binary 2>"$work/$name.err" && ref_ok=true || ref_ok=false
    fi
    if ! $ref_ok; then
      fail "$name: srec_cat cannot make a binary"; cat "$work/$name.err" >&2
    elif cmp "$work/$name.$f.ref.bin" "$work/$name.$f.bin" >"$work/$name.cmp" 2>&1; then
      pass "$name: -f bin (fill $f) equals srec_cat's image"
    else
      fail "$name: -f bin (fill $f) differs from srec_cat's image"; cat "$work/$name.cmp" >&2
    fi
  done

  # --- Intel HEX
  "$asm" -q --no-listing -f ihex "$src"
  hex=$work/$name.hex
  if srec_cat "$s19" -o "$work/$name.ref.hex" -intel -address-length=2 -obs 32 -crlf \
       2>"$work/$name.err" && cmp -s "$work/$name.ref.hex" "$hex"; then
    pass "$name: -f ihex equals srec_cat's Intel HEX"
  else
    fail "$name: -f ihex differs from srec_cat's Intel HEX"
    cat "$work/$name.err" >&2
    diff "$work/$name.ref.hex" "$hex" | cat -A >&2
  fi
  if [ -n "$low" ]; then
    # Without complaint: not even a warning on standard error.
    if srec_info "$hex" -intel 2>"$work/$name.info" >/dev/null && [ ! -s "$work/$name.info" ] &&
       srec_cat '(' "$hex" -intel -fill 0xFF -over "$hex" -intel ')' -offset "-0x$low" \
         -o "$work/$name.back.bin" -binary 2>>"$work/$name.info" && [ ! -s "$work/$name.info" ] &&
       cmp -s "$work/$name.back.bin" "$work/$name.FF.bin"; then
      pass "$name: srec_info reads the .hex without a warning and srec_cat reads back the image"
    else
      fail "$name: srec tools do not read the .hex back into the image"; cat "$work/$name.info" >&2
    fi
  else
    # Nothing but the end-of-file record.
    if [ "$(cat "$hex")" = $':00000001FF\r' ]; then
      pass "$name: empty program, end-of-file record only"
    else
      fail "$name: empty program's .hex is not the end-of-file record alone"; cat -A "$hex" >&2
    fi
  fi
done

# The big sparse image: 65,536 bytes, and the summary line says so.
out=$("$asm" --no-listing -f bin "$work/sparse.asm")
size=$(stat -c %s "$work/sparse.bin")
if [ "$size" -eq 65536 ] && [[ $out == *"65536 bytes, \$0000-\$FFFF"* ]]; then
  pass "sparse: 65536-byte image, its size in the summary line"
else
  fail "sparse: size $size, summary '$out'"
fi

# The acceptance above means something only if a broken file is refused.
if [ -f "$work/srec_gap.hex" ]; then
  sed '1s/..\r$/00\r/' "$work/srec_gap.hex" >"$work/spoiled.hex"
  if srec_info "$work/spoiled.hex" -intel >/dev/null 2>&1; then
    fail "srec_info accepts an Intel HEX record with a wrong checksum"
  else
    pass "srec_info refuses an Intel HEX record with a wrong checksum"
  fi
else
  fail "srec_gap.hex was not written; no negative check"
fi

# --- 3. DECB against hand-written images
decb=("$tests"/data/decb_*.asm)
[ ${#decb[@]} -ge 2 ] || fail "fewer than two decb_*.asm cases in $tests/data"
for src in "${decb[@]}"; do
  name=$(basename "$src" .asm)
  sed 's/\*.*//' "$tests/data/$name.decb.txt" | xxd -r -p >"$work/$name.expected"
  "$asm" -q --no-listing -f decb -o "$work/$name.decb" "$work/$name.asm"
  if cmp -s "$work/$name.expected" "$work/$name.decb"; then
    pass "$name: -f decb as written by hand"
  else
    fail "$name: -f decb differs from the hand-written image"
    diff <(xxd -g1 "$work/$name.expected") <(xxd -g1 "$work/$name.decb") >&2
  fi
done

finish
