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

# Loading ring: an open purple-white arc that turns round the logo.
"$im" -size 90x90 xc:none -fill none -stroke '#FFFFFF' -strokewidth 5 \
    -draw 'arc 6,6 84,84 -80,200' -stroke '#B58CF0' -draw 'arc 6,6 84,84 200,280' \
    "${opts[@]}" "$out/loading_loop.png"

# Keyboard accessory bar: a one-point grey line along its top.
"$im" -size 375x1 xc:'#D8D8D8' "${opts[@]}" "$out/qx_app_line_down.png"

# Tab strip arrow: a grey chevron pointing down.
mkdir -p "$out/SCNavTabBar.bundle"
"$im" -size 24x24 xc:none -fill none -stroke '#666666' -strokewidth 2 \
    -draw 'polyline 6,9 12,15 18,9' "${opts[@]}" "$out/SCNavTabBar.bundle/arrow.png"

# Share sheet icons: WeChat (two speech bubbles) and Moments (a six-colour aperture).
"$im" -size 60x60 xc:none -fill '#2DC100' -draw 'circle 30,30 30,1' \
    -fill '#FFFFFF' -draw 'ellipse 25,27 14,11 0,360' -draw 'ellipse 37,36 11,9 0,360' \
    -fill '#2DC100' -draw 'circle 20,25 20,23' -draw 'circle 29,25 29,23' \
    -draw 'circle 33,35 33,33.5' -draw 'circle 41,35 41,33.5' \
    "${opts[@]}" "$out/qx_ui_wx.png"
"$im" -size 60x60 xc:none \
    -fill '#F5A623' -draw 'path "M 30,30 L 30,4 A 26,26 0 0,1 52.5,17 Z"' \
    -fill '#7ED321' -draw 'path "M 30,30 L 52.5,17 A 26,26 0 0,1 52.5,43 Z"' \
    -fill '#50E3C2' -draw 'path "M 30,30 L 52.5,43 A 26,26 0 0,1 30,56 Z"' \
    -fill '#4A90E2' -draw 'path "M 30,30 L 30,56 A 26,26 0 0,1 7.5,43 Z"' \
    -fill '#9013FE' -draw 'path "M 30,30 L 7.5,43 A 26,26 0 0,1 7.5,17 Z"' \
    -fill '#D0021B' -draw 'path "M 30,30 L 7.5,17 A 26,26 0 0,1 30,4 Z"' \
    -fill '#FFFFFF' -draw 'circle 30,30 30,20' \
    "${opts[@]}" "$out/qx_ui_pyq.png"

# First-launch guide: three phone screens (9:16) showing what each page talks about, the logo
# and the closing picture.
guide_screen() {  # name, accent colour, the drawing of the screen's content
    "$im" -size 270x480 xc:none -fill '#FFFFFF' -draw 'roundrectangle 0,0 269,479 24,24' \
        -fill "$2" -draw 'rectangle 12,40 257,110' -fill '#EEEEF3' \
        -draw "$3" "${opts[@]}" "$out/$1.png"
}
guide_screen qx_750x1334_ydy_bg01 '#7B1AD9' \
    'roundrectangle 20,130 130,230 8,8 roundrectangle 140,130 250,230 8,8 roundrectangle 20,240 130,340 8,8 roundrectangle 140,240 250,340 8,8'
guide_screen qx_2750x1334_ydy_bg02 '#5B7BFF' \
    'rectangle 20,130 250,170 rectangle 20,185 250,225 rectangle 20,240 250,280 roundrectangle 60,320 210,360 20,20'
guide_screen qx_750x1334_ydy_bg03xa '#9CA9FF' \
    'circle 135,190 135,150 rectangle 20,260 250,290 rectangle 20,300 250,330 rectangle 20,340 250,370'
"$im" -size 60x60 xc:none -fill '#FFFFFF' -draw 'roundrectangle 0,0 59,59 14,14' \
    -fill '#7B1AD9' -draw 'circle 30,30 30,12' -fill '#FFFFFF' -draw 'rectangle 27,20 33,40' \
    -draw 'rectangle 20,27 40,33' "${opts[@]}" "$out/qx_2750x1334_ydy_logo.png"
"$im" -size 150x150 xc:none -fill none -stroke '#FFFFFF' -strokewidth 4 \
    -draw 'circle 75,75 75,8' -draw 'polyline 45,78 67,100 108,55' \
    "${opts[@]}" "$out/qx_Guide4image.png"

# The application's logo as shared with a link: purple rounded square, white coin mark.
"$im" -size 120x120 xc:none -fill '#7B1AD9' -draw 'roundrectangle 0,0 119,119 26,26' \
    -fill none -stroke '#FFFFFF' -strokewidth 8 -draw 'circle 60,60 60,28' \
    -draw 'line 60,44 60,76' -draw 'line 46,60 74,60' \
    "${opts[@]}" "$out/qxgw_logo_about.png"

# The back arrow of the web pages' back button: a black chevron.
"$im" -size 44x44 xc:none -fill none -stroke '#000000' -strokewidth 4 \
    -draw 'polyline 28,8 14,22 28,36' \
    "${opts[@]}" "$out/qx_nav_back.png"

