#!/usr/bin/env bash
# Draws the icon's PNG sizes from its SVG; run after changing the SVG and commit the result.
set -euo pipefail
cd "$(dirname "$0")/../res/icons/hicolor"
svg=scalable/apps/org.vkd27.config.svg
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "${size}x${size}/apps"
  rsvg-convert -w "$size" -h "$size" "$svg" -o "${size}x${size}/apps/org.vkd27.config.png"
done
