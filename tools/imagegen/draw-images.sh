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

# System message bubble tail: a white wedge pointing left, outlined like the bubble.
"$im" -size 14x28 xc:none -fill '#FFFFFF' -stroke '#B4B3B3' -strokewidth 1 \
    -draw 'polyline 14,4 1,14 14,24' "${opts[@]}" "$out/system_message2_bg.png"

# Expandable message row arrow: a grey chevron pointing down (turned up while open).
"$im" -size 28x28 xc:none -fill none -stroke '#999999' -strokewidth 3 \
    -draw 'polyline 7,10 14,18 21,10' "${opts[@]}" "$out/qx_message_arrow_down.png"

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

# Security centre rows: a purple tick in a ring when a row is complete, a grey ring otherwise,
# and the grey arrow of a row that opens a screen.
"$im" -size 44x44 xc:none -fill '#7B1AD9' -draw 'circle 22,22 22,2' -fill none \
    -stroke '#FFFFFF' -strokewidth 4 -draw 'polyline 12,23 19,30 32,15' \
    "${opts[@]}" "$out/qx_ui_safe_yes.png"
"$im" -size 44x44 xc:none -fill none -stroke '#C5C5C7' -strokewidth 3 \
    -draw 'circle 22,22 22,4' "${opts[@]}" "$out/qx_ui_safe_no.png"
"$im" -size 24x40 xc:none -fill none -stroke '#C5C5C7' -strokewidth 3 \
    -draw 'polyline 7,8 17,20 7,32' "${opts[@]}" "$out/qx_ui_arrow_right.png"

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

# "My" tab: the settings gear, the cells' round icons (wallet, verification, orders, feedback,
# service, partners, about), the pressed-cell background, the balance's eyes, the wallet row's
# arrow, the guide's close button and picture.
"$im" -size 44x44 xc:none -fill none -stroke '#333333' -strokewidth 4 \
    -draw 'circle 22,22 22,10' -draw 'line 22,2 22,8' -draw 'line 22,36 22,42' \
    -draw 'line 2,22 8,22' -draw 'line 36,22 42,22' -draw 'line 8,8 12,12' \
    -draw 'line 32,32 36,36' -draw 'line 8,36 12,32' -draw 'line 32,12 36,8' \
    "${opts[@]}" "$out/qx_2icon_setting.png"
cell_icon() {  # name, colour, drawing in white...
    local name=$1 colour=$2
    shift 2
    "$im" -size 70x70 xc:none -fill "$colour" -draw 'circle 35,35 35,1' \
        -fill none -stroke '#FFFFFF' -strokewidth 4 "$@" "${opts[@]}" "$out/$name.png"
}
cell_icon qx_2icon_70x70_money '#F5A623' -draw 'roundrectangle 17,22 53,50 4,4' \
    -draw 'line 17,31 53,31' -draw 'line 42,41 47,41'
cell_icon qx_2icon_70x70_vip '#7B1AD9' -draw 'polyline 35,15 52,22 52,36 35,55 18,36 18,22 35,15' \
    -draw 'polyline 27,35 33,41 44,29'
cell_icon qx_2icon_70x70_paper '#4A90E2' -draw 'roundrectangle 22,15 48,55 3,3' \
    -draw 'line 28,26 42,26' -draw 'line 28,34 42,34' -draw 'line 28,42 37,42'
cell_icon qx_2icon_70x70_qa '#50C878' -draw 'roundrectangle 15,18 55,46 6,6' \
    -draw 'polyline 24,46 22,55 33,46' -draw 'line 25,32 45,32'
cell_icon qx_2icon_70x70_servise '#D0021B' -draw 'arc 18,18 52,52 180,360' \
    -draw 'roundrectangle 15,33 22,46 2,2' -draw 'roundrectangle 48,33 55,46 2,2'
