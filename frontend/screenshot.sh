#!/usr/bin/env bash
# Takes docs/window.png: starts the real orvex under Xvfb with the openbox
# window manager (so the picture has a title bar), with a small source that
# has errors chosen and assembled (the hidden option --demo-screenshot FILE
# does what "FileName" and "Assemble" do), and captures the window with
# its frame; then presses Ctrl+O and captures the file dialog over a folder
# of Shift-JIS names (docs/filechooser.png, beside the first picture).
# The source lies in /home/yuki/6809, as on a user's machine:
# a private mount namespace (unshare) puts an empty folder over /home for
# the run; where that is not allowed, a temporary folder is used instead.
# Needs xvfb, xauth, openbox, x11-utils, xdotool and imagemagick
# (scripts/packages-test.txt).
#   usage: frontend/screenshot.sh [path/to/orvex] [out.png] [dialog.png]
# With XVFB_SCREEN=WxH and QT_SCALE_FACTOR set (docs/window-2x.png:
# 1280x1024 and 2) and ORVEX_SHOT_SCREEN=1, it captures the whole screen
# with the window on it instead, and no dialog.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/.." && pwd)
orvex=$(realpath "${1:-$top/build/frontend/orvex}")
out=$(realpath -m "${2:-$top/docs/window.png}")
dialog=$(realpath -m "${3:-$(dirname "$out")/filechooser.png}")
[ -x "$orvex" ] || { echo "screenshot: no program at $orvex (build with -DORVEX_GUI=ON)" >&2; exit 2; }
mkdir -p "$(dirname "$out")"

if [ "${ORVEX_SHOT_INSIDE:-}" != 1 ]; then
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  if unshare -rm true 2>/dev/null; then
    ORVEX_SHOT_INSIDE=1 unshare -rm bash -c 'mount --bind "$1" /home && exec bash "$2" "$3" "$4" "$5"' \
      screenshot "$scratch" "$0" "$orvex" "$out" "$dialog"
  else
    echo "screenshot: no private /home here; the source lies in a temporary folder" >&2
    ORVEX_SHOT_INSIDE=1 ORVEX_SHOT_HOME="$scratch" bash "$0" "$orvex" "$out" "$dialog"
  fi
  exit
fi

work="${ORVEX_SHOT_HOME:-/home}/yuki/6809"
mkdir -p "$work"
# In Shift-JIS, as older Japanese sources are: the message area shows the
# comment of line 13 as written.
printf '%s\r\n' \
  '* Blink an LED on a 6821 PIA' \
  'PIA     EQU   $8000' \
  '        ORG   $1000' \
  'START   LDA   #$FF' \
  '        STA   PIA+2' \
  'LOOP    INC   PIA' \
  '        LDX   #DELAY' \
  'WAIT    LEAX  -1,X' \
  '        BNE   WAT' \
  '        BRA   LOOP' \
  '        LDD   #300,Y' \
  '        TFR   A,X' \
  '        FOO           * 未定義の命令' \
  '        END' | iconv -f UTF-8 -t CP932 > "$work/blink.asm"

# shellcheck source=frontend/xvfb_session.sh
. "$here/xvfb_session.sh"
cd "$work"
HOME=/home/yuki "$orvex" --demo-screenshot blink.asm &
id=$(window_id ORVEX) || { echo "screenshot: no window titled ORVEX" >&2; exit 1; }
sleep 3  # framed, sized and painted
if [ "${ORVEX_SHOT_SCREEN:-}" = 1 ]; then
  import -window root "$out"
  echo "screenshot: wrote $out (the screen; the window at $(outer_geometry "$id"))"
  exit 0
fi
import -window root -crop "$(outer_geometry "$id")" +repage "$out"
echo "screenshot: wrote $out ($(outer_geometry "$id"))"

# The file dialog over sources and a folder named in Shift-JIS, as an old
# archive unpacked without conversion has them.
sjis() { printf '%s' "$1" | iconv -f UTF-8 -t CP932; }
mkdir -p "$work/$(sjis ソース)"
cp "$work/blink.asm" "$work/$(sjis テスト).asm"
cp "$work/blink.asm" "$work/$(sjis モニタ).asm"
xdotool key --window "$id" ctrl+o
open_id=$(window_id Open) || { echo "screenshot: no file dialog titled Open" >&2; exit 1; }
sleep 2
import -window root -crop "$(outer_geometry "$open_id")" +repage "$dialog"
echo "screenshot: wrote $dialog ($(outer_geometry "$open_id"))"
