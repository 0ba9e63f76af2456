/*
 * Paints a picture cropped to fill the widget and passes taps, from the mouse or the keyboard, to
 * a delegate. Each tap goes through t_delegate(), which hides a delegate that has been destroyed.
 */
#include "ui/TapImageView.h"

#include <QPainter>

#include "platform/TapRecognizer.h"

namespace ui {

void drawAspectFill(QPainter& painter, const QRect& target, const QPixmap& image) {
    if (image.isNull() || target.isEmpty()) {
        return;
    }
    const QSize scaled = image.size().scaled(target.size(), Qt::KeepAspectRatioByExpanding);
    // For a 400x200 image in a 100x100 target, scaled is 200x100 and factor is 2, so 200x200 image
    // pixels are visible, starting at x = 100: the middle is kept and both sides are cropped.
    QRect source(QPoint(0, 0), image.size());
    // The part of the image that lands inside target.
    const qreal factor = qreal(image.width()) / scaled.width();
    const QSize visible(int(target.width() * factor), int(target.height() * factor));
    source = QRect(
        QPoint((image.width() - visible.width()) / 2, (image.height() - visible.height()) / 2),
        visible);
    painter.save();
    painter.setClipRect(target);
    painter.drawPixmap(target, image, source);
    painter.restore();
}

TapImageView::TapImageView(const QRect& frame, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TapImageView"));
    setAccessibleName(tr("查看图片"));
    // The default QRect() is not valid and leaves the geometry to the owner or a layout.
    if (frame.isValid()) {
        setGeometry(frame);
    }
    // A photo or the add button is a control: Tab reaches it, Space and Return tap it.
    connect(platform::TapRecognizer::attachControl(this), &platform::TapRecognizer::tapped, this,
            [this] { Tapped(); });
}

void TapImageView::setImage(const QPixmap& image) {
    m_image = image;
    update();
}

void TapImageView::setT_delegate(TapImageViewDelegate* delegate) {
    m_delegate = delegate;
    auto* object = dynamic_cast<QObject*>(delegate);
    m_delegateGuard = object;
    m_delegateIsObject = object != nullptr;
}

TapImageViewDelegate* TapImageView::t_delegate() const {
    // The guard means something only for a QObject delegate; for any other it is null from the
    // start and must not hide the delegate.
    if (!m_delegate || (m_delegateIsObject && !m_delegateGuard)) {
        return nullptr;
    }
    return m_delegate;
}

void TapImageView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    drawAspectFill(p, rect(), m_image);
}

void TapImageView::Tapped() {
    if (TapImageViewDelegate* target = t_delegate()) {
        target->tappedWithObject(this);
    }
}

}  // namespace ui
