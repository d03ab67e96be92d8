#!/usr/bin/env bash
# The window's outer size under a window manager: frame included, 648 x 429
# with its top left at 208,107.  Runs the real orvex under Xvfb and openbox.
#   usage: frontend/check_frame.sh path/to/orvex      (exit 77: skipped)
set -uo pipefail
orvex=${1:?usage: check_frame.sh path/to/orvex}
# shellcheck source=frontend/xvfb_session.sh
. "$(dirname "$0")/xvfb_session.sh"

"$orvex" &
id=$(window_id ORVEX) || { echo "FAIL: no window titled ORVEX" >&2; exit 1; }
# The frame comes some time after the window is mapped: give the program
# the time to correct its size, then measure.
sleep 2
xprop -id "$id" _NET_FRAME_EXTENTS | grep -q '= [0-9]' ||
  { echo "FAIL: the window manager gave no frame" >&2; exit 1; }
outer=$(outer_geometry "$id")
[ "$outer" = "648x429+208+107" ] || { echo "FAIL: outer $outer, wanted 648x429+208+107" >&2; exit 1; }
echo "ok: outer $outer"
