#!/usr/bin/env bash
# Faults around orvex-asm: outputs that cannot be written, sources that
# cannot be read (or read twice), binary input, and outputs that would
# replace the source.  An abandoned run must exit 2 with a message naming
# the file and leave no output behind; a source, whatever its bytes, must
# give exit 0 or 1 and well-formed outputs.
#   faults.sh ORVEX_ASM TESTS_DIR
set -uo pipefail
# shellcheck source=tests/cli/lib/common.sh
. "$(dirname "$0")/lib/common.sh" || exit 2
take_args "$@"
asm=$(cd "$(dirname "$asm")" && pwd)/$(basename "$asm")
[ -x "$asm" ] || { echo "no assembler at $1" >&2; exit 1; }
setup_work

# run DIR ARGS...: runs orvex-asm in DIR; leaves the status in $status and
# standard error in $work/err.
run() {
    local dir=$1
    shift
    (cd "$dir" && timeout 60 "$asm" -q "$@") >"$work/out" 2>"$work/err"
    status=$?
}

expect_abandoned() {  # WHAT NAME: exit 2 and a message that names NAME
    [ "$status" -eq 2 ] || fail "$1: exit $status, expected 2"
    grep -qF -- "$2" "$work/err" || fail "$1: message does not name $2: $(cat "$work/err")"
}

expect_absent() {  # WHAT FILE...
    local what=$1
    shift
    for f in "$@"; do [ ! -e "$f" ] || fail "$what: $f left behind"; done
}

# Every line ends with CR LF, every S1 record has the right count and
# checksum, and the file ends with the S9 record.
check_srecords() {
    LC_ALL=C awk -v what="$1" '
        function hex(s,   v, i) {
            v = 0
            for (i = 1; i <= length(s); i++) v = v * 16 + index("0123456789ABCDEF", substr(s, i, 1)) - 1
            return v
        }
        { last = $0 }
        !/\r$/ { print what ": record without CR LF: " $0; bad = 1; next }
        { sub(/\r$/, "") }
        /^S9030000FC$/ { next }
        !/^S1([0-9A-F][0-9A-F])+$/ { print what ": malformed record: " $0; bad = 1; next }
        {
            count = hex(substr($0, 3, 2))
            if (count * 2 + 4 != length($0)) { print what ": wrong count: " $0; bad = 1; next }
            sum = 0
            for (i = 3; i < length($0); i += 2) sum += hex(substr($0, i, 2))
            if (sum % 256 != 255) { print what ": wrong checksum: " $0; bad = 1 }
        }
        END {
            if (last != "S9030000FC\r") { print what ": no S9 record at the end"; bad = 1 }
            exit bad
        }' "$2" >&2 || fail "$1: malformed S-records"
}

# Every line ends with CR LF and the last one is the error total, which
# agrees with the exit status.
check_listing() {
    local what=$1 file=$2
    LC_ALL=C awk '!/\r$/ { bad = 1 } END { exit bad }' "$file" || fail "$what: listing line without CR LF"
    local total
    total=$(tail -n 1 "$file" | tr -d '\r')
    case "$total" in
    "Total errors=0") [ "$status" -eq 0 ] || fail "$what: no errors listed but exit $status" ;;
    Total\ errors=[1-9]*) [ "$status" -eq 1 ] || fail "$what: errors listed but exit $status" ;;
    *) fail "$what: listing does not end with the error total: $total" ;;
    esac
}

src="$work/src"
mkdir "$src"
printf '* faults\n ORG $100\nSTART LDA #1\n BRA START\nTAB FCB 1,2,3\n' >"$src/a.asm"
cp "$src/a.asm" "$work/a.orig"

# ---- a full disk, as the listing and as the object file: the other output
# (made first or last) is removed, also one left by an earlier good run, and
# the device itself is left alone.
for opt in -l -o; do
    run "$src" a.asm
    [ "$status" -eq 0 ] || fail "good run: exit $status"
    other="$src/a.s19"
    [ "$opt" = -o ] && other="$src/a.lst"
    run "$src" "$opt" /dev/full a.asm
    expect_abandoned "$opt /dev/full" /dev/full
    grep -q 'No space left' "$work/err" || fail "$opt /dev/full: reason missing: $(cat "$work/err")"
    expect_absent "$opt /dev/full" "$other"
    [ -c /dev/full ] || { fail "$opt /dev/full: the device was removed"; break; }
    rm -f "$src/a.lst" "$src/a.s19"
