#!/usr/bin/env bash
# Renders the game's icon (data/desktop/icons/ratefix.svg) to the PNG sizes of the hicolor theme.
# The PNGs are kept in the repository, so a build needs no SVG renderer; run this after changing
# the SVG (needs librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../data/desktop/icons"
for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" ratefix.svg -o "ratefix-$size.png"
done