cell_icon qx_2icon_70x70_partner '#F56A23' -draw 'circle 27,28 27,21' -draw 'circle 45,30 45,24' \
    -draw 'arc 14,38 40,62 180,360' -draw 'arc 34,40 56,60 180,360'
cell_icon qx_2icon_70x70_about '#8E8E93' -draw 'circle 35,35 35,17' -draw 'line 35,32 35,45' \
    -draw 'point 35,25'
"$im" -size 20x20 xc:'#E8E8E8' "${opts[@]}" "$out/qx_btn_Highlighted.png"
"$im" -size 26x16 xc:none -fill none -stroke '#8E8E93' -strokewidth 2 \
    -draw 'ellipse 13,8 11,6 0,360' -fill '#8E8E93' -draw 'circle 13,8 13,5' \
    "${opts[@]}" "$out/icon_2eye_open.png"
"$im" -size 26x16 xc:none -fill none -stroke '#8E8E93' -strokewidth 2 \
    -draw 'arc 2,-4 24,10 20,160' -draw 'line 6,9 4,13' -draw 'line 13,11 13,15' \
    -draw 'line 20,9 22,13' "${opts[@]}" "$out/icon_2eye_cloze.png"
"$im" -size 14x17 xc:none -fill none -stroke '#C7C7CC' -strokewidth 2 \
    -draw 'polyline 4,2 10,8.5 4,15' "${opts[@]}" "$out/right-1.png"
"$im" -size 70x70 xc:none -fill none -stroke '#FFFFFF' -strokewidth 4 \
    -draw 'circle 35,35 35,4' -draw 'line 24,24 46,46' -draw 'line 46,24 24,46' \
    "${opts[@]}" "$out/qx_2close.png"
# The guide: the "my" page sketched, with the balance's eye and the header ringed.
"$im" -size 325x587 xc:none -fill none -stroke '#FFFFFF' -strokewidth 3 \
    -draw 'roundrectangle 40,20 285,540 18,18' -draw 'rectangle 55,60 270,140' \
    -draw 'circle 90,100 90,78' -draw 'line 125,90 220,90' -draw 'line 125,110 190,110' \
    -draw 'rectangle 55,160 270,230' -draw 'line 70,205 170,205' \
    -stroke '#F5A623' -strokewidth 4 -draw 'ellipse 200,205 30,18 0,360' \
    -draw 'ellipse 162,100 80,34 0,360' -draw 'polyline 230,250 260,330 250,300' \
    -draw 'polyline 260,330 272,302' "${opts[@]}" "$out/qx_2wewe.png"

# Consultant level cards: the five steps of the ladder, each in its metal's colours with as many
# stars as its level.
level_card() {  # name, top colour, bottom colour, stars
    local name=$1 top=$2 bottom=$3 stars=$4 draw=()
    for ((i = 0; i < stars; i++)); do
        local x=$((40 + i * 26))
        draw+=(-draw "polygon $x,130 $((x + 4)),141 $((x + 15)),141 $((x + 6)),148 $((x + 9)),159 $x,152 $((x - 9)),159 $((x - 6)),148 $((x - 15)),141 $((x - 4)),141")
    done
    "$im" -size 300x180 gradient:"$top"-"$bottom" \
        \( -size 300x180 xc:none -fill white -draw 'roundrectangle 0,0 299,179 16,16' \) \
        -compose CopyOpacity -composite -compose Over \
        -fill none -stroke '#FFFFFF' -strokewidth 3 -draw 'roundrectangle 24,24 74,62 6,6' \
        -draw 'line 24,43 74,43' -stroke none -fill '#FFFFFF' "${draw[@]}" \
        "${opts[@]}" "$out/$name.png"
}
level_card qx_puka '#9FA6B2' '#6B7280' 1
level_card qx_yinka '#D9DDE3' '#8D96A3' 2
level_card qx_jinka '#F7D774' '#C8962E' 3
level_card qx_baijin '#E8E4F2' '#A89CC8' 4
level_card qx_heijin '#4A4A52' '#141418' 5
# Benefit rows: a one-point line along their top (the bottom one is qx_app_line_down).
"$im" -size 375x1 xc:'#D8D8D8' "${opts[@]}" "$out/qx_app_line_up.png"
# About page: three square pictures (rates going down, a checked customer, a rising flame).
about_picture() {  # name, accent colour, the drawing
    "$im" -size 250x250 xc:none -fill "$2" -draw 'circle 125,125 125,10' -fill '#FFFFFF' \
        -stroke '#FFFFFF' -strokewidth 6 -draw "$3" "${opts[@]}" "$out/$1.png"
}
about_picture qx_2750x1334_ydy_bg01 '#7B1AD9' 'polyline 60,80 110,130 140,110 190,170'
about_picture qx_2750x1334_ydy_bg03 '#E0533A' \
    'path "M 125,60 C 170,110 180,150 150,190 L 100,190 C 70,150 90,110 125,60 Z"'

