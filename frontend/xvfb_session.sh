# Sourced by the checks that need a real X server: starts Xvfb on a free
# display with the openbox window manager, and stops both on exit.  Exits
# 77 (skipped) when Xvfb, openbox or the X tools are not installed.
# After sourcing: DISPLAY is set, and wm_ready has succeeded.  XVFB_SCREEN
# sets the screen's size (default 1024x768).
for tool in Xvfb openbox xprop xwininfo; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed" >&2; exit 77; }
done
session_dir=$(mktemp -d)
xvfb_pid= wm_pid=
stop_session() {
  # the programs the check started, then the window manager and the server
  local p
  for p in $(jobs -p); do [ "$p" = "$wm_pid" ] || [ "$p" = "$xvfb_pid" ] || kill "$p" 2>/dev/null; done
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$session_dir"
}
trap stop_session EXIT
# -displayfd: the server picks a free display number and writes it.
Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1024x768}x24" -nolisten tcp 3>"$session_dir/display" 2>"$session_dir/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$session_dir/display" ] && break; sleep 0.1; done
[ -s "$session_dir/display" ] || { echo "Xvfb did not start" >&2; cat "$session_dir/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(cat "$session_dir/display")"
unset WAYLAND_DISPLAY XAUTHORITY
export QT_QPA_PLATFORM=xcb
HOME="$session_dir" openbox --sm-disable >"$session_dir/wm.log" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
  { echo "openbox did not start" >&2; cat "$session_dir/wm.log" >&2; exit 1; }

# window_id TITLE: the id of the client window titled TITLE, waiting up to 10 s.
window_id() {
  local id
  for _ in $(seq 100); do
    id=$(xwininfo -root -tree 2>/dev/null | awk -v t="\"$1\":" '$2 == t { print $1; exit }')
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# outer_geometry ID: the window's outer rectangle, frame included, as
# WxH+X+Y (client area from xwininfo, frame from _NET_FRAME_EXTENTS).
outer_geometry() {
  local l r t b info x y w h
  read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  info=$(xwininfo -id "$1")
  x=$(echo "$info" | awk -F: '/Absolute upper-left X/ { print $2 + 0 }')
  y=$(echo "$info" | awk -F: '/Absolute upper-left Y/ { print $2 + 0 }')
  w=$(echo "$info" | awk -F: '/Width/ { print $2 + 0 }')
  h=$(echo "$info" | awk -F: '/Height/ { print $2 + 0 }')
  echo "$((w + ${l:-0} + ${r:-0}))x$((h + ${t:-0} + ${b:-0}))+$((x - ${l:-0}))+$((y - ${t:-0}))"
}
