#!/usr/bin/env bash
# The icon's PNGs match what tools/render-icons.sh makes of the SVG now.
set -euo pipefail
src="$1"
command -v rsvg-convert >/dev/null || { echo "rsvg-convert not installed (librsvg2-bin)"; exit 77; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$src/tools/render-icons.sh" "$work"
status=0
for size in 48 128 256; do
    committed="$src/packaging/icons/quillmoor-$size.png"
    # Count of differing pixels; another librsvg may shade an edge differently.
    diff=$(/usr/bin/compare -metric AE -fuzz 3% "$committed" "$work/quillmoor-$size.png" null: 2>&1 || true)
    if ! [[ "$diff" =~ ^[0-9]+$ ]] || [ "$diff" -gt $((size * size / 200)) ]; then
        echo "FAIL: packaging/icons/quillmoor-$size.png differs from the SVG ($diff pixels): run tools/render-icons.sh"
        status=1
    fi
done
exit $status
