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

# Quick-action template icons (one colour on transparent): a form with a pen (declare), a hand
# taking a card (take an order), two arrows passing each other (transfer).
"$im" -size 48x48 xc:none -stroke '#333333' -strokewidth 3 -fill none \
    -draw 'roundrectangle 9,6 33,42 3,3' -draw 'line 15,16 27,16' -draw 'line 15,24 27,24' \
    -draw 'line 15,32 22,32' -draw 'line 30,38 42,22' \
    "${opts[@]}" "$out/qx_discover_icon_01.png"
"$im" -size 48x48 xc:none -stroke '#333333' -strokewidth 3 -fill none \
    -draw 'roundrectangle 14,6 40,24 3,3' -draw 'line 20,15 34,15' \
    -draw 'polyline 6,40 16,32 30,32 36,36 24,38' -draw 'line 6,40 40,40' \
    "${opts[@]}" "$out/qx_discover_icon_02.png"
"$im" -size 48x48 xc:none -stroke '#333333' -strokewidth 3 -fill none \
    -draw 'line 8,16 38,16' -draw 'polyline 30,8 38,16 30,24' \
    -draw 'line 10,32 40,32' -draw 'polyline 18,24 10,32 18,40' \
    "${opts[@]}" "$out/qx_discover_icon_03.png"

ls -l "$out"
