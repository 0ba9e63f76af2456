#include "platform/PagingScrollView.h"

#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>

#include "platform/Animation.h"
#include "platform/Device.h"
#include "platform/InputShield.h"
#include "platform/PageAccessible.h"
#include "platform/RetireWidget.h"
#include "platform/ViewController.h"
#include "platform/Window.h"

namespace platform {

namespace {
constexpr int kDragThreshold = 10;  // pixels a press may move and still be a tap
constexpr int kAnimationMs = 300;
}  // namespace

PagingScrollView::PagingScrollView(QWidget* parent)
    : QWidget(parent), m_content(new QWidget(this)), m_shield(new InputShield(this)) {
    installPageAccessibility();
    // The pages' strip is opaque (the inherited background until a page covers it) unless a
    // screen asks for it clear: a frame of a turn repaints the strip and what lies over it,
    // never the screen beneath.
    m_content->setAutoFillBackground(true);
    resize(Device::screenSize().width(), height());
}

QSize PagingScrollView::sizeHint() const {
    return {Device::screenSize().width(), 150};
}

QWidget* PagingScrollView::page(int index) const {
    return index >= 0 && index < m_pages.size() ? m_pages.at(index).data() : nullptr;
}

PagingScrollView* PagingScrollView::holderOf(const QWidget* widget) {
    QWidget* content = widget ? widget->parentWidget() : nullptr;
    auto* holder = content ? qobject_cast<PagingScrollView*>(content->parentWidget()) : nullptr;
    if (!holder || holder->m_content != content) {
        return nullptr;
    }
    for (const QPointer<QWidget>& p : holder->m_pages) {
        if (p == widget) {
            return holder;
        }
    }
    return nullptr;
}

bool PagingScrollView::isPageAside(const QWidget* widget) {
    const PagingScrollView* holder = holderOf(widget);
    return holder && holder->page(holder->currentPage()) != widget;
}

void PagingScrollView::setPages(const QList<QWidget*>& pages) {
    clearPages();
    for (QWidget* p : pages) {
        addPage(p);
    }
}

void PagingScrollView::addPage(QWidget* page) {
    if (!page) {
        return;
    }
    page->setParent(m_content);
    // Presses on a page drive the swipe; buttons on a page still get their clicks.
    page->installEventFilter(this);
    page->show();
    m_pages.append(page);
    layoutPages();
}

void PagingScrollView::clearPages() {
    stopAnimation();
    // A page's own tap may set new pages (pageTapped is told before the page has its release).
    for (const QPointer<QWidget>& p : m_pages) {
        retireWidget(p.data());
    }
    m_pages.clear();
    const bool changed = m_current != 0;
    m_current = 0;
    m_pressed = m_dragging = false;
    layoutPages();
    if (changed) {
        Q_EMIT currentPageChanged(0);
    }
}

void PagingScrollView::setFillsBackground(bool fills) {
    m_content->setAutoFillBackground(fills);
    m_content->update();
}

bool PagingScrollView::fillsBackground() const {
    return m_content->autoFillBackground();
}

bool PagingScrollView::isAnimating() const {
    return m_animating;
}

void PagingScrollView::stopAnimation() {
    ++m_animationSerial;
    if (m_animating) {
        m_animating = false;
        Q_EMIT animationEnded();
    }
}

// The picture glides to target on the platform clock (virtual time in tests), easing out.
void PagingScrollView::animateTo(int target, bool settling) {
    const quint64 serial = ++m_animationSerial;
    m_animating = true;
    const int from = m_offset;
    QPointer<PagingScrollView> self(this);
    Animation::run(
        kAnimationMs, this,
        [self, serial, from, target](qreal progress) {
            if (self && self->m_animationSerial == serial) {
                const qreal rest = 1.0 - progress;
                const qreal eased = 1.0 - rest * rest * rest;
                self->setOffset(from + qRound((target - from) * eased));
            }
        },
        [self, serial, settling] {
            if (self && self->m_animationSerial == serial) {
                self->m_animating = false;
                Q_EMIT self->animationEnded();
                if (settling && self) {
                    Q_EMIT self->didEndDecelerating();
                }
            }
        });
}

void PagingScrollView::scrollToPage(int index, bool animated) {
    if (m_pages.isEmpty()) {
        return;
    }
    index = qBound(0, index, int(m_pages.size()) - 1);
    // A screen turned in by code comes under a pointer that did not move: a quick second click
    // meant for the page turned away would land on it, as during a navigation slide.
    if (isVisible() && index * width() != m_offset && qobject_cast<ViewController*>(page(index))) {
        m_shield->coverFor(Animation::kDefaultDurationMs);
    }
    turnTo(index, animated);
}

void PagingScrollView::turnTo(int index, bool animated) {
    const int target = index * width();
    stopAnimation();
    if (animated && isVisible() && target != m_offset) {
        animateTo(target);
    } else {
        setOffset(target);
    }
    if (index != m_current) {
        changePage(index);
    }
}

void PagingScrollView::changePage(int index) {
    QWidget* left = page(m_current);
    m_current = index;
    // A focus left on the page turned away would take keys no one sees; it goes to the page
    // turned to, as a focus on a screen going away goes to the next one.
    Window::moveFocusFrom(left, page(index));
    Q_EMIT currentPageChanged(index);
}

void PagingScrollView::setOffset(int offset) {
    const bool moved = offset != m_offset;
    m_offset = offset;
    m_content->move(-offset, 0);
    if (moved) {
        Q_EMIT contentOffsetChanged(offset);
    }
}

void PagingScrollView::layoutPages() {
    const int w = width();
    const int h = height();
    m_content->resize(qMax(1, int(m_pages.size())) * w, h);
    for (int i = 0; i < m_pages.size(); ++i) {
        if (QWidget* p = m_pages.at(i)) {
            p->setGeometry(i * w, 0, w, h);
        }
    }
    if (!isAnimating() && !m_dragging) {
        setOffset(m_current * w);
    }
}

void PagingScrollView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    stopAnimation();
    layoutPages();
    setOffset(m_current * width());
}

