#!/usr/bin/env bash
# orvex-ar as a build runs it:
#
#   ar.sh ORVEX_AR TESTS_DIR
#
# Create, add, replace, list and extract libraries of objects, with the
# archive's bytes checked against the format (magic, name, NUL, 32-bit
# length, bytes; a NUL at the end); every bad input refused with the
# file's name and the archive left as it was.
set -u
# shellcheck source=tests/cli/lib/common.sh
. "$2/cli/lib/common.sh" || exit 2

take_args "$@"
need_tools xxd cmp
setup_work
cd "$work" || exit 2

# Two tiny objects: a section "code" with one byte each (RTS, NOP), and a
# third of the same name as the first in another folder (for -r).
obj() { printf 'LWOBJ16\0code\0\0\0\0\0\0\001%b\0' "$1" >"$2"; }
obj '\x39' a.o
obj '\x12' b.o
mkdir sub && obj '\x3D' sub/a.o
printf 'not an object' >junk.o
printf 'LWOBJ16\0code\0\x04\0' >badflag.o

# expect_archive FILE MEMBER...: FILE is exactly LWAR1V, then for each
# MEMBER (a path) its base name, NUL, length, bytes, and a NUL to end.
expect_archive() {
  local file=$1 m n
  shift
  {
    printf 'LWAR1V'
    for m in "$@"; do
      n=$(stat -c %s "$m")
      printf '%s\0' "${m##*/}"
      printf "\\x$(printf %02x $((n >> 24 & 255)))\\x$(printf %02x $((n >> 16 & 255)))"
      printf "\\x$(printf %02x $((n >> 8 & 255)))\\x$(printf %02x $((n & 255)))"
      cat "$m"
    done
    printf '\0'
  } >expected.a
  cmp -s "$file" expected.a
}

run -c lib.a a.o b.o
check "create: exit 0" [ "$status" -eq 0 ]
check "create: the archive's bytes" expect_archive lib.a a.o b.o
run -l lib.a
check "list: names in order" [ "$out" = "$(printf 'a.o\nb.o')" ]

run -r lib.a sub/a.o
check "replace: same name replaced in place" expect_archive lib.a sub/a.o b.o
run -a lib.a a.o
check "add: appended even where the name is there" expect_archive lib.a sub/a.o b.o a.o
run -a new.a b.o
check "add: a missing archive is made" expect_archive new.a b.o

mkdir out && cd out || exit 2
run -x ../lib.a b.o
check "extract one: exit 0" [ "$status" -eq 0 ]
check "extract one: the member's bytes" cmp -s b.o ../b.o
check "extract one: nothing else" [ ! -e a.o ]
run -x ../new.a
check "extract all" cmp -s b.o ../b.o
cd .. || exit 2

# Bad input: each a clear message naming the file, exit 1, no archive changed.
cp lib.a kept.a
while IFS='|' read -r args message; do
  # shellcheck disable=SC2086  # the arguments are words
  run $args
  check "refused: $args (exit 1)" [ "$status" -eq 1 ]
  case $err in
  *"$message"*) pass "refused: $args" ;;
  *) fail "refused: $args: wanted '$message', got '$err'" ;;
  esac
  check "refused: $args leaves lib.a" cmp -s lib.a kept.a
done <<'CASES'
-r lib.a junk.o|junk.o: not an object file
-r lib.a badflag.o|badflag.o (section code): unknown section flag 04
-r lib.a missing.o|missing.o: No such file or directory
-r lib.a lib.a|lib.a: the archive is also one of the files
-l a.o|a.o: not an archive
-x lib.a nosuch.o|lib.a: no member nosuch.o
-r lib.a .|.: is a directory
-q lib.a|unknown option -q
-c|no archive given
CASES

# A truncated archive is refused, naming it.
head -c 12 lib.a >cut.a
run -l cut.a
check "truncated: exit 1" [ "$status" -eq 1 ]
case $err in *"cut.a: truncated archive"*) pass "truncated named" ;; *) fail "truncated: $err" ;; esac

# A member whose name is a path is not extracted out of the folder.
printf 'LWAR1V../evil.o\0\0\0\0\001\x39\0' >evil.a
mkdir deep && cd deep || exit 2
run -x ../evil.a
check "unsafe name: exit 1" [ "$status" -eq 1 ]
check "unsafe name: nothing written above" [ ! -e ../evil.o ]
cd .. || exit 2

finish "orvex-ar"
