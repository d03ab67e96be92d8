#!/usr/bin/env bash
# Where the window goes on a given screen and scale: the whole frame,
# title bar and buttons included, on the screen whenever the window's
# minimum fits, as large as the usual 648 x 429 where that fits.  Runs the
# real orvex under Xvfb and openbox.
#   usage: frontend/check_placement.sh path/to/orvex WxH SCALE WxH+X+Y
# SCALE is Qt's scale factor (QT_SCALE_FACTOR); the last argument is the
# outer rectangle wanted, in the screen's pixels.           (exit 77: skipped)
set -uo pipefail
orvex=${1:?usage: check_placement.sh path/to/orvex WxH SCALE WxH+X+Y}
screen=${2:?screen size WxH}
scale=${3:?scale factor}
wanted=${4:?outer rectangle WxH+X+Y}
export XVFB_SCREEN=$screen
# shellcheck source=frontend/xvfb_session.sh
. "$(dirname "$0")/xvfb_session.sh"

QT_SCALE_FACTOR=$scale "$orvex" &
id=$(window_id ORVEX) || { echo "FAIL: no window titled ORVEX" >&2; exit 1; }
# The frame comes some time after the window is mapped: give the program
# the time to correct its size and place, then measure.
sleep 2
xprop -id "$id" _NET_FRAME_EXTENTS | grep -q '= [0-9]' ||
  { echo "FAIL: the window manager gave no frame" >&2; exit 1; }
outer=$(outer_geometry "$id")
IFS='x+' read -r w h x y <<<"$outer"
IFS='x' read -r sw sh <<<"$screen"
if [ "$x" -lt 0 ] || [ "$y" -lt 0 ] || [ $((x + w)) -gt "$sw" ] || [ $((y + h)) -gt "$sh" ]; then
  echo "FAIL: outer $outer overhangs the ${screen} screen at ${scale}x" >&2
  exit 1
fi
[ "$outer" = "$wanted" ] || { echo "FAIL: outer $outer, wanted $wanted" >&2; exit 1; }
echo "ok: outer $outer on ${screen} at ${scale}x"