# Hotline sheet: a telephone handset in a ring, grey at rest and purple while pressed.
phone_button() {  # name, colour
    "$im" -size 84x84 xc:none -fill none -stroke "$2" -strokewidth 4 -draw 'circle 42,42 42,4' \
        -fill "$2" -stroke none \
        -draw 'path "M 28,24 L 36,22 L 40,34 L 34,38 C 37,45 41,49 47,51 L 51,45 L 63,49 L 61,57 C 45,60 25,44 28,24 Z"' \
        "${opts[@]}" "$out/$1.png"
}
phone_button qx_phone_84x84_b '#7B1AD9'
phone_button qx_phone_84x84_a '#4C1F85'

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

# Filter menu arrow: a small grey triangle pointing down (turned up while its picker is open).
"$im" -size 16x8 xc:none -fill '#999999' -draw 'polygon 0,0 16,0 8,8' \
    "${opts[@]}" "$out/right.png"

# Drop-down mark of a field and of the commission breakdown: a purple chevron pointing down.
"$im" -size 32x32 xc:none -fill none -stroke '#7B1AD9' -strokewidth 3 \
    -draw 'polyline 8,12 16,20 24,12' "${opts[@]}" "$out/select.png"

# Share button of the product page: a box with an arrow leaving it upwards, in purple.
"$im" -size 44x44 xc:none -fill none -stroke '#7B1AD9' -strokewidth 3 \
    -draw 'polyline 15,18 10,18 10,36 34,36 34,18 29,18' \
    -draw 'line 22,6 22,26' -draw 'polyline 16,12 22,6 28,12' \
    "${opts[@]}" "$out/qx_zd_icon_share.png"

# Home page: the title logo, the banner placeholder, the city button's pin, the two counters'
# icons, the tools (toolbox, trophy cup, flag), the "更多服务" entries (ranking, insurance) and
# the guide picture.
"$im" -size 88x88 xc:none -fill '#7B1AD9' -draw 'roundrectangle 4,4 84,84 18,18' \
    -fill none -stroke '#FFFFFF' -strokewidth 7 -draw 'circle 44,44 44,20' \
    -draw 'line 44,32 44,56' -draw 'line 32,44 56,44' "${opts[@]}" "$out/logo.png"
"$im" -size 750x352 gradient:'#EDE4F8'-'#D9C8F0' -fill none -stroke '#FFFFFF' -strokewidth 6 \
    -draw 'roundrectangle 315,116 435,236 14,14' -draw 'polyline 330,220 365,170 390,200 405,185 420,220' \
    -draw 'circle 400,145 400,135' "${opts[@]}" "$out/placeholder.png"
"$im" -size 30x30 xc:none -fill '#FFFFFF' -draw 'path "M 15,28 L 6,14 A 9.5,9.5 0 1,1 24,14 Z"' \
    -fill '#7B1AD9' -draw 'circle 15,11 15,7' "${opts[@]}" "$out/qx_2icon_location.png"
