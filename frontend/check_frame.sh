#!/usr/bin/env bash
# The window's outer size under a window manager: frame included, 648 x 429
# with its top left at 208,107.  Runs the real orvex under Xvfb and openbox.
#   usage: frontend/check_frame.sh path/to/orvex      (exit 77: skipped)
set -uo pipefail
orvex=${1:?usage: check_frame.sh path/to/orvex}
# shellcheck source=frontend/xvfb_session.sh
. "$(dirname "$0")/xvfb_session.sh"

"$orvex" & app=$!
id=$(window_id ORVEX) || { echo "FAIL: no window titled ORVEX" >&2; kill $app; exit 1; }
# The frame comes some time after the window is mapped: give the program
# the time to correct its size, then measure.
sleep 2
read -r l r t b < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
info=$(xwininfo -id "$id")
field() { echo "$info" | awk -F: -v k="$1" '$1 ~ k { gsub(/ /, "", $2); print $2 }'; }
x=$(field "Absolute upper-left X") y=$(field "Absolute upper-left Y")
w=$(field "Width") h=$(field "Height")
kill $app; wait $app 2>/dev/null
outer="$((w + l + r))x$((h + t + b))+$((x - l))+$((y - t))"
echo "client ${w}x${h}+${x}+${y}, frame extents l=$l r=$r t=$t b=$b, outer $outer"
[ "${t:-0}" -gt 0 ] || { echo "FAIL: the window manager gave no frame" >&2; exit 1; }
[ "$outer" = "648x429+208+107" ] || { echo "FAIL: outer $outer, wanted 648x429+208+107" >&2; exit 1; }
echo "ok: outer 648x429+208+107"
