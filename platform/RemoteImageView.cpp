/*
 * Paints one picture, scaled by the content mode and clipped to rounded corners, which is either
 * set directly or loaded from a URL behind a placeholder. Setters that affect the drawing change
 * their fields and call refresh(), which settles whether the view counts as opaque and schedules
 * the paint; a picture that arrives from the loader takes the same way.
 */
#include "platform/RemoteImageView.h"

#include <QPainter>
#include <QPainterPath>

#include "platform/ImageLoader.h"

namespace platform {

RemoteImageView::RemoteImageView(QWidget* parent) : QWidget(parent) {}

ImageLoader* RemoteImageView::loader() const {
    return m_loader ? m_loader : ImageLoader::instance();
}

void RemoteImageView::setImageLoader(ImageLoader* loader) {
    // Applies from the next setImageURL() on; null goes back to the shared loader.
    m_loader = loader;
}

void RemoteImageView::setImageURL(const QUrl& url, const QImage& placeholder,
                                  std::function<void(bool ok)> done) {
    // The placeholder is in place before the load starts, so an answer that comes at once is not
    // overwritten by it.
    m_url = url;
    m_image = placeholder;
    m_showingPlaceholder = true;
    m_loading = true;
    refresh();
    loader()->loadLatest(url, this, m_request, [this, done](const QImage& image) {
        m_loading = false;
        // On failure the placeholder stays, and done and the signal still report the result.
        const bool ok = !image.isNull();
        if (ok) {
            m_image = image;
            m_showingPlaceholder = false;
            refresh();
        }
        if (done) {
            done(ok);
        }
        Q_EMIT imageLoaded(ok);
    });
}

void RemoteImageView::setImage(const QImage& image) {
    // The number handed to loadLatest moves on, so a load begun earlier counts as outdated.
    ++m_request;
    m_url = QUrl();
    m_image = image;
    m_loading = false;
    m_showingPlaceholder = false;
    refresh();
}

void RemoteImageView::setContentMode(ContentMode mode) {
    m_contentMode = mode;
    refresh();
}

void RemoteImageView::setCornerRadius(qreal radius) {
    m_cornerRadius = radius;
    refresh();
}

QSize RemoteImageView::sizeHint() const {
    return m_image.isNull() ? QWidget::sizeHint() : m_image.size();
}

void RemoteImageView::refresh() {
    // A picture without transparency that covers the view paints every pixel: nothing beneath
    // it is painted again when it changes or moves (a turning banner repaints the picture only).
    const bool covers = m_cornerRadius <= 0 && !m_image.isNull() && !m_image.hasAlphaChannel() &&
                        (m_contentMode == ContentMode::ScaleToFill ||
                         m_contentMode == ContentMode::ScaleAspectFill);
    setAttribute(Qt::WA_OpaquePaintEvent, covers);
    update();
}

void RemoteImageView::paintEvent(QPaintEvent*) {
    if (m_image.isNull() || width() <= 0 || height() <= 0) {
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_cornerRadius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
        p.setClipPath(clip);
    }
    QSize size = m_image.size();
    switch (m_contentMode) {
        case ContentMode::ScaleToFill:
            size = this->size();
            break;
        case ContentMode::ScaleAspectFit:
            size.scale(this->size(), Qt::KeepAspectRatio);
            break;
        case ContentMode::ScaleAspectFill:
            size.scale(this->size(), Qt::KeepAspectRatioByExpanding);
            break;
        case ContentMode::Center:
            break;
    }
    // A 200 × 100 picture in a 100 × 100 view becomes 100 × 50 at y 25 with ScaleAspectFit, and
    // 200 × 100 at x -50 with ScaleAspectFill, where the view's edges cut the overhang.
    const QRect target((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(),
                       size.height());
    p.drawImage(target, m_image);
}

}  // namespace platform
