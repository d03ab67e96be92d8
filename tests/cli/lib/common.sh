# shellcheck shell=bash
# Helpers shared by the shell tests of tests/cli, sourced by each of them:
#
#   . "$(dirname "$0")/lib/common.sh"
#
# This file sits in a folder of its own so that the tests' glob does not
# take it for a test.  It sets no shell options: each script keeps its own.
# A script that needs another run (or check) defines it after sourcing.

# The counters behind check, pass, fail and finish.
passed=0
failed=0

# take_args "$@": the two arguments every test here is given, ORVEX_ASM and
# TESTS_DIR, into asm and tests; without them, a usage message and exit.
# shellcheck disable=SC2034  # for the caller
take_args() {
  local usage="usage: ${0##*/} ORVEX_ASM TESTS_DIR"
  asm=${1:?$usage}
  tests=${2:?$usage}
}

# setup_work: a temporary folder in $work, removed when the script exits.
setup_work() {
  work=$(mktemp -d) || exit 2
  trap 'rm -rf "$work"' EXIT
}

# need_tools TOOL...: exit 1 when a tool is not installed, naming its package.
need_tools() {
  local tool package
  for tool in "$@"; do
    command -v "$tool" >/dev/null && continue
    case $tool in
    srec_*) package=srecord ;;
    *) package=$tool ;;
    esac
    echo "missing $tool (package $package)" >&2
    exit 1
  done
}

# pass WHAT, fail WHAT: count a result; both are reported.
pass() { passed=$((passed + 1)); echo "ok   $*"; }
fail() { failed=$((failed + 1)); echo "FAIL: $*" >&2; }

# check NAME COMMAND...: the command must succeed; only a failure is reported.
check() {
  local name=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    fail "$name"
  fi
}

# run ARGS...: runs $asm in the current folder; sets status, out and err
# (also kept in out.txt and err.txt).
# shellcheck disable=SC2034,SC2154  # asm comes from the script, the rest goes to it
run() {
  "$asm" "$@" >out.txt 2>err.txt
  status=$?
  out=$(cat out.txt)
  err=$(cat err.txt)
}

# finish [LABEL]: the closing line "[LABEL: ]N passed, N failed", then exit
# 0 when nothing failed, 1 otherwise.
# shellcheck disable=SC2120  # the label is optional
finish() {
  echo "${1:+$1: }$passed passed, $failed failed"
  [ "$failed" -eq 0 ] || exit 1
  exit 0
}
