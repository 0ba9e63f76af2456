#include "ui/Theme.h"

#include <QWidget>

#include "platform/PlainLabel.h"

namespace ui::theme {

QColor hex(quint32 rgb, double alpha) {
    return platform::colorFromHex(rgb, alpha);
}

QFont font(qreal size) {
    return platform::PlainLabel::fontNamed(kFontName, size);
}

QFont regularFont(qreal size) {
    QFont font(platform::PlainLabel::fontFamily());
    font.setPixelSize(qMax(1, qRound(size)));
    return font;
}

QFont systemFont(qreal size) {
    return platform::PlainLabel::systemFontOfSize(size);
}

QFont boldSystemFont(qreal size) {
    QFont font = systemFont(size);
    font.setBold(true);
    return font;
}

QFont plainFont(qreal size, bool bold) {
    QFont font;
    font.setPixelSize(qMax(1, qRound(size)));
    if (bold) {
        font.setBold(true);
    }
    return font;
}

QFont pointFont(int points) {
    return QFont(QFont().family(), points);
}

QString css(quint32 rgb) {
    return hex(rgb).name();
}

namespace {
// "rgba(r,g,b,%4)": the caller fills in the alpha as it gave it (0-255 or a fraction), so Qt
// reads the same value.
QString rgbaCss(quint32 rgb) {
    const QColor colour = hex(rgb);
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue());
}
}  // namespace

QString css(quint32 rgb, int alpha) {
    return rgbaCss(rgb).arg(alpha);
}

QString css(quint32 rgb, double alpha) {
    return rgbaCss(rgb).arg(alpha);
}

QFont installedFont(qreal size) {
    QFont font(kInstalledFamily);
    font.setPixelSize(qMax(1, qRound(size)));
    return font;
}

QWidget* filledView(QWidget* parent, const QString& objectName, const QColor& colour) {
    auto* view = new QWidget(parent);
    view->setObjectName(objectName);
    view->setAutoFillBackground(true);
    // Its own role: inside a scroll area (a table's rows) it would inherit the viewport's Base
    // and fill white.
    view->setBackgroundRole(QPalette::Window);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, colour);
    view->setPalette(palette);
    return view;
}

}  // namespace ui::theme
