#!/usr/bin/env bash
# --diagnostics-format=json: every report as one JSON object a line on
# standard error, after GCC's JSON diagnostics, read back here with
# Python's json module; and the text format's columns beside it.
set -u
# shellcheck source=tests/cli/lib/common.sh
. "$(dirname "$0")/lib/common.sh" || exit 2
take_args "$@"
setup_work
cd "$work" || exit 2
need_tools python3

# json_check FILE EXPECTED: every line of FILE is one JSON object, and the
# objects are EXPECTED (a Python list of dicts) field by field: kind,
# option, message, source, and for each location (file, line, column,
# byte-column, finish-column, finish-byte-column; None: no such field) and
# each child (kind, message, file, line).
json_check() {
  python3 - "$1" "$2" <<'EOF'
import json, sys
lines = open(sys.argv[1], encoding="utf-8").read().splitlines()
expected = eval(sys.argv[2])
got = [json.loads(l) for l in lines]
assert all(isinstance(d, dict) for d in got), got
assert len(got) == len(expected), (len(got), len(expected), got)
for d, e in zip(got, expected):
    for key in ("kind", "option", "message", "source"):
        assert d[key] == e[key], (key, d[key], e[key])
    assert d["column-origin"] == 1
    (loc,) = d["locations"]
    caret, finish = loc["caret"], loc.get("finish")
    assert (caret["file"], caret["line"], caret["column"]) == e["at"][:3], (caret, e["at"])
    assert caret.get("byte-column") == e["at"][3], (caret, e["at"])
    if e["to"] is None:
        assert finish is None and "start" not in loc, loc
    else:
        assert loc["start"] == caret, loc
        assert (finish["file"], finish["line"]) == e["at"][:2], finish
        assert (finish["column"], finish["byte-column"]) == e["to"], (finish, e["to"])
    children = [(c["kind"], c["message"], c["locations"][0]["caret"]["file"],
                 c["locations"][0]["caret"]["line"]) for c in d["children"]]
    assert children == e.get("children", []), children
EOF
}

# --- the default dialect: errors and a warning, a tab, a byte that is not UTF-8
printf ' ORG $1000\n LDA #300\nI EQU 10H\n\tLDB\t#NONE\nX FOO\n LDA #\377\n' >prog.asm
run -q --diagnostics-format=json prog.asm
check "json: exit 1 for errors" test "$status" -eq 1
check "json: nothing on stdout with -q" test -z "$out"
# Columns by hand.  Line 4: a tab to column 9, LDB 9-11, a tab to 17, "#"
# at 17, NONE at 18-21 (bytes 7-10).  Line 6: the byte \377 is shown as
# U+FFFD, the operand "#\377" spans columns 6-7.
expected='[
 {"kind": "error", "option": "out-of-range", "message": "Value out of range",
  "source": " LDA #300", "at": ("prog.asm", 2, 6, 6), "to": (9, 9)},
 {"kind": "warning", "option": "glued-text", "message": "10H is read as 10; the rest is comment",
  "source": "I EQU 10H", "at": ("prog.asm", 3, 7, 7), "to": (9, 9)},
 {"kind": "error", "option": "undefined-label", "message": "Undefined label",
  "source": "\tLDB\t#NONE", "at": ("prog.asm", 4, 18, 7), "to": (21, 10)},
 {"kind": "error", "option": "unknown-opcode", "message": "Unknown opcode",
  "source": "X FOO", "at": ("prog.asm", 5, 3, 3), "to": (5, 5)},
 {"kind": "error", "option": "syntax", "message": "Syntax",
  "source": " LDA #\ufffd", "at": ("prog.asm", 6, 6, 6), "to": (7, 7)},
]'
check "json: the records, one object a line" json_check err.txt "$expected"
check "json: no text total" test "$(grep -c 'Total errors' err.txt)" -eq 0

run -q --diagnostics-format json -w prog.asm
check "json -w: the errors only" test "$(grep -c '"kind":"warning"' err.txt)" -eq 0
check "json -w: four errors" test "$(wc -l <err.txt)" -eq 4

