#!/usr/bin/env bash
# Renders the icon's PNGs (48, 128 and 256 pixels) from packaging/icons/quillmoor.svg.
# Run it after changing the SVG and commit the PNGs with it; the test
# icons_up_to_date fails while they differ.
# With a folder as argument the PNGs are written there instead.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v rsvg-convert >/dev/null || { echo "rsvg-convert not found (apt-get install librsvg2-bin)" >&2; exit 1; }
out="${1:-packaging/icons}"
for size in 48 128 256; do
    rsvg-convert --width "$size" --height "$size" --keep-aspect-ratio packaging/icons/quillmoor.svg \
        --output "$out/quillmoor-$size.png"
done
