#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Bluefern
#
# Remakes the committed hicolor PNG icons beside this script. Sizes up to 64 are the program's
# own 64-pixel icon (resources/icons/quillmark.png) scaled down, so the menu shows the same
# picture as the window; larger sizes are drawn from quillmark.svg, which a 64-pixel bitmap
# cannot give sharply. Needs ImageMagick (convert) and librsvg2-bin (rsvg-convert); the build
# does not.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source_png="$here/../../resources/icons/quillmark.png"

for size in 16 22 24 32 48 64; do
    convert "$source_png" -filter Lanczos -resize "${size}x${size}" -depth 8 -strip \
        "PNG32:$here/quillmark-$size.png"
done
for size in 128 256 512; do
    rsvg-convert -w "$size" -h "$size" "$here/quillmark.svg" |
        convert - -depth 8 -strip "PNG32:$here/quillmark-$size.png"
done
