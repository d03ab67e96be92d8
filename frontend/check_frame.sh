#!/usr/bin/env bash
# The window's outer size under a window manager: frame included, 648 x 429
# with its top left at 208,107.  Runs the real orvex under Xvfb and openbox.
#   usage: frontend/check_frame.sh path/to/orvex      (exit 77: skipped)
set -uo pipefail
orvex=${1:?usage: check_frame.sh path/to/orvex}
# shellcheck source=frontend/xvfb_session.sh
. "$(dirname "$0")/xvfb_session.sh"

"$orvex" &
id=$(window_id ORVEX) || { echo "FAIL: no window titled ORVEX" >&2; session_state >&2; exit 1; }
# The frame comes some time after the window is mapped, when the window
# manager gets to it: wait for it as long as a loaded machine may take.
wait_for_frame "$id" 30 || {
  echo "FAIL: the window manager gave no frame in 30 s" >&2
  session_state "$id" >&2
  exit 1
}
# Then the program corrects its size: measure until the outer rectangle is
# the one wanted, for up to 15 s.
wanted=648x429+208+107
for _ in $(seq 150); do
  outer=$(outer_geometry "$id")
  [ "$outer" = "$wanted" ] && break
  sleep 0.1
done
[ "$outer" = "$wanted" ] || {
  echo "FAIL: outer $outer, wanted $wanted" >&2
  session_state "$id" >&2
  exit 1
}
echo "ok: outer $outer"
