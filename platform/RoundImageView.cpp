#include "platform/RoundImageView.h"

#include <QPainter>
#include <QPainterPath>

namespace platform {

RoundImageView::RoundImageView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void RoundImageView::setImage(const QPixmap& image) {
    m_image = image;
    update();
}

void RoundImageView::setBorder(qreal width, const QColor& color) {
    m_borderWidth = qMax<qreal>(0, width);
    m_borderColor = color;
    update();
}

QRectF RoundImageView::circleRect() const {
    const qreal side = qMin(width(), height());
    return {(width() - side) / 2.0, (height() - side) / 2.0, side, side};
}

void RoundImageView::paintEvent(QPaintEvent*) {
    const QRectF circle = circleRect();
    if (circle.isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_image.isNull()) {
        QPainterPath clip;
        clip.addEllipse(circle);
        painter.setClipPath(clip);
        // Aspect fill: the shorter side of the image spans the circle.
        const QSizeF size =
            QSizeF(m_image.size()).scaled(circle.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(circle.center().x() - size.width() / 2,
                            circle.center().y() - size.height() / 2, size.width(), size.height());
        painter.drawPixmap(target, m_image, QRectF(m_image.rect()));
        painter.setClipping(false);
    }
    if (m_borderWidth > 0) {
        painter.setPen(QPen(m_borderColor, m_borderWidth));
        painter.setBrush(Qt::NoBrush);
        const qreal inset = m_borderWidth / 2;
        painter.drawEllipse(circle.adjusted(inset, inset, -inset, -inset));
    }
}

}  // namespace platform
