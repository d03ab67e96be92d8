#!/usr/bin/env bash
# Batch mode on a real display when a file cannot be assembled: the error
# box comes up, then the window opens with the failed file's names; closing
# it normally (the window manager's close) ends the program with status 2,
# so that a script still learns that the batch failed.
# Runs the real orvex under Xvfb and openbox; xdotool answers the box and
# wmctrl closes the window.
#   usage: frontend/check_failedbatch.sh path/to/orvex      (exit 77: skipped)
set -uo pipefail
orvex=$(realpath "${1:?usage: check_failedbatch.sh path/to/orvex}")
for tool in xdotool wmctrl; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed" >&2; exit 77; }
done
# shellcheck source=frontend/xvfb_session.sh
. "$(dirname "$0")/xvfb_session.sh"

printf '        NOP\r\n' >"$session_dir/good.asm"
(cd "$session_dir" && exec "$orvex" good.asm missing.asm good2.asm) 2>"$session_dir/stderr" &
pid=$!

# orvex_windows: "ID WIDTH" of every window titled ORVEX that the window
# manager has framed (that is, mapped), one a line.
orvex_windows() {
  xwininfo -root -tree 2>/dev/null |
    awk '/^        +0x/ && $2 == "\"ORVEX\":" { split($(NF-1), g, "x"); print $1, g[1] }'
}
# The error box, titled like the window, comes first and alone; the window
# (648 pixels wide) is not mapped yet.
box=
for _ in $(seq 100); do
  box=$(orvex_windows | awk '$2 < 600 { print $1; exit }')
  [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] || { echo "FAIL: no error box" >&2; cat "$session_dir/stderr" >&2; exit 1; }
orvex_windows | awk '$2 >= 600 { found = 1 } END { exit found }' ||
  { echo "FAIL: the window showed before the error box was answered" >&2; exit 1; }
xdotool key Return  # the box has the focus: its OK
window=
for _ in $(seq 100); do
  window=$(orvex_windows | awk '$2 >= 600 { print $1; exit }')
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "FAIL: the window did not open after the failed file" >&2; exit 1; }
kill -0 "$pid" 2>/dev/null || { echo "FAIL: the program ended instead of opening the window" >&2; exit 1; }
[ -f "$session_dir/good.s19" ] || { echo "FAIL: the file before the failed one was not assembled" >&2; exit 1; }
[ -f "$session_dir/good2.s19" ] && { echo "FAIL: a file after the failed one was assembled" >&2; exit 1; }

wmctrl -i -c "$window"
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then echo "FAIL: closing the window did not end the program" >&2; exit 1; fi
wait "$pid"
status=$?
[ "$status" -eq 2 ] || { echo "FAIL: status $status after a failed batch, not 2" >&2; exit 1; }
echo "ok: error box, then the window; closed, status 2"