counter_icon() {  # name, colour, drawing in white...
    local name=$1 colour=$2
    shift 2
    "$im" -size 90x90 xc:none -fill "$colour" -draw 'circle 45,45 45,2' \
        -fill none -stroke '#FFFFFF' -strokewidth 5 "$@" "${opts[@]}" "$out/$name.png"
}
counter_icon qx_2icon_90x90_dk '#F5A623' -draw 'roundrectangle 24,30 66,62 5,5' \
    -draw 'line 24,40 66,40' -draw 'line 45,48 45,56'
counter_icon qx_2icon_90x90_jd '#7B1AD9' -draw 'polyline 24,40 45,26 66,40' \
    -draw 'roundrectangle 28,40 62,66 3,3' -draw 'polyline 36,53 43,60 55,47'
cell_icon qx_2icon_70x70_box '#4A90E2' -draw 'roundrectangle 15,27 55,52 3,3' \
    -draw 'roundrectangle 27,19 43,27 2,2' -draw 'line 15,37 55,37'
cell_icon qx_2icon_70x70_cup '#F5A623' -draw 'polyline 23,17 47,17 45,36 35,42 25,36 23,17' \
    -draw 'line 35,42 35,51' -draw 'line 26,53 44,53' -draw 'arc 14,19 26,31 90,270' \
    -draw 'arc 44,19 56,31 270,90'
cell_icon qx_2icon_70x70_frag '#50C878' -draw 'line 22,15 22,56' \
    -draw 'polyline 22,17 50,22 22,37'
cell_icon qx_2icon_70x70_rank '#D0021B' -draw 'rectangle 15,38 27,54' -draw 'rectangle 29,24 41,54' \
    -draw 'rectangle 43,32 55,54'
cell_icon qx_2icon_70x70_baoxian '#8B572A' \
    -draw 'polyline 35,14 53,21 53,35 35,56 17,35 17,21 35,14' -draw 'line 35,24 35,44' \
    -draw 'line 25,34 45,34'
"$im" -size 325x587 xc:none -fill none -stroke '#FFFFFF' -strokewidth 3 \
    -draw 'roundrectangle 40,20 285,540 18,18' -draw 'rectangle 55,40 270,120' \
    -draw 'rectangle 55,130 160,190' -draw 'rectangle 165,130 270,190' \
    -draw 'line 70,215 255,215' -draw 'line 70,240 255,240' -draw 'rectangle 55,270 270,330' \
    -stroke '#F5A623' -strokewidth 4 -draw 'ellipse 80,60 42,20 0,360' \
    -draw 'ellipse 162,160 118,40 0,360' -draw 'polyline 200,360 240,200 226,228' \
    -draw 'polyline 240,200 252,230' "${opts[@]}" "$out/qx_2yyyy01.png"

# City chooser: its cancel button shows the filter menus' arrow ("right", above).

# Declaration ranking: the crowns of the first three (gold, silver, bronze).
crown() {  # name, colour
    "$im" -size 32x28 xc:none -fill "$2" -stroke '#FFFFFF' -strokewidth 1.5 \
        -draw 'polygon 3,9 10,16 16,4 22,16 29,9 26,24 6,24' "${opts[@]}" "$out/$1.png"
}
crown huangguan1 '#FFD202'
crown huangguan2 '#C1BFBF'
crown huangguan3 '#AD8560'

# Insurance products: the row's shield.
"$im" -size 70x70 xc:none -fill '#4A90E2' \
    -draw 'polygon 35,4 62,14 62,34 35,66 8,34 8,14' -fill none -stroke '#FFFFFF' \
    -strokewidth 5 -draw 'polyline 22,35 31,44 48,26' "${opts[@]}" "$out/qx_ui_icon_promiss.png"

