#!/usr/bin/env bash
# tools/check-theme.sh [SOURCE_DIR]: fails when a feature folder writes a colour or a font of its
# own: colours and fonts come from ui::theme (ui/Theme.h), so the look stays in one place.
# Allowed in a feature folder: ui::theme's names, Qt::white / Qt::black / Qt::transparent and the
# style-sheet words white, black and transparent.
set -euo pipefail
root=$(realpath "${1:-$(dirname "$0")/..}")
features=(account activities declarations home messages orders products quickapply transfers
    valuation wallet app)

# One extended regular expression per kind of finding, with its reason.
rules=(
    '#[0-9A-Fa-f]{3}([0-9A-Fa-f]{3})?([0-9A-Fa-f]{2})?\b|a "#rrggbb" colour'
    '\b0x[0-9A-Fa-f]{6}([0-9A-Fa-f]{2})?\b|a 0xRRGGBB colour'
    '\bQColor( +[A-Za-z_][A-Za-z0-9_]*)? *[({] *([0-9.]|"|u"|QString|QLatin1)|a QColor built from numbers or a name'
    '\bQColor::from(Rgb|Rgba|RgbF|Rgba64|Hsv|HsvF|Hsl|HslF|Cmyk|CmykF|String) *\( *[0-9."]|a QColor built from numbers'
    '\bq(Rgb|Rgba)\(|a QRgb built from numbers'
    '\b(rgba?|hsla?|hsva?)\(|a style-sheet colour function'
    '\bQt::(red|green|blue|cyan|magenta|yellow|gray|darkGray|lightGray|darkRed|darkGreen|darkBlue|darkCyan|darkMagenta|darkYellow|color0|color1)\b|a Qt colour other than white, black or transparent'
    '\b(color|background|background-color|border[a-z-]*|outline|selection-[a-z-]+|gridline-color) *:[^;"}]*\b(aliceblue|aqua|beige|blue|brown|coral|crimson|cyan|darkgr[ae]y|dimgr[ae]y|fuchsia|gainsboro|gold|gr[ae]y|green|indigo|ivory|khaki|lavender|lightgr[ae]y|lime|magenta|maroon|navy|olive|orange|pink|purple|red|salmon|silver|skyblue|tan|teal|tomato|violet|wheat|yellow)\b|a style-sheet colour name'
    '(Helvetica|PingFang|Arial|Noto Sans|DejaVu|Nimbus|Droid|Times New Roman|Courier)|a font family'
    '\b(setFamily|setFamilies|setFontNamed|fontNamed|systemFontOfSize|setPixelSize|setPointSizeF?|setBold|setWeight|setItalic|setStretch|setLetterSpacing)\b|a font built outside the theme'
    '\bQFont( +[A-Za-z_][A-Za-z0-9_]*)? *(\( *[^) ]|\{|;)|a QFont built outside the theme'
    '"[^"]*\bfont(-family|-size|-weight|-style)? *:|a style-sheet font'
)

# Lines each rule must find (the check checks itself), and lines no rule may find.
must_find=(
    'label->setStyleSheet(QStringLiteral("color: #7B1AD9;"));'
    'x->setStyleSheet(QStringLiteral("border: 1px solid #ccc;"));'
    'constexpr quint32 kGrey = 0x999999;'
    'palette.setColor(QPalette::Window, QColor(0xF2, 0xF2, 0xF2));'
    'const QColor grey(0x80, 0x80, 0x80);'
    'return QColor::fromRgbF(0.51f, 0.52f, 0.55f);'
    'QColor c = QColor("#123456");'
    'p.setColor(QPalette::Text, qRgb(1, 2, 3));'
    'w->setStyleSheet(QStringLiteral("background: rgba(0,0,0,51);"));'
    'label->setTextColor(Qt::lightGray);'
    'b->setStyleSheet(QStringLiteral("border: 1px solid lightgrey; color: red;"));'
    'label->setFontNamed(QStringLiteral("Helvetica-light"), 18);'
    'title->setStyleSheet(QStringLiteral("font-family:Arial;"));'
    'label->setFont(platform::PlainLabel::systemFontOfSize(12));'
    'f.setPixelSize(22);'
    'QFont big;'
    'run(text, QFont(QFont().family(), 22), colour);'
    'b->setStyleSheet(QStringLiteral("QPushButton { font-size: 14px; }"));'
)
must_pass=(
    '#include "ui/Theme.h"'
    '#define BROKER_X 1'
    'label->setStyleSheet(QStringLiteral("color: %1;").arg(ui::theme::css(ui::theme::kAccent)));'
    'label->setFont(ui::theme::font(14));'
    'palette.setColor(QPalette::Window, Qt::white);'
    'w->setStyleSheet(QStringLiteral("#card { background: white; border: none; }"));'
    'button->setStyleSheet(QStringLiteral("QPushButton { color: black; background: transparent; }"));'
    '// An installed font: the number must end before the phone circle.'
    'const int width = QFontMetrics(label->font()).horizontalAdvance(text);'
    'QFont textFont() {'
    'Run{QStringLiteral(" 万元  "), ui::theme::font(14), grey},'
    'QLabel* label = new QLabel(QStringLiteral("transfer"));'
)

status=0
# Each sample line to find must be found by some rule; each allowed line by none.
found=()
for rule in "${rules[@]}"; do
    while IFS= read -r n; do
        found[n]=1
    done < <(printf '%s\n' "${must_find[@]}" | grep -nE -- "${rule%|*}" | cut -d: -f1)
    if hits=$(printf '%s\n' "${must_pass[@]}" | grep -E -- "${rule%|*}"); then
        echo "check-theme: the rule for ${rule##*|} finds an allowed line: $hits" >&2
        status=1
    fi
done
for i in "${!must_find[@]}"; do
    if [ -z "${found[i + 1]:-}" ]; then
        echo "check-theme: no rule finds: ${must_find[i]}" >&2
        status=1
    fi
done
[ "$status" = 0 ] || exit "$status"

cd "$root"
for rule in "${rules[@]}"; do
    if hits=$(grep -rnE --include='*.cpp' --include='*.h' -- "${rule%|*}" "${features[@]}"); then
        while IFS= read -r hit; do
            echo "$hit: ${rule##*|}; take it from ui::theme (ui/Theme.h)" >&2
        done <<<"$hits"
        status=1
    fi
done
exit "$status"
