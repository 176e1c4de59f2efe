#!/bin/sh
# Renders the application icon for the desktop launcher into dist/icons/hicolor: the SVG as
# the scalable icon and PNGs of the usual sizes (rsvg-convert, from librsvg2-bin).
#   assets-src/icon/make_icons.sh
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out=$(cd "$here/../.." && pwd)/dist/icons/hicolor
name=org.cellwright.Cellwright
mkdir -p "$out/scalable/apps"
cp "$here/$name.svg" "$out/scalable/apps/$name.svg"
for size in 16 24 32 48 64 128 256 512; do
    mkdir -p "$out/${size}x${size}/apps"
    rsvg-convert -w "$size" -h "$size" "$here/$name.svg" -o "$out/${size}x${size}/apps/$name.png"
done
