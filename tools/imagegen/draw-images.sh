#!/usr/bin/env bash
# Draws the application's own simple images into resources/images with ImageMagick
# (apt-get install imagemagick). The output carries no timestamps, so reruns give the same
# files.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=resources/images
mkdir -p "$out"
im=/usr/bin/convert  # the ImageMagick binary, not a wrapper earlier in PATH
opts=(-strip -define png:exclude-chunks=date,time)

# Navigation bar background: white with a hairline at the bottom edge.
"$im" -size 375x64 xc:'#FFFFFF' -fill '#E5E5E5' -draw 'rectangle 0,63 374,63' \
    "${opts[@]}" "$out/nav_bar.png"

# Empty-state picture: an open tray in light grey on transparent.
"$im" -size 120x120 xc:none -stroke '#C8C8CC' -strokewidth 4 -fill none \
    -draw 'roundrectangle 20,40 100,96 8,8' \
    -draw 'polyline 20,70 44,70 50,80 70,80 76,70 100,70' \
    -draw 'line 40,20 44,32' -draw 'line 60,16 60,30' -draw 'line 80,20 76,32' \
    "${opts[@]}" "$out/qx_icon_none.png"

# Loading logo: a purple disc with a white coin mark, the centre of the loading ring.
"$im" -size 60x60 xc:none -fill '#7B1AD9' -draw 'circle 30,30 30,3' \
    -fill none -stroke '#FFFFFF' -strokewidth 4 -draw 'circle 30,30 30,14' \
    -draw 'line 30,22 30,38' -draw 'line 23,30 37,30' \
    "${opts[@]}" "$out/loading_logo.png"

ls -l "$out"
