/*
 * Shows one photo that can be zoomed, dragged and tapped, with the scroll arithmetic done by hand.
 * setImage() works out the fitted rectangle and the zoom limit, and setImgViewFrame() sets the
 * base rectangle that zooming multiplies. Zoom, wheel and drag all end in setContentOffset(),
 * which clamps the offset and places the photo widget. Mouse and gesture handlers share m_moved,
 * which separates a tap for the delegate from a drag or a pinch.
 */
#include "ui/ImgScrollView.h"

#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QWheelEvent>

#include "ui/TapImageView.h"

namespace ui {

namespace {

// Manhattan distance: a move of (5, 5) is still a tap, (6, 5) is a drag.
constexpr int kTapSlop = 10;
constexpr double kWheelZoomStep = 1.25;  // per wheel notch

// Draws the photo and lets mouse events pass to the viewer around it, which does the dragging and
// tap detection.
class PhotoView : public QWidget {
public:
    explicit PhotoView(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("imgView"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setImage(const QPixmap& image) {
        m_image = image;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        drawAspectFill(p, rect(), m_image);
    }

private:
    QPixmap m_image;
};

}  // namespace

ImgScrollView::ImgScrollView(const QRect& frame, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ImgScrollView"));
    setAccessibleName(tr("图片"));
    setAttribute(Qt::WA_AcceptTouchEvents);
    if (frame.isValid()) {
        setGeometry(frame);
    }
    m_imgView = new PhotoView(this);
}

void ImgScrollView::setContentWithFrame(const QRectF& rect) {
    // The shifted rectangle is kept as the place rechangeInitRdct() returns to.
    m_initRect = rect.translated(0, kBarsHeight);
    setImgViewFrame(m_initRect);
}

void ImgScrollView::setImage(const QPixmap& image) {
    // Keeps the photo already shown, and keeps a zero width or height out of the divisions below.
    if (image.isNull()) {
        return;
    }
    m_image = image;
    static_cast<PhotoView*>(m_imgView)->setImage(image);
    m_imgSize = image.size();
    const double W = width();
    const double H = height();
    const double w = m_imgSize.width();
    const double h = m_imgSize.height();
    // The ratios are single precision, as the layout has always computed them.
    const float rw = float(W / w);
    const float rh = float(H / h);
    // The smaller ratio fits the whole photo, and the limit is the zoom at which the other side
    // fills too. In a 400 x 800 viewer a 500 x 2000 photo has ratios 0.8 and 0.4: it is fitted 200
    // wide at x 100, with limit 400 / 200 = 2. A 1000 x 1000 photo takes the other branch: 400
    // high at y 200, with limit 800 / 400 = 2.
    if (rw > rh) {
        const double f = double(rh) * w;
        m_maximumZoomScale = W / f;
        m_scaleOriginRect = QRectF(W / 2 - f / 2, 0, f, H);
    } else {
        const double f = double(rw) * h;
        m_maximumZoomScale = H / f;
        m_scaleOriginRect = QRectF(0, H / 2 - f / 2, W, f);
    }
}

void ImgScrollView::setAnimationRect() {
    setImgViewFrame(m_scaleOriginRect);
}

void ImgScrollView::rechangeInitRdct() {
    // The zoom goes back first, because it recentres the photo; done second, it would move the
    // photo away from m_initRect.
    setZoomScale(1.0);
    setImgViewFrame(m_initRect);
}

// Makes frame the new base for zooming and forgets any scrolling. The zoom scale is not touched,
// so a caller that needs 1 sets it beforehand.
void ImgScrollView::setImgViewFrame(const QRectF& frame) {
    m_baseRect = frame;
    m_frame = frame;
    m_contentSize = QSizeF();
    m_contentOffset = QPointF();
    placeImgView();
}

QRectF ImgScrollView::imgViewFrame() const {
    return m_frame.translated(-m_contentOffset);
}

void ImgScrollView::placeImgView() {
    // Rounds outwards to whole pixels, so no edge of the photo is cut off.
    m_imgView->setGeometry(imgViewFrame().toAlignedRect());
}

void ImgScrollView::setZoomScale(double scale) {
    // The upper bound is never below 1, so a smaller computed limit cannot force the photo under
    // its base size.
    scale = qBound(minimumZoomScale(), scale, qMax(1.0, m_maximumZoomScale));
    if (qFuzzyCompare(scale, m_zoomScale)) {
        return;
    }
    m_zoomScale = scale;
    scrollViewDidZoom();
}

// Keeps the photo centred while it is smaller than the viewer, and at the content's centre
// once it is larger.
void ImgScrollView::scrollViewDidZoom() {
    // With a 400 x 400 base in a 400 x 800 viewer, scale 1.5 gives 600 x 600. The centre is then
    // (300, 400), so the frame starts at (0, 100): flush for scrolling sideways, centred from top
    // to bottom.
    const QSizeF size = m_baseRect.size() * m_zoomScale;
    m_contentSize = size;
    const double x = size.width() > width() ? m_contentSize.width() : width();
    const double y = size.height() > height() ? m_contentSize.height() : height();
    m_frame = QRectF(QPointF(0, 0), size);
    m_frame.moveCenter(QPointF(x / 2, y / 2));
    // Passes the old offset through the clamp again, since zooming out may have left it beyond the
    // smaller content.
    setContentOffset(m_contentOffset);
}

void ImgScrollView::setContentOffset(const QPointF& offset) {
    // Content of 600 x 600 in a 400 x 800 viewer scrolls 0 to 200 sideways and not at all
    // vertically. After setImgViewFrame() the content size is unset, both limits are 0 and the
    // photo stays put until it is zoomed.
    const double maxX = qMax(0.0, m_contentSize.width() - width());
    const double maxY = qMax(0.0, m_contentSize.height() - height());
    m_contentOffset = QPointF(qBound(0.0, offset.x(), maxX), qBound(0.0, offset.y(), maxY));
    placeImgView();
}

// A delegate that is a QObject is watched, and i_delegate() gives null once it is destroyed. The
// extra flag tells that case from a delegate that never was a QObject; such a one must outlive the
// viewer or be replaced with null first.
void ImgScrollView::setI_delegate(ImgScrollViewDelegate* delegate) {
    m_delegate = delegate;
    auto* object = dynamic_cast<QObject*>(delegate);
    m_delegateGuard = object;
    m_delegateIsObject = object != nullptr;
}

ImgScrollViewDelegate* ImgScrollView::i_delegate() const {
    if (!m_delegate || (m_delegateIsObject && !m_delegateGuard)) {
        return nullptr;
    }
    return m_delegate;
}

bool ImgScrollView::event(QEvent* event) {
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // The gesture's value is a relative change: 0.1 multiplies the scale by 1.1.
            setZoomScale(m_zoomScale * (1.0 + gesture->value()));
            m_moved = true;  // a pinch is not a tap
            return true;
        }
    }
    return QWidget::event(event);
}

void ImgScrollView::wheelEvent(QWheelEvent* event) {
    const int notches = event->angleDelta().y() / 120;
    if (event->modifiers() & Qt::ControlModifier) {
        double scale = m_zoomScale;
        for (int i = 0; i < qAbs(notches); ++i) {
            // Two notches up from scale 1 give 1.25 x 1.25 = 1.5625, and two down lead back to 1.
            // The limits apply once, to the final scale.
            scale = notches > 0 ? scale * kWheelZoomStep : scale / kWheelZoomStep;
        }
        setZoomScale(scale);
    } else {
        // Without Ctrl the wheel scrolls by half its angle: a delta of -120 moves the offset down
        // by 60.
        setContentOffset(m_contentOffset - QPointF(event->angleDelta()) / 2);
    }
    event->accept();
}

void ImgScrollView::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton;
    m_moved = false;
    m_pressPos = event->position().toPoint();
    m_pressOffset = m_contentOffset;
}

void ImgScrollView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressed) {
        return;
    }
    const QPoint delta = event->position().toPoint() - m_pressPos;
    if (delta.manhattanLength() > kTapSlop) {
        m_moved = true;
    }
    // Once set, m_moved lasts until the next press, so dragging back to the start does not turn
    // into a tap. The offset is taken from the one at the press, so clamped moves do not add up to
    // an error.
    if (m_moved) {
        setContentOffset(m_pressOffset - QPointF(delta));
    }
}

void ImgScrollView::mouseReleaseEvent(QMouseEvent* event) {
    Q_UNUSED(event);
    const bool tap = m_pressed && !m_moved;
    m_pressed = false;
    if (tap) {
        if (ImgScrollViewDelegate* target = i_delegate()) {
            target->tapImageViewTappedWithObject(this);
        }
    }
}

}  // namespace ui
