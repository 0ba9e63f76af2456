/*
 * Paints a pixmap clipped to the view's centred circle, then strokes an optional ring over it. The
 * setters only store state and request a repaint; all geometry is worked out in paintEvent() from
 * the current size. A remote address first puts the placeholder in place, and the loader's
 * callback swaps in the real image later. The request counter ties that callback to the latest
 * call.
 */
#include "platform/RoundImageView.h"

#include <QPainter>
#include <QPainterPath>

#include "platform/ImageLoader.h"

namespace platform {

RoundImageView::RoundImageView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void RoundImageView::setImage(const QPixmap& image) {
    // The pending load was given this same counter, so changing it makes that load's result
    // outdated.
    ++m_request;
    m_url = QUrl();
    m_image = image;
    m_showingPlaceholder = false;
    update();
}

void RoundImageView::setImageURL(const QUrl& url, const QPixmap& placeholder,
                                 std::function<void(bool ok)> done) {
    m_url = url;
    m_image = placeholder;
    m_showingPlaceholder = true;
    update();
    ImageLoader::instance()->loadLatest(url, this, m_request, [this, done](const QImage& loaded) {
        // A null image means failure: the placeholder and its flag stay as they are, and done
        // still runs, with false.
        if (!loaded.isNull()) {
            m_image = QPixmap::fromImage(loaded);
            m_showingPlaceholder = false;
            update();
        }
        if (done) {
            done(!loaded.isNull());
        }
    });
}

void RoundImageView::setImageMargin(qreal margin) {
    m_imageMargin = qMax<qreal>(0, margin);
    update();
}

void RoundImageView::setBorder(qreal width, const QColor& color) {
    m_borderWidth = qMax<qreal>(0, width);
    m_borderColor = color;
    update();
}

// In a 100 x 60 view the side is 60 and the circle's square starts at (20, 0).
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
    const QRectF inner =
        circle.adjusted(m_imageMargin, m_imageMargin, -m_imageMargin, -m_imageMargin);
    if (!m_image.isNull() && !inner.isEmpty()) {
        QPainterPath clip;
        clip.addEllipse(inner);
        painter.setClipPath(clip);
        // Aspect fill: the shorter side of the image spans the circle.
        const QSizeF size =
            QSizeF(m_image.size()).scaled(inner.size(), Qt::KeepAspectRatioByExpanding);
        // Centred on the circle, so the overflow is cut equally on both sides. With a 56-wide
        // inner circle centred at (50, 30), a 200 x 100 image scales to 112 x 56 and starts at
        // (-6, 2).
        const QRectF target(inner.center().x() - size.width() / 2,
                            inner.center().y() - size.height() / 2, size.width(), size.height());
        painter.drawPixmap(target, m_image, QRectF(m_image.rect()));
        painter.setClipping(false);
    }
    if (m_borderWidth > 0) {
        painter.setPen(QPen(m_borderColor, m_borderWidth));
        painter.setBrush(Qt::NoBrush);
        // A pen straddles its path, so half its width is taken off to keep the whole ring inside
        // the circle.
        const qreal inset = m_borderWidth / 2;
        painter.drawEllipse(circle.adjusted(inset, inset, -inset, -inset));
    }
}

}  // namespace platform