done

# ---- the other object formats are written at the end of the run: a full
# disk then still abandons it and removes the listing.
for format in bin ihex decb; do
    run "$src" -f "$format" -o /dev/full a.asm
    expect_abandoned "-f $format -o /dev/full" /dev/full
    expect_absent "-f $format -o /dev/full" "$src/a.lst"
    [ -c /dev/full ] || { fail "-f $format /dev/full: the device was removed"; break; }
done

# ---- an output in a folder that does not exist: the other output is not
# left half written.
for opt in -l -o; do
    run "$src" "$opt" "$work/no/such/folder/out" a.asm
    expect_abandoned "$opt into a missing folder" "$work/no/such/folder/out"
    expect_absent "$opt into a missing folder" "$src/a.lst" "$src/a.s19"
done

# ---- a folder the user may not write to.  Root ignores permission bits, so
# the run is made as nobody through setpriv when the build is reachable.
if command -v setpriv >/dev/null && [ "$(id -u)" -eq 0 ] &&
    setpriv --reuid=nobody --regid=nogroup --clear-groups test -x "$asm" 2>/dev/null; then
    ro="$work/readonly"
    mkdir "$ro"
    cp "$src/a.asm" "$ro/a.asm"
    chmod 755 "$work" "$ro"
    chmod 644 "$ro/a.asm"
    (cd "$ro" && setpriv --reuid=nobody --regid=nogroup --clear-groups "$asm" -q a.asm) \
        >"$work/out" 2>"$work/err"
    status=$?
    expect_abandoned "unwritable folder" "a.lst"
    grep -q 'Permission denied' "$work/err" || fail "unwritable folder: reason missing"
    expect_absent "unwritable folder" "$ro/a.lst" "$ro/a.s19"
else
    echo "note: unwritable-folder run as nobody skipped (no setpriv, not root, or build unreachable)"
fi

# ---- sources that cannot be read: no output is made.
run "$src" missing.asm
expect_abandoned "missing source" missing.asm
expect_absent "missing source" "$src/missing.lst" "$src/missing.s19"

mkdir "$src/folder.asm"
run "$src" folder.asm
expect_abandoned "source is a folder" folder.asm
expect_absent "source is a folder" "$src/folder.lst" "$src/folder.s19"

# A FIFO cannot be read a second time: refused at once.  (A regular source
# deleted between the passes stays readable through the open descriptor, so
# only a source that cannot rewind can go missing for pass 2.)
mkfifo "$src/pipe.asm"
(printf ' NOP\n' >"$src/pipe.asm") 2>/dev/null &
writer=$!
run "$src" pipe.asm
kill "$writer" 2>/dev/null
wait "$writer" 2>/dev/null
expect_abandoned "FIFO source" pipe.asm
grep -q 'read twice' "$work/err" || fail "FIFO source: unclear message: $(cat "$work/err")"
expect_absent "FIFO source" "$src/pipe.lst" "$src/pipe.s19"

# A FIFO without a writer, a device without an end, and such names in an
# INCLUDE: refused at once with a message that says what they are, never a
# hang (the timeout of 10 seconds would give exit 124).
quick() {  # DIR ARGS...: as run, with a short timeout
    local dir=$1
    shift
    (cd "$dir" && timeout 10 "$asm" -q "$@") >"$work/out" 2>"$work/err"
    status=$?
}
mkfifo "$src/lonely.asm"
quick "$src" lonely.asm
expect_abandoned "FIFO source without a writer" lonely.asm
grep -q 'read twice' "$work/err" || fail "FIFO without a writer: unclear message: $(cat "$work/err")"
expect_absent "FIFO source without a writer" "$src/lonely.lst" "$src/lonely.s19"
quick "$src" -l zero.lst -o zero.s19 /dev/zero
expect_abandoned "/dev/zero as the source" /dev/zero
grep -q 'not a regular file' "$work/err" || fail "/dev/zero: unclear message: $(cat "$work/err")"
expect_absent "/dev/zero as the source" "$src/zero.lst" "$src/zero.s19"
[ -c /dev/zero ] || fail "/dev/zero: the device was removed"
# in an INCLUDE: an error on that line, and the run goes on to the next
for inc in '"/dev/zero"|/dev/zero: not a regular file: a device cannot be assembled' 'lonely.asm|lonely.asm: not a regular file: a pipe cannot be read twice' \
    '"/tmp"|/tmp: Is a directory' 'none.inc|none.inc: no such file'; do
    name=${inc%%|*}
    printf ' INCLUDE %s\n NOP\n' "$name" >"$src/inc.asm"
    quick "$src" -x inc.asm
    [ "$status" -eq 1 ] || fail "INCLUDE $name: exit $status, expected 1: $(cat "$work/err")"
    grep -qxF "inc.asm:1:10: error: Cannot include file: ${inc#*|}" "$work/err" ||
        fail "INCLUDE $name: unclear message: $(cat "$work/err")"
    grep -q '^S1040000' "$src/inc.s19" || fail "INCLUDE $name: the NOP after it is missing"
