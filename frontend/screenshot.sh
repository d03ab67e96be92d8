#!/usr/bin/env bash
# Takes docs/window.png: starts the real orvex under Xvfb with a small
# source that has errors chosen and assembled (the hidden option
# --demo-screenshot FILE does what "FileName" and "Assemble" do), and
# captures the screen where the window stands (208,107, 648 x 429).
# Needs xvfb, xauth and imagemagick (scripts/packages.txt).
#   usage: frontend/screenshot.sh [path/to/orvex] [out.png]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
orvex=$(realpath "${1:-$top/build-gui/frontend/orvex}")
out=$(realpath -m "${2:-$top/docs/window.png}")
[ -x "$orvex" ] || { echo "screenshot: no program at $orvex (build with -DORVEX_GUI=ON)" >&2; exit 2; }
mkdir -p "$(dirname "$out")"

work=/tmp/orvex-demo
rm -rf "$work" && mkdir -p "$work"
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
  '        FOO' \
  '        END' > "$work/blink.asm"

cd "$work"
export QT_QPA_PLATFORM=xcb
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  "$1" --demo-screenshot blink.asm & pid=$!
  sleep 4
  import -window root -crop 648x429+208+107 +repage "$2"
  kill $pid
  wait $pid 2>/dev/null || true
' screenshot "$orvex" "$out"
echo "screenshot: wrote $out"
