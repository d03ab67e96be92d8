# Sourced by the checks that need a real X server: starts Xvfb on a free
# display with the openbox window manager, and stops both on exit.  Exits
# 77 (skipped) when Xvfb, openbox or the X tools are not installed.
# After sourcing: DISPLAY is set, and the window manager is ready.  XVFB_SCREEN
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
# A display number of the session's own, at random far above the low ones
# that a server started with -displayfd alone tries in turn: such a server,
# starting while this one runs (another test, another build), takes and
# drops this display's socket for a moment, and a client connecting just
# then is refused.  A number in use makes the server exit: another is tried.
# -displayfd: the server writes the number once it listens; -noreset: the
# checks' short connections before the window manager's do not reset it.
for _ in $(seq 20); do
  Xvfb ":$((200 + RANDOM % 800))" -displayfd 3 -noreset -screen 0 "${XVFB_SCREEN:-1024x768}x24" -nolisten tcp \
    3>"$session_dir/display" 2>"$session_dir/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 300); do
    [ -s "$session_dir/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -s "$session_dir/display" ] && break
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=
done
[ -s "$session_dir/display" ] || { echo "Xvfb did not start" >&2; cat "$session_dir/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(cat "$session_dir/display")"
unset WAYLAND_DISPLAY XAUTHORITY
export QT_QPA_PLATFORM=xcb
# The window manager is ready, as a session's programs start after it, once
# it runs its startup command: it has taken over the screen, and listens for
# the windows mapped from then on.  (Its supporting-WM property comes earlier,
# while it still loads its configuration: a window mapped then may never be
# managed.)
HOME="$session_dir" openbox --sm-disable --startup "touch $session_dir/wm-ready" \
  >"$session_dir/wm.log" 2>&1 &
wm_pid=$!
for _ in $(seq 300); do
  [ -e "$session_dir/wm-ready" ] && break
  kill -0 "$wm_pid" 2>/dev/null || break
  sleep 0.1
done
[ -e "$session_dir/wm-ready" ] || {
  echo "openbox did not start on $DISPLAY" >&2
  echo "--- Xvfb (pid $xvfb_pid): $(kill -0 "$xvfb_pid" 2>/dev/null && echo running || echo gone)" >&2
  cat "$session_dir/xvfb.log" >&2
  echo "--- openbox (pid $wm_pid): $(kill -0 "$wm_pid" 2>/dev/null && echo running || echo gone)" >&2
  cat "$session_dir/wm.log" >&2
  echo "--- the server's sockets" >&2
  ls -l /tmp/.X11-unix >&2
  grep -F "/tmp/.X11-unix/X${DISPLAY#:}" /proc/net/unix >&2
  xprop -root _NET_SUPPORTING_WM_CHECK >&2
  exit 1
}

# window_id TITLE: the id of the client window titled TITLE, waiting up to
# 30 s (a program starting on a busy machine).
window_id() {
  local id
  for _ in $(seq 300); do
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

# framed ID: true once the window manager has put the window in a frame of
# its own (the window's parent is no longer the root) and told the frame's
# size (_NET_FRAME_EXTENTS); a user's session waits for it just the same.
framed() {
  local parent
  parent=$(xwininfo -id "$1" -tree 2>/dev/null | grep '^ *Parent window id: 0x') || return 1
  case $parent in *"(the root window)"*) return 1 ;; esac
  xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '= [0-9]'
}

# wait_for_frame ID [SECONDS]: waits until `framed ID`, up to SECONDS (30);
# on a machine busy with builds the window manager may take its time.
wait_for_frame() {
  local tenths=$((${2:-30} * 10))
  for _ in $(seq "$tenths"); do
    framed "$1" && return 0
    sleep 0.1
  done
  framed "$1"
}

# session_state [ID]: what the X server and the window manager show, for a
# check that gave up: the window tree, the window's properties, the window
# manager's own and its log.
session_state() {
  echo "--- window tree"
  xwininfo -root -tree 2>&1
  if [ -n "${1:-}" ]; then
    echo "--- window $1"
    xwininfo -id "$1" -tree 2>&1 | sed -n '/Parent window id/p'
    xprop -id "$1" WM_STATE _NET_WM_STATE _NET_FRAME_EXTENTS WM_NAME 2>&1
  fi
  echo "--- root: the window manager's check window and its clients"
  xprop -root _NET_SUPPORTING_WM_CHECK _NET_CLIENT_LIST _NET_ACTIVE_WINDOW 2>&1
  echo "--- window manager (pid $wm_pid): $(kill -0 "$wm_pid" 2>/dev/null && echo running || echo gone)"
  cat "$session_dir/wm.log" 2>/dev/null
}
