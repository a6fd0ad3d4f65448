#!/bin/sh
# Render the raster files that ship beside the SVG pictures:
#   resources/data/HTMLFiles/graphics/button.gif  (logo button of the pages)
#   resources/icon/tkvelmora.png                  (256 px application icon)
# Needs rsvg-convert (librsvg2-bin) and convert (imagemagick); developer tools only.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
rsvg-convert -w 88 -h 31 "$root/resources/pictures/button.svg" -o "$tmp/button.png"
convert "$tmp/button.png" -background white -alpha remove -alpha off -colors 128 \
    "$root/resources/data/HTMLFiles/graphics/button.gif"
rsvg-convert -w 256 -h 256 "$root/resources/icon/tkvelmora.svg" -o "$root/resources/icon/tkvelmora.png"