# Transfer rows: the customer has a house, a car (purple badges).
"$im" -size 36x36 xc:none -fill '#7B1AD9' -draw 'roundrectangle 0,0 35,35 6,6' \
    -fill '#FFFFFF' -draw 'polygon 18,7 30,18 26,18 26,29 10,29 10,18 6,18' \
    -fill '#7B1AD9' -draw 'rectangle 15,21 21,29' "${opts[@]}" "$out/qxgw_sss_icon_house_y.png"
"$im" -size 36x36 xc:none -fill '#7B1AD9' -draw 'roundrectangle 0,0 35,35 6,6' \
    -fill '#FFFFFF' -draw 'polygon 9,17 12,10 24,10 27,17 30,17 30,26 6,26 6,17' \
    -fill '#7B1AD9' -draw 'circle 12,26 12,23' -draw 'circle 24,26 24,23' \
    "${opts[@]}" "$out/qxgw_sss_icon_car_y.png"

# Order steps: a lit step is a gold disc, a step still ahead a white disc with a gold ring.
"$im" -size 60x60 xc:none -fill '#BF8855' -draw 'circle 30,30 30,3' \
    "${opts[@]}" "$out/yuan1.png"
"$im" -size 60x60 xc:none -fill '#FFFFFF' -stroke '#BF8855' -strokewidth 4 \
    -draw 'circle 30,30 30,5' "${opts[@]}" "$out/yuan2.png"
# Coupon stubs: the ticket's right end in the coupon's colour (red, brown; light grey once used
# or expired, so the grey amount reads on it), a dashed tear line along the left edge and round
# notches top and bottom.
for stub in "q1:#D2372C" "q2:#613B1B" "q3:#E8E8E8"; do
    "$im" -size 104x100 xc:"${stub#*:}" -fill '#FFFFFF' \
        -draw 'circle 0,0 0,7' -draw 'circle 0,99 0,92' \
        -stroke '#FFFFFF' -strokewidth 1 -draw 'stroke-dasharray 4 3 line 1,10 1,90' \
        "${opts[@]}" "$out/${stub%%:*}.png"
done
# Transfer detail: the save heart, an outline while not saved and filled once saved.
"$im" -size 44x44 xc:none -fill none -stroke '#7B1AD9' -strokewidth 3 \
    -draw 'path "M 22,35 C 10,26 6,20 8,14 C 10,8 18,7 22,13 C 26,7 34,8 36,14 C 38,20 34,26 22,35 Z"' \
    "${opts[@]}" "$out/qx_zd_icon_love_1.png"
"$im" -size 44x44 xc:none -fill '#E40003' -stroke '#E40003' -strokewidth 3 \
    -draw 'path "M 22,35 C 10,26 6,20 8,14 C 10,8 18,7 22,13 C 26,7 34,8 36,14 C 38,20 34,26 22,35 Z"' \
    "${opts[@]}" "$out/qx_zd_icon_love_2.png"

# Choosing the taker: the chosen row's mark (a filled purple tick) and the others' empty ring.
"$im" -size 44x44 xc:none -fill '#7B1AD9' -draw 'circle 22,22 22,3' -fill none \
    -stroke '#FFFFFF' -strokewidth 4 -draw 'polyline 12,22 19,29 32,15' \
    "${opts[@]}" "$out/qx_icon_dis_k_over.png"
"$im" -size 44x44 xc:none -fill none -stroke '#C7C7C7' -strokewidth 3 \
    -draw 'circle 22,22 22,4' "${opts[@]}" "$out/qx_icon_dis_k_02.png"

# One's own transfer: the edit button, a purple pencil.
"$im" -size 44x44 xc:none -fill none -stroke '#7B1AD9' -strokewidth 3 \
    -draw 'polygon 12,32 14,25 29,10 34,15 19,30' -draw 'line 26,13 31,18' \
    -draw 'line 10,36 34,36' "${opts[@]}" "$out/qx_zd_icon_edit.png"