# Real-name result cards: an ID card under review (grey) and verified (purple, with a tick).
id_card() {  # name, colour, extra drawing
    "$im" -size 240x150 xc:none -fill "$2" -draw 'roundrectangle 0,0 239,149 14,14' \
        -fill '#FFFFFF' -draw 'circle 60,75 60,45' -draw 'rectangle 110,45 210,55' \
        -draw 'rectangle 110,70 190,80' -draw 'rectangle 110,95 200,105' "${@:3}" \
        "${opts[@]}" "$out/$1.png"
}
id_card cardid '#B8B8C0'
id_card cardid1 '#7B1AD9' -fill none -stroke '#FFFFFF' -strokewidth 6 \
    -draw 'polyline 180,118 195,132 222,104'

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

# New-user profile: the empty avatar ("add", a grey disc with a plus) and the camera badge
# beside it (a purple disc with a white camera).
"$im" -size 160x160 xc:none -fill '#E6E6EB' -draw 'circle 80,80 80,2' \
    -fill '#B8B8C0' -draw 'rectangle 74,44 86,116' -draw 'rectangle 44,74 116,86' \
    "${opts[@]}" "$out/add.png"
"$im" -size 48x48 xc:none -fill '#7B1AD9' -draw 'circle 24,24 24,1' \
    -fill '#FFFFFF' -draw 'roundrectangle 11,17 37,35 3,3' -draw 'rectangle 18,13 28,18' \
    -fill '#7B1AD9' -draw 'circle 24,26 24,21' -fill '#FFFFFF' -draw 'circle 24,26 24,24' \
    "${opts[@]}" "$out/qx_ui_camera.png"

# Photo slot's add button: a thin grey plus in a dashed square, on the slot's light grey.
"$im" -size 120x120 xc:none -fill none -stroke '#C4C4C8' -strokewidth 2 \
    -draw 'stroke-dasharray 8 6 roundrectangle 6,6 113,113 6,6' -strokewidth 4 \
    -draw 'line 60,34 60,86' -draw 'line 34,60 86,60' \
    "${opts[@]}" "$out/iconfont-tianjia.png"

# Phone binding fields: a phone and a padlock in grey, shown before the typed text.
"$im" -size 46x46 xc:none -fill none -stroke '#9B9B9B' -strokewidth 3 \
    -draw 'roundrectangle 13,4 33,42 4,4' -draw 'line 20,35 26,35' \
    "${opts[@]}" "$out/qx_ui_login_icon_phone.png"
"$im" -size 46x46 xc:none -fill none -stroke '#9B9B9B' -strokewidth 3 \
    -draw 'roundrectangle 9,20 37,42 4,4' -draw 'arc 14,6 32,32 180,360' \
    -draw 'line 23,28 23,34' \
    "${opts[@]}" "$out/qx_ui_login_icon_pwd.png"

# Tab bar icons, grey and (selected) purple: a house, a stack of cards, a speech bubble, a person.
tab_icon() {  # name, drawing...
    local name=$1
    shift
    for variant in "" _selected; do
        local colour='#8E8E93'
        [ -n "$variant" ] && colour='#7B1AD9'
        "$im" -size 50x50 xc:none -fill none -stroke "$colour" -strokewidth 3 "$@" \
            "${opts[@]}" "$out/${name}${variant}.png"
    done
}
tab_icon qx_tab_home -draw 'polyline 8,24 25,9 42,24' -draw 'polyline 13,20 13,41 37,41 37,20' \
    -draw 'rectangle 21,29 29,41'
tab_icon qx_tab_product -draw 'roundrectangle 9,15 41,41 4,4' -draw 'line 13,10 37,10' \
    -draw 'line 17,26 33,26' -draw 'line 17,33 28,33'
tab_icon qx_tab_message -draw 'roundrectangle 7,10 43,34 6,6' -draw 'polyline 16,34 14,43 25,34'
tab_icon qx_tab_my -draw 'circle 25,18 25,9' -draw 'arc 8,28 42,58 180,360'

ls -lR "$out"

# Partner programme: the message button (a dark envelope on the white bar), the row's chat
# button (purple bubble, darker while pressed) and the default avatar of a partner row.
"$im" -size 44x44 xc:none -fill none -stroke '#333333' -strokewidth 2.5 \
    -draw 'roundrectangle 9,13 35,31 3,3' -draw 'polyline 9,14 22,24 35,14' \
    "${opts[@]}" "$out/qx_ui_home_icon_message.png"
chat_button() {  # name, colour
    "$im" -size 44x44 xc:none -fill "$2" -draw 'roundrectangle 8,10 36,30 6,6' \
        -draw 'polygon 14,29 14,37 22,29' -fill '#FFFFFF' \
        -draw 'circle 15,20 15,18' -draw 'circle 22,20 22,18' -draw 'circle 29,20 29,18' \
        "${opts[@]}" "$out/$1.png"
}
chat_button qx_city_icon_chat01 '#7B1AD9'
chat_button qx_city_icon_chat02 '#4A0F85'
"$im" -size 90x90 xc:none -fill '#E3DDF0' -draw 'circle 45,45 45,1' \
    -fill '#FFFFFF' -draw 'circle 45,35 45,20' -draw 'ellipse 45,78 26,20 180,360' \
    "${opts[@]}" "$out/qx_icon_avatar_default.png"
