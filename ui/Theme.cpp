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