# Take overlay: the call button, purple at rest, darker while pressed, grey until usable.
phone_button qx_ui_phonedown '#7B1AD9'
phone_button qx_ui_phonenormal '#4C1F85'
phone_button qx_ui_phoneunable '#CCCCCC'
# Valuation records: a grey trash can; the timeline's steps (a purple ring) and its last step
# (a filled purple disc with a tick).
"$im" -size 40x40 xc:none -fill none -stroke '#999999' -strokewidth 2 \
    -draw 'line 12,13 28,13' -draw 'line 17,13 17,10' -draw 'line 17,10 23,10' \
    -draw 'line 23,10 23,13' -draw 'polyline 14,15 15,30 25,30 26,15' \
    -draw 'line 18,18 18,27' -draw 'line 22,18 22,27' "${opts[@]}" "$out/Trash_Icon.png"
"$im" -size 36x36 xc:none -fill '#FFFFFF' -stroke '#7B1AD9' -strokewidth 4 \
    -draw 'circle 18,18 18,4' "${opts[@]}" "$out/tijiao_icon.png"
"$im" -size 36x36 xc:none -fill '#7B1AD9' -draw 'circle 18,18 18,2' -fill none \
    -stroke '#FFFFFF' -strokewidth 3 -draw 'polyline 10,18 16,24 26,12' \
    "${opts[@]}" "$out/pinggu_icon.png"
# Activities: the category icons (a coloured disc with a white mark), the row badges (in
# review, failed review, expired, cancelled) and the detail's edit item.
category_icon() {  # name, colour, the mark
    "$im" -size 40x40 xc:none -fill "$2" -draw 'circle 20,20 20,1' -fill '#FFFFFF' \
        -stroke '#FFFFFF' -strokewidth 2 -draw "$3" "${opts[@]}" "$out/$1.png"
}
category_icon q_event_tip_01talk '#6666FF' 'roundrectangle 9,11 31,25 4,4 polygon 14,25 20,25 13,31'
category_icon q_event_tip_02foods '#FF6600' 'line 14,10 14,30 line 11,10 11,17 line 17,10 17,17 ellipse 26,15 3,6 0,360 line 26,20 26,30'
category_icon q_event_tip_03tours '#339933' 'polygon 8,29 17,13 23,22 27,17 33,29'
category_icon q_event_tip_04ktv '#663399' 'roundrectangle 16,8 24,22 4,4 line 20,22 20,31 line 15,31 25,31'
category_icon q_event_tip_05sport '#CC0000' 'fill none circle 20,20 20,9 line 9,20 31,20 line 20,9 20,31'
category_icon q_event_tip_06others '#6A3906' 'circle 12,20 12,18 circle 20,20 20,18 circle 28,20 28,18'
status_badge() {  # name, colour, the two characters
    "$im" -size 56x56 xc:none -fill none -stroke "$2" -strokewidth 3 \
        -draw 'circle 28,28 28,4' -fill "$2" -stroke none -font Noto-Sans-CJK-SC -pointsize 15 \
        -gravity center -annotate -20x-20+0+0 "$3" "${opts[@]}" "$out/$1.png"
}
status_badge q_event_stu_01 '#FF0000' '审核'
status_badge q_event_stu_02 '#FF9900' '未过'
status_badge q_event_stu_03 '#999999' '过期'
status_badge q_event_stu_04 '#999999' '取消'
# Message tab: the system messages' icon, a white envelope on a purple disc.
"$im" -size 112x112 xc:none -fill '#7B1AD9' -draw 'circle 56,56 56,2' \
    -fill '#FFFFFF' -draw 'roundrectangle 28,36 84,76 5,5' -fill none -stroke '#7B1AD9' \
    -strokewidth 4 -draw 'polyline 30,40 56,60 82,40' "${opts[@]}" "$out/qx_mass_normal.png"