void PagingScrollView::pressAt(QPoint pos) {
    stopAnimation();
    m_pressed = true;
    m_dragging = false;
    m_pressPos = pos;
    m_pressOffset = m_offset;
}

void PagingScrollView::moveTo(QPoint pos) {
    if (!m_pressed) {
        return;
    }
    const int dx = pos.x() - m_pressPos.x();
    if (!m_dragging && m_scrollEnabled && qAbs(dx) > kDragThreshold) {
        m_dragging = true;
        Q_EMIT draggingStarted();
    }
    if (m_dragging) {
        const int maxOffset = qMax(0, (int(m_pages.size()) - 1) * width());
        const int wanted = m_pressOffset - dx;
        if (!m_bounces) {
            setOffset(qBound(0, wanted, maxOffset));
        } else if (wanted < 0) {
            setOffset(wanted / 2);  // past the first page, at half the finger's pace
        } else if (wanted > maxOffset) {
            setOffset(maxOffset + (wanted - maxOffset) / 2);
        } else {
            setOffset(wanted);
        }
    }
}

void PagingScrollView::releaseAt(QPoint pos) {
    if (!m_pressed) {
        return;
    }
    m_pressed = false;
    if (!m_dragging) {
        setOffset(m_current * width());
        if (!m_pages.isEmpty()) {
            Q_EMIT pageTapped(m_current);
        }
        return;
    }
    m_dragging = false;
    const int dx = pos.x() - m_pressPos.x();
    // A swipe of a quarter page turns it; anything shorter springs back.
    int target = m_current;
    if (dx <= -width() / 4) {
        target = m_current + 1;
    } else if (dx >= width() / 4) {
        target = m_current - 1;
    }
    if (m_pages.isEmpty()) {
        Q_EMIT draggingEnded();
        return;
    }
    target = qBound(0, target, int(m_pages.size()) - 1);
    const int targetOffset = target * width();
    stopAnimation();
    if (target != m_current) {
        changePage(target);
    }
    Q_EMIT draggingEnded();
    if (isVisible() && targetOffset != m_offset) {
        animateTo(targetOffset, true);  // settles when the glide ends
    } else {
        setOffset(targetOffset);
        Q_EMIT didEndDecelerating();
    }
}

void PagingScrollView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressAt(event->position().toPoint());
    }
}

void PagingScrollView::mouseMoveEvent(QMouseEvent* event) {
    moveTo(event->position().toPoint());
}

void PagingScrollView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        releaseAt(event->position().toPoint());
    }
}

// The second press of a double click is no new touch: the first one's press and release
// already went by. A page's child that ignores double clicks (a list) passes it up to here,
// but takes its release itself: taken as a press, it would stop a glide for good halfway.
void PagingScrollView::mouseDoubleClickEvent(QMouseEvent* event) {
    event->ignore();
}

void PagingScrollView::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    const int step = qAbs(delta.x()) >= qAbs(delta.y()) ? delta.x() : 0;
    if (step == 0 || !m_scrollEnabled) {
        event->ignore();
        return;
    }
    if (!m_pages.isEmpty()) {
        turnTo(qBound(0, m_current + (step < 0 ? 1 : -1), int(m_pages.size()) - 1), true);
    }
    event->accept();
}

bool PagingScrollView::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w) {
        return false;
    }
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(event);
            const QPoint pos = w->mapTo(this, me->position().toPoint());
            if (event->type() == QEvent::MouseButtonPress && me->button() == Qt::LeftButton) {
                pressAt(pos);
            } else if (event->type() == QEvent::MouseMove) {
                moveTo(pos);
            } else if (me->button() == Qt::LeftButton) {
                releaseAt(pos);
            }
            return false;  // the page keeps its own handling
        }
        default:
            return false;
    }
}

}  // namespace platform
