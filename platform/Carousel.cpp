#include "platform/Carousel.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>

#include "platform/FocusMark.h"
#include "platform/PageControl.h"
#include "platform/PagingScrollView.h"
#include "platform/Timer.h"
#include "platform/WindowRest.h"

namespace platform {

// Laid over the pages and the dots while they glide: opaque, so nothing beneath repaints, and
// open to every touch, so a press still reaches the pages.
class Carousel::SlideView : public QWidget {
public:
    explicit SlideView(Carousel* carousel) : QWidget(carousel), m_carousel(carousel) {
        setObjectName(QStringLiteral("slideView"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        m_carousel->paintSlide(painter);
    }

private:
    Carousel* m_carousel;
};

namespace {

// What the widget draws itself, children included, over a transparent ground.
QPixmap pictureOf(QWidget* widget) {
    const qreal ratio = widget->devicePixelRatioF();
    QPixmap picture(widget->size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    widget->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}

}  // namespace

Carousel::Carousel(QWidget* parent)
    : QWidget(parent),
      m_scrollView(new PagingScrollView(this)),
      m_pageControl(new PageControl(this)),
      m_timer(new Timer(this)),
      m_slideView(new SlideView(this)) {
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_pageControl->setObjectName(QStringLiteral("pageControl"));
    m_pageControl->setHidesForSinglePage(true);
    m_pageControl->setTakesKeys(false);  // the carousel is the stop
    m_timer->setInterval(m_interval);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(tr("轮播广告"));
    connect(m_timer, &Timer::timeout, this, &Carousel::turn);
    WindowRest::holdWhileHidden(m_timer, this);
    connect(m_scrollView, &PagingScrollView::currentPageChanged, this, [this](int index) {
        m_pageControl->setCurrentPage(index);
        describePage();
        beginSlide();  // the dots' change is the glide's first frame
        Q_EMIT currentIndexChanged(index);
    });
    connect(m_scrollView, &PagingScrollView::contentOffsetChanged, this, [this](int offset) {
        if (!m_sliding) {
            beginSlide();
        } else if (!m_scrollView->isAnimating() || m_scrollView->isDragging() ||
                   offset == currentIndex() * m_scrollView->width()) {
            endSlide();  // at rest the pages draw themselves again
        } else {
            holdOverlays();
            m_slideView->update();
        }
    });
    connect(m_scrollView, &PagingScrollView::animationEnded, this, &Carousel::endSlide);
    connect(m_scrollView, &PagingScrollView::pageTapped, this, &Carousel::tapped);
    connect(m_scrollView, &PagingScrollView::draggingStarted, this, [this] {
        m_dragging = true;
        m_timer->stop();
    });
    connect(m_scrollView, &PagingScrollView::draggingEnded, this, [this] {
        m_dragging = false;
        restartTimer();
    });
    connect(m_pageControl, &PageControl::valueChanged, this, [this](int page) {
        m_scrollView->scrollToPage(page, true);
        restartTimer();
    });
}

void Carousel::setPages(const QList<QWidget*>& pages) {
    m_scrollView->setPages(pages);
    m_scrollView->scrollToPage(0, false);
    m_pageControl->setNumberOfPages(int(pages.size()));
    m_pageControl->setCurrentPage(0);
    restartTimer();
}

Carousel::~Carousel() {
    for (Overlay& overlay : m_overlays) {
        releaseOverlay(overlay);
    }
}

int Carousel::pageCount() const {
    return m_scrollView->pageCount();
}

int Carousel::currentIndex() const {
    return m_scrollView->currentPage();
}

void Carousel::scrollToIndex(int index, bool animated) {
    m_scrollView->scrollToPage(index, animated);
    restartTimer();
}

void Carousel::setAutoScrollInterval(int ms) {
    // 0 (or less) means the pages stay where the person leaves them.
    m_interval = qMax(0, ms);
    if (m_interval > 0) {
        m_timer->setInterval(m_interval);
    }
    restartTimer();
}

void Carousel::pause() {
    m_paused = true;
    m_timer->stop();
}

void Carousel::resume() {
    m_paused = false;
    restartTimer();
}

bool Carousel::isTurning() const {
    return m_timer->isActive();
}

void Carousel::keyPressEvent(QKeyEvent* event) {
    const int count = pageCount();
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
            if (count > 1) {
                const int step = event->key() == Qt::Key_Right ? 1 : count - 1;
                scrollToIndex((currentIndex() + step) % count, true);
            }
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (count > 0 && !event->isAutoRepeat()) {
                Q_EMIT tapped(currentIndex());
            }
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

void Carousel::describePage() {
    // A screen reader says which banner the keys stand on.
    setAccessibleDescription(tr("第%1张，共%2张").arg(currentIndex() + 1).arg(pageCount()));
}

void Carousel::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    describePage();
    // Reached by a person's keys (the ring is on it): the banner they read holds still.
    if (FocusMark::markedWidget() == this && !m_keyHold) {
        m_keyHold = true;
        restartTimer();
    }
}

void Carousel::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    if (m_keyHold) {
        m_keyHold = false;
        restartTimer();
    }
}

void Carousel::restartTimer() {
    if (!m_paused && !m_dragging && !m_keyHold && m_interval > 0 && pageCount() > 1) {
        m_timer->start(m_interval);
    } else {
        m_timer->stop();
    }
}

void Carousel::turn() {
    const int count = pageCount();
    if (count < 2) {
        m_timer->stop();
        return;
    }
    const int next = (currentIndex() + 1) % count;
    m_scrollView->scrollToPage(next, true);
}

void Carousel::addOverlay(QWidget* overlay) {
    if (!overlay || isAncestorOf(overlay)) {
        return;
    }
    for (const Overlay& known : std::as_const(m_overlays)) {
        if (known.widget == overlay) {
            return;
        }
    }
    m_overlays.append({overlay, {}, false});
    overlay->installEventFilter(this);
}

// Starts drawing a glide the pages make by themselves (not one a finger drags), with pictures
// of every page it crosses.
void Carousel::beginSlide() {
    const int w = m_scrollView->width();
    // Over a clear strip the frames would need what lies beneath: the pages draw themselves.
    if (m_sliding || !isVisible() || w <= 0 || !m_scrollView->isAnimating() ||
        m_scrollView->isDragging() || !m_scrollView->fillsBackground()) {
        return;
    }
    const int from = m_scrollView->contentOffset();
    const int to = currentIndex() * w;
    if (from == to) {
        return;
    }
    const int first = qMax(0, qMin(from, to) / w);
    const int last = qMin(pageCount() - 1, (qMax(from, to) + w - 1) / w);
    for (int i = first; i <= last; ++i) {
        if (QWidget* page = m_scrollView->page(i)) {
            m_pagePictures.insert(i, pictureOf(page));
        }
    }
    m_sliding = true;
    m_slideView->setGeometry(m_scrollView->geometry());
    m_slideView->raise();
    m_slideView->show();
    holdOverlays();
}

void Carousel::endSlide() {
    if (!m_sliding) {
        return;
    }
    m_sliding = false;
    m_slideView->hide();
    m_pagePictures.clear();
    for (Overlay& overlay : m_overlays) {
        releaseOverlay(overlay);
    }
}

// The carousel's or a widget's rectangle in its window, cut to what its parents show of it.
QRect Carousel::rectInWindow(const QWidget* widget) const {
    QRect shown(widget->mapTo(widget->window(), QPoint()), widget->size());
    for (const QWidget* w = widget; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        shown &= QRect(parent->mapTo(parent->window(), QPoint()), parent->size());
    }
    return shown;
}

// An overlay is drawn into the frames while it lies wholly over the shown part of the carousel;
// one that moves off it (a scroll) paints itself again at once.
void Carousel::holdOverlays() {
    const QRect over = rectInWindow(this);
    for (Overlay& overlay : m_overlays) {
        QWidget* widget = overlay.widget;
        const bool drawn = widget && widget->isVisible() && widget->window() == window() &&
                           (overlay.held || widget->updatesEnabled()) &&
                           over.contains(rectInWindow(widget));
        if (drawn && !overlay.held) {
            overlay.picture = pictureOf(widget);
            overlay.held = true;
            widget->setUpdatesEnabled(false);
        } else if (!drawn && overlay.held) {
            releaseOverlay(overlay);
        }
    }
}

void Carousel::releaseOverlay(Overlay& overlay) {
    if (overlay.held && overlay.widget) {
        overlay.widget->setUpdatesEnabled(true);  // repaints it
    }
    overlay.held = false;
    overlay.picture = QPixmap();
}

// A held overlay that a person touches, or whose look changes, draws itself again at once.
bool Carousel::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::Enter:
        case QEvent::Leave:
        case QEvent::EnabledChange:
        case QEvent::FontChange:
        case QEvent::PaletteChange:
        case QEvent::StyleChange:
        case QEvent::Hide:
        case QEvent::Resize:
            for (Overlay& overlay : m_overlays) {
                if (overlay.held && overlay.widget == watched) {
                    releaseOverlay(overlay);
                    m_slideView->update();
                }
            }
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

// One frame of a glide: the pages' strip as it stands, the dots, the overlays over them.
void Carousel::paintSlide(QPainter& painter) {
    painter.fillRect(m_slideView->rect(), m_scrollView->palette().brush(QPalette::Window));
    const int w = m_scrollView->width();
    const int offset = m_scrollView->contentOffset();
    for (auto it = m_pagePictures.cbegin(); it != m_pagePictures.cend(); ++it) {
        const int x = it.key() * w - offset;
        if (x < m_slideView->width() && x + w > 0) {
            painter.drawPixmap(x, 0, it.value());
        }
    }
    if (!m_pageControl->isHidden()) {
        painter.save();
        painter.translate(m_pageControl->pos() - m_slideView->pos());
        m_pageControl->drawDots(&painter);
        painter.restore();
    }
    const QPoint origin = m_slideView->mapTo(window(), QPoint());
    for (const Overlay& overlay : std::as_const(m_overlays)) {
        if (overlay.held && overlay.widget) {
            const QRect shown = rectInWindow(overlay.widget).translated(-origin);
            const QPoint at = overlay.widget->mapTo(window(), QPoint()) - origin;
            painter.save();
            painter.setClipRect(shown);
            painter.drawPixmap(at, overlay.picture);
            painter.restore();
        }
    }
}

void Carousel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_scrollView->setGeometry(rect());
    const QSize dots = m_pageControl->sizeHint();
    m_pageControl->setGeometry(0, height() - dots.height(), width(), dots.height());
    m_pageControl->raise();
}

}  // namespace platform
