#!/usr/bin/env bash
# Draws the 14 MICR characters large, each on its 0.013 in grid inside its
# 0.125 in cell, to eyeball a change to gen_micr.py before committing it.
#   tools/micrfont/preview.sh [font.ttf] [out.png]
set -euo pipefail
cd "$(dirname "$0")/../.."
font=${1:-fonts/micrcheck.ttf}
out=${2:-${TMPDIR:-/tmp}/micrcheck-glyphs.png}
convert=/usr/bin/convert
[ -x "$convert" ] || { echo "ImageMagick's convert is missing" >&2; exit 1; }

# 1 in at 11 pt is 18000 font units (2750 per em); draw one grid square
# (0.013 in) as 36 px: 0.125 in cell = 346 px, em = 423 px (ImageMagick
# point size is pixels at its default 72 dpi).
sq=36
em=$(awk -v s=$sq 'BEGIN { printf "%.3f", s * 2750 / 234 }')
cell=$(awk -v s=$sq 'BEGIN { printf "%d", s * 2250 / 234 }')
right=$cell # right edges at the end of the advance, gen_micr.RIGHT_EDGE
height=$((sq * 11))
chars=(0 1 2 3 4 5 6 7 8 9 A B C D)
names=(0 1 2 3 4 5 6 7 8 9 transit amount on-us dash)

tiles=()
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for i in "${!chars[@]}"; do
    base=$((sq * 10)) # baseline; one square of margin under it
    grid=()
    for ((y = base; y >= base - 9 * sq; y -= sq)); do grid+=(-draw "line $((right - 7 * sq)),$y $right,$y"); done
    for ((x = right; x >= right - 7 * sq; x -= sq)); do grid+=(-draw "line $x,$((base - 9 * sq)) $x,$base"); done
    "$convert" -size "${cell}x${height}" xc:white -stroke '#c8d8ff' "${grid[@]}" -stroke none \
        -fill black -font "$font" -pointsize "$em" -draw "text 0,$base '${chars[$i]}'" \
        -gravity south -fill '#555555' -font Liberation-Sans -pointsize 20 -annotate +0+2 "${names[$i]}" \
        -bordercolor '#888888' -border 1 "$tmp/$i.png"
    tiles+=("$tmp/$i.png")
done
"$convert" "${tiles[@]:0:7}" +append "$tmp/row1.png"
"$convert" "${tiles[@]:7:7}" +append "$tmp/row2.png"
"$convert" "$tmp/row1.png" "$tmp/row2.png" -append "$out"
echo "wrote $out"
