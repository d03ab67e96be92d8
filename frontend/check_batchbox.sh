#!/usr/bin/env bash
# Batch mode on a real display: the "Total errors" box comes up (the
# display is found usable, not taken for a missing one), titled with the
# whole file name, and wide enough for it; the program waits for its OK.
# Runs the real orvex under Xvfb and openbox.
#   usage: frontend/check_batchbox.sh path/to/orvex      (exit 77: skipped)
set -uo pipefail
orvex=$(realpath "${1:?usage: check_batchbox.sh path/to/orvex}")
# shellcheck source=frontend/xvfb_session.sh
. "$(dirname "$0")/xvfb_session.sh"

name=monitor_rom_with_basic_interpreter.asm
printf '        ORG $1000\r\n        FOO\r\n        END\r\n' >"$session_dir/$name"
(cd "$session_dir" && exec "$orvex" "$name") 2>"$session_dir/stderr" &
id=$(window_id "$name") || { echo "FAIL: no box titled $name" >&2; cat "$session_dir/stderr" >&2; exit 1; }
sleep 1
grep -q 'Total errors' "$session_dir/stderr" && { echo "FAIL: ran as without a display" >&2; exit 1; }
[ -f "$session_dir/monitor_rom_with_basic_interpreter.s19" ] || { echo "FAIL: not assembled" >&2; exit 1; }
width=$(xwininfo -id "$id" | awk -F: '/Width/ { print $2 + 0 }')
# At least 6 pixels a character of the title, and room for the title bar's buttons.
wanted=$(( ${#name} * 6 + 96 ))
[ "$width" -ge "$wanted" ] || { echo "FAIL: box $width pixels wide, title needs $wanted" >&2; exit 1; }
echo "ok: box '$name', $width pixels wide"
