#!/usr/bin/env bash
# Renders the PNG sizes of the icon from desktop/icons/velmora.svg into
# desktop/icons/hicolor/NxN/apps/velmora.png (rsvg-convert, from
# librsvg2-bin). Run after changing the SVG; the PNGs are committed.
set -euo pipefail
cd "$(dirname "$0")/.."
icons=desktop/icons
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "$icons/hicolor/${size}x${size}/apps"
  rsvg-convert --width "$size" --height "$size" "$icons/velmora.svg" \
    --output "$icons/hicolor/${size}x${size}/apps/velmora.png"
done
echo "rendered $(ls "$icons"/hicolor/*/apps/velmora.png | wc -l) icons"