done
rm -f "$src/lonely.asm"

# ---- binary and odd input: exit 0 or 1, never a crash, well-formed outputs.
bin="$work/bin"
mkdir "$bin"
LC_ALL=C awk 'BEGIN { srand(6809); for (i = 0; i < 50000; i++) printf "%c", int(rand() * 256) }' \
    >"$bin/random.asm"
printf ' NOP\0 LDA #1\n\0\0\0\nL\0 EQU 3\n FCC /A\0B/\n' >"$bin/nul.asm"
head -c 4096 /dev/zero >>"$bin/nul.asm"
printf '\xe9T\xff LDA #\x80\n \xc3\xa9 FCB \xfe\n FCC \xff\xfeAB\xff\n\x80\x81\x82\n' >"$bin/high.asm"
{
    printf ' FCC /'
    head -c 100000 /dev/zero | tr '\0' 'A'
    printf '/\nNEXT LDA #1\n'
} >"$bin/longline.asm"
: >"$bin/empty.asm"
for f in random nul high longline empty; do
    run "$bin" "$f.asm"
    case "$status" in
    0 | 1) ;;
    *) fail "$f input: exit $status: $(head -c 300 "$work/err")" ;;
    esac
    [ -f "$bin/$f.lst" ] && check_listing "$f input" "$bin/$f.lst" || fail "$f input: no listing"
    [ -f "$bin/$f.s19" ] && check_srecords "$f input" "$bin/$f.s19" || fail "$f input: no S-records"
done
# The long line is cut, not lost: the line after it is assembled.
grep -Eq '^00002 [0-9A-F]{4} 8601 +NEXT LDA #1' "$bin/longline.lst" || fail "long line: next line not listed"
grep -q '^S9030000FC' "$bin/empty.s19" || fail "empty source: no end record"

# ---- outputs that would replace the source, directly, through a link, or
# each other: refused before anything is written.
ln -s a.asm "$src/link.lst"
# Two spellings of one output that does not exist yet are the same file too.
for args in "-l a.asm" "-o a.asm" "-l link.lst" "-o link.lst" "-l same.out -o same.out" \
    "-l ./same.out -o same.out"; do
    name=${args##* }
    # shellcheck disable=SC2086
    run "$src" $args a.asm
    expect_abandoned "refusal $args" "$name"
    cmp -s "$src/a.asm" "$work/a.orig" || fail "refusal $args: the source changed"
    expect_absent "refusal $args" "$src/a.lst" "$src/a.s19" "$src/same.out"
done

# ---- an output named through a symbolic link, in a run abandoned in pass 2
# (a zero divisor after enough code to have written records): the link is
# kept and the file it reaches is emptied.
{
    for i in $(seq 40); do printf ' FCC /ABCDEFGHIJKLMNOPQRSTUVWXYZ012345/\n'; done
    printf ' LDA #4/0\n'
} >"$src/zero.asm"
for opt in -l -o; do
    printf 'old contents\n' >"$src/target.out"
    ln -sfn target.out "$src/out.link"
    run "$src" "$opt" out.link zero.asm
    expect_abandoned "$opt through a link" "zero.asm:41:"
    [ -L "$src/out.link" ] || fail "$opt through a link: the link was removed"
    [ -f "$src/target.out" ] || fail "$opt through a link: the target was removed"
    [ ! -s "$src/target.out" ] || fail "$opt through a link: the target was not emptied"
    expect_absent "$opt through a link" "$src/zero.lst" "$src/zero.s19"
    rm -f "$src/out.link" "$src/target.out"
done

if [ "$failed" -ne 0 ]; then
    echo "$failed fault check(s) failed" >&2
    exit 1
fi
echo "all fault checks passed"
