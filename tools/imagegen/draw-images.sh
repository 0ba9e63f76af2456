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

# Share targets: a WeChat chat (green square, two white speech bubbles) and WeChat Moments
# (a ring of coloured petals).
"$im" -size 100x100 xc:none -fill '#2DC100' -draw 'roundrectangle 0,0 99,99 22,22' \
    -fill '#FFFFFF' -draw 'ellipse 40,44 26,21 0,360' -draw 'polygon 24,58 20,74 38,62' \
    -draw 'ellipse 64,62 21,17 0,360' -draw 'polygon 78,74 82,86 70,77' \
    -fill '#2DC100' -draw 'circle 31,40 31,36' -draw 'circle 49,40 49,36' \
    -draw 'circle 57,60 57,57' -draw 'circle 71,60 71,57' \
    "${opts[@]}" "$out/qx_ui_wx.png"
"$im" -size 100x100 xc:none -fill '#FFFFFF' -draw 'roundrectangle 0,0 99,99 22,22' \
    -fill '#F5A623' -draw 'path "M 50,50 L 50,14 A 36,36 0 0,1 81,32 Z"' \
    -fill '#7ED321' -draw 'path "M 50,50 L 81,32 A 36,36 0 0,1 81,68 Z"' \
    -fill '#4A90E2' -draw 'path "M 50,50 L 81,68 A 36,36 0 0,1 50,86 Z"' \
    -fill '#9013FE' -draw 'path "M 50,50 L 50,86 A 36,36 0 0,1 19,68 Z"' \
    -fill '#D0021B' -draw 'path "M 50,50 L 19,68 A 36,36 0 0,1 19,32 Z"' \
    -fill '#F8E71C' -draw 'path "M 50,50 L 19,32 A 36,36 0 0,1 50,14 Z"' \
    -fill '#FFFFFF' -draw 'circle 50,50 50,36' \
    "${opts[@]}" "$out/qx_ui_pyq.png"

# A one-point separator line, light grey, stretched to its view's width.
"$im" -size 375x1 xc:'#E5E5E5' "${opts[@]}" "$out/qx_app_line_down.png"

# The application's logo as shared with a link: purple rounded square, white coin mark.
"$im" -size 120x120 xc:none -fill '#7B1AD9' -draw 'roundrectangle 0,0 119,119 26,26' \
    -fill none -stroke '#FFFFFF' -strokewidth 8 -draw 'circle 60,60 60,28' \
    -draw 'line 60,44 60,76' -draw 'line 46,60 74,60' \
    "${opts[@]}" "$out/qxgw_logo_about.png"

# The back arrow of the web pages' back button: a black chevron.
"$im" -size 44x44 xc:none -fill none -stroke '#000000' -strokewidth 4 \
    -draw 'polyline 28,8 14,22 28,36' \
    "${opts[@]}" "$out/qx_nav_back.png"

ls -l "$out"