# the text format: FILE:LINE:COLUMN, the column as the json "column"
run -q prog.asm
text_expected=$(printf '%s\n' \
  'prog.asm:2:6: error: Value out of range' ' LDA #300' \
  'prog.asm:3:7: warning: 10H is read as 10; the rest is comment' 'I EQU 10H' \
  'prog.asm:4:18: error: Undefined label' "$(printf '\tLDB\t#NONE')" \
  'prog.asm:5:3: error: Unknown opcode' 'X FOO' \
  'prog.asm:6:6: error: Syntax' "$(printf ' LDA #\377')" \
  'prog.asm: Total errors=4')
check "text: FILE:LINE:COLUMN" test "$err" = "$text_expected"
cp err.txt text.txt
run -q --diagnostics-format=text prog.asm
check "--diagnostics-format=text: the default" cmp -s err.txt text.txt

# --- the extended syntax: an expansion, an included file, an IF left open
printf 'M MACRO\n LDA #\\1\n ENDM\n M NONE\n INCLUDE d.inc\n IF 1\n' >mac.asm
printf ' NOP\n LDB BAD\n' >d.inc
run -q -x --diagnostics-format=json mac.asm
check "json -x: exit 1" test "$status" -eq 1
# The expansion points at the body line (its text as expanded), with a
# note at the call; the open IF has no line text: column 1, no span.
expected='[
 {"kind": "error", "option": "undefined-label", "message": "Undefined label",
  "source": " LDA #NONE", "at": ("mac.asm", 2, 7, 7), "to": (10, 10),
  "children": [("note", "in expansion of macro M", "mac.asm", 4)]},
 {"kind": "error", "option": "undefined-label", "message": "Undefined label",
  "source": " LDB BAD", "at": ("d.inc", 2, 6, 6), "to": (8, 8)},
 {"kind": "error", "option": "if-without-endif", "message": "IF without ENDIF",
  "source": "", "at": ("mac.asm", 6, 1, None), "to": None},
]'
check "json -x: expansion, include, open IF" json_check err.txt "$expected"
run -q -x mac.asm
check "text -x: the expansion's column is the body line's" \
  grep -qxF 'mac.asm:4: in macro M (mac.asm:2:7): error: Undefined label' err.txt
check "text -x: the included file's line and column" grep -qxF 'd.inc:2:6: error: Undefined label' err.txt
check "text -x: no column without the line" grep -qxF 'mac.asm:6: error: IF without ENDIF' err.txt

# --- a run abandoned on a zero divisor: a fatal error, still JSON
printf ' FDB 1/0\n' >zero.asm
run -q --diagnostics-format=json zero.asm
check "fatal: exit 2" test "$status" -eq 2
expected='[
 {"kind": "fatal error", "option": "error", "message": "zero divisor; assembly abandoned",
  "source": " FDB 1/0", "at": ("zero.asm", 1, 1, 1), "to": (8, 8)},
]'
check "fatal: one JSON object" json_check err.txt "$expected"

# --- the note for a line the extended syntax would take: after the errors,
# about the line as a whole
printf ' NOP\n LDB #-1\n' >hint.asm
run -q --diagnostics-format=json hint.asm
check "note: exit 1 for the error" test "$status" -eq 1
expected='[
 {"kind": "error", "option": "out-of-range", "message": "Value out of range",
  "source": " LDB #-1", "at": ("hint.asm", 2, 6, 6), "to": (8, 8)},
 {"kind": "note", "option": "hint",
  "message": "the extended syntax (-x or OPT EXTENDED as the first line) takes 8-bit values from -128 to 255 (LDB #-1)",
  "source": "", "at": ("hint.asm", 2, 1, None), "to": None},
]'
check "note: an error, then the note" json_check err.txt "$expected"

# --- usage
run --diagnostics-format=xml prog.asm
check "unknown format: usage error" test "$status" -eq 2
check "unknown format: says which" grep -q "unknown diagnostics format 'xml'" err.txt
run prog.asm --diagnostics-format
check "format missing: usage error" test "$status" -eq 2

finish
