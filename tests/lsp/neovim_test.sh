#!/usr/bin/env bash
# Neovim, headless, with its built-in LSP client and orvex-lsp: a source
# with an error and a warning, and a definition in an included file.  What
# Neovim holds afterwards (diagnostics, hover text, the cursor after "go to
# definition") is checked against what the source says.
#   neovim_test.sh ORVEX_LSP
# Exits 77 (skipped) when Neovim is not installed.
set -u
server=$(realpath "${1:?usage: neovim_test.sh ORVEX_LSP}")
here=$(cd "$(dirname "$0")" && pwd)
command -v nvim >/dev/null || { echo "skipped: nvim is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf -- '-x\n' >"$work/.orvex"
printf 'LIMIT EQU $40\n' >"$work/defs.inc"
# Line 3 (zero-based): NOWHERE is undefined, columns 5 to 12; line 4:
# 2+3*4 is $14 left to right and $0E by precedence, columns 6 to 11.
cat >"$work/prog.asm" <<'ASM'
 INCLUDE defs.inc
START LDA #LIMIT
 BRA START
 LDX NOWHERE
V EQU 2+3*4
ASM

run() {  # run AT DIAGNOSTICS
  ORVEX_LSP=$server ORVEX_SOURCE=$work/prog.asm ORVEX_OUT=$work/out.json ORVEX_AT=$1 \
    ORVEX_DIAGNOSTICS=$2 HOME=$work XDG_CONFIG_HOME=$work XDG_DATA_HOME=$work XDG_STATE_HOME=$work \
    timeout 60 nvim --headless --clean -n -c "luafile $here/neovim_client.lua" >"$work/nvim.log" 2>&1
  [ -s "$work/out.json" ] || { echo "FAIL: Neovim wrote nothing"; cat "$work/nvim.log"; exit 1; }
}

check() {  # check PYTHON-EXPRESSION DESCRIPTION
  if python3 -c "import json,sys; r=json.load(open('$work/out.json')); sys.exit(0 if ($1) else 1)"; then
    echo "ok   $2"
  else
    echo "FAIL $2: $(cat "$work/out.json")"
    failed=1
  fi
}
failed=0

# On START in "BRA START": a label defined on line 2 (one-based).
run 2:6 2
check "r['errors'] == []" "Neovim ran the client without errors"
check "[(d['lnum'], d['col'], d['end_col'], d['severity']) for d in r['diagnostics']] == [(3, 5, 12, 1), (4, 6, 11, 2)]" \
  "an error and a warning, at their columns and severities"
check "r['diagnostics'][0]['message'] == 'Undefined label'" "the error's message"
check "'\$0014' in r['diagnostics'][1]['message'] and '\$000E' in r['diagnostics'][1]['message']" \
  "the warning gives both values"
check "'START' in r['hover'] and 'label' in r['hover'] and '\$0000 (0)' in r['hover'] and 'prog.asm:2' in r['hover']" \
  "the hover on a label"
check "r['definition'] == {'file': '$work/prog.asm', 'line': 2, 'col': 0}" \
  "go to definition puts the cursor on the label"

# On LIMIT in "LDA #LIMIT": an EQU of the included file.
run 1:12 2
check "'LIMIT' in r['hover'] and 'EQU' in r['hover'] and '\$0040 (64)' in r['hover']" "the hover on an EQU"
check "r['definition'] == {'file': '$work/defs.inc', 'line': 1, 'col': 0}" \
  "go to definition opens the included file"

# On the mnemonic of "LDA #LIMIT": the instruction's bytes (86 40) and mode.
run 1:7 2
check "'address \$0000, 2 bytes: 86 40' in r['hover'] and 'immediate' in r['hover']" \
  "the hover on an instruction"
exit $failed
