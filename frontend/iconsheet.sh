#!/usr/bin/env bash
# Takes docs/icons.png: the program's 16- and 32-pixel icons as the build
# draws them (orvex-icons), each pixel shown as a square 12 (16 px) or 6
# (32 px) screen pixels wide, with the icons at their own size beside them.
# Needs imagemagick (scripts/packages-test.txt).
#   usage: frontend/iconsheet.sh [build/frontend/icons] [out.png]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
icons=${1:-$top/build/frontend/icons}
out=$(realpath -m "${2:-$top/docs/icons.png}")
for size in 16 32; do
  [ -f "$icons/orvex-$size.png" ] ||
    { echo "iconsheet: no $icons/orvex-$size.png (build the target orvex_icon_pngs)" >&2; exit 2; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for size in 16 32; do
  # Nearest-neighbour scaling: every pixel stays a sharp square.
  convert -background '#efefef' "$icons/orvex-$size.png" -scale $((192 / size * 100))% \
    \( "$icons/orvex-$size.png" -background '#efefef' -gravity center -extent 40x40 \) \
    -gravity south +append \
    \( -size 240x28 xc:'#efefef' -font DejaVu-Sans -pointsize 15 -fill black -gravity center \
       -annotate 0 "$size pixels" \) -gravity center -append \
    -bordercolor '#efefef' -border 12 "$scratch/$size.png"
done
convert "$scratch/16.png" "$scratch/32.png" +append "$out"
echo "iconsheet: wrote $out"
