/*
 * Paints the loaded fraction as a strip from the left: 0.25 of a 320-wide bar fills 80.
 */
#include "ui/web/WebProgressBar.h"

#include <QPainter>

namespace ui {

WebProgressBar::WebProgressBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("progressView"));
    setAccessibleName(QStringLiteral("页面加载进度"));
    // Presses go to the widget underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void WebProgressBar::setProgress(double fraction) {
    // Values outside 0 to 1 are clamped.
    progress_ = qBound(0.0, fraction, 1.0);
    update();
}

void WebProgressBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(QRectF(0, 0, width() * progress_, height()), QColor(0x00, 0xBC, 0x00));
}

}  // namespace ui
