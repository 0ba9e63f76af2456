/*
 * Fills the widget from its stored colours: each setter keeps its value and schedules a repaint,
 * and paintEvent builds the gradient anew.
 */
#include "platform/GradientView.h"

#include <QLinearGradient>
#include <QPainter>

namespace platform {

GradientView::GradientView(QWidget* parent) : QWidget(parent) {}

void GradientView::setColors(const QList<QColor>& colors) {
    m_colors = colors;
    update();
}

void GradientView::setLocations(const QList<qreal>& locations) {
    m_locations = locations;
    update();
}

void GradientView::setStartPoint(const QPointF& point) {
    m_start = point;
    update();
}

void GradientView::setEndPoint(const QPointF& point) {
    m_end = point;
    update();
}

void GradientView::paintEvent(QPaintEvent*) {
    if (m_colors.isEmpty()) {
        return;
    }
    QPainter painter(this);
    // One colour is a flat fill; returning here also keeps last above 0 in the division below.
    if (m_colors.size() == 1) {
        painter.fillRect(rect(), m_colors.first());
        return;
    }
    // Unit points become pixels: in a 200 by 100 view the default line runs from (100, 0) to (100,
    // 100).
    const QPointF start(m_start.x() * width(), m_start.y() * height());
    const QPointF end(m_end.x() * width(), m_end.y() * height());
    QLinearGradient gradient(start, end);
    // Locations that do not match the colours are ignored rather than read past their end.
    const bool useLocations = m_locations.size() == m_colors.size();
    const qsizetype last = m_colors.size() - 1;
    for (qsizetype i = 0; i <= last; ++i) {
        // Three colours without locations land at 0, 0.5 and 1. Given locations are clamped
        // because QGradient ignores stops outside 0..1.
        const qreal at =
            useLocations ? qBound<qreal>(0.0, m_locations.at(i), 1.0) : qreal(i) / last;
        gradient.setColorAt(at, m_colors.at(i));
    }
    painter.fillRect(rect(), gradient);
}

}  // namespace platform
