/*
 * Draws a centred row of dots, one per page, and turns pages by click or key. User input goes
 * through moveTo(), which emits valueChanged() on a real change; setCurrentPage() called from code
 * only updates the display, so an owner can follow the signal and set the page without a loop. The
 * drawing, the size hint and the click test share the geometry of sizeForNumberOfPages() and
 * dotRect().
 */
#include "platform/PageControl.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace platform {

namespace {
constexpr int kDot = 7;
constexpr int kDotSpacing = 9;
constexpr int kHeight = 37;
}  // namespace

PageControl::PageControl(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(tr("页码"));
    refreshVisibility();
}

void PageControl::setNumberOfPages(int count) {
    m_count = qMax(0, count);
    refreshVisibility();
    updateGeometry();
    // Brings the current page into the new range: on page 4 of 5, a count of 3 makes it page 2,
    // without a signal.
    setCurrentPage(m_current);
}

void PageControl::setCurrentPage(int page) {
    m_current = qBound(0, page, qMax(0, m_count - 1));
    setAccessibleDescription(tr("第%1页，共%2页").arg(m_current + 1).arg(m_count));
    update();
}

void PageControl::setHidesForSinglePage(bool hides) {
    m_hidesForSinglePage = hides;
    refreshVisibility();
}

void PageControl::setTakesKeys(bool takes) {
    m_takesKeys = takes;
    refreshVisibility();
}

void PageControl::refreshVisibility() {
    // Without the option, visibility is left to whoever owns the control.
    if (m_hidesForSinglePage) {
        setVisible(m_count > 1);
    }
    // One page leaves nothing to turn: no stop.
    setFocusPolicy(m_takesKeys && m_count > 1 ? Qt::TabFocus : Qt::NoFocus);
}

void PageControl::setPageIndicatorTintColor(const QColor& color) {
    m_dotColor = color;
    update();
}

void PageControl::setCurrentPageIndicatorTintColor(const QColor& color) {
    m_currentColor = color;
    update();
}

QSize PageControl::sizeForNumberOfPages(int count) const {
    // Three dots take 3 * 7 + 2 * 9 = 39 pixels. Zero is handled apart, as the spacing term would
    // make the width negative.
    return {count <= 0 ? 0 : count * kDot + (count - 1) * kDotSpacing, kHeight};
}

QSize PageControl::sizeHint() const {
    return sizeForNumberOfPages(m_count);
}

QRect PageControl::dotRect(int index) const {
    const int total = sizeForNumberOfPages(m_count).width();
    // With three dots in a width of 100, the row starts at x = 30 and the second dot at 30 + 16 =
    // 46.
    const int x0 = (width() - total) / 2;
    return {x0 + index * (kDot + kDotSpacing), (height() - kDot) / 2, kDot, kDot};
}

void PageControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawDots(&painter);
}

// Takes any painter, but the dots are placed by this widget's current size; the painter's state is
// restored afterwards.
void PageControl::drawDots(QPainter* painter) const {
    if (m_count == 0 || (m_hidesForSinglePage && m_count == 1)) {
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    for (int i = 0; i < m_count; ++i) {
        painter->setBrush(i == m_current ? m_currentColor : m_dotColor);
        painter->drawEllipse(dotRect(i));
    }
    painter->restore();
}

void PageControl::mouseReleaseEvent(QMouseEvent* event) {
    if (m_count < 2 || event->button() != Qt::LeftButton) {
        return;
    }
    // A click turns one page towards its side of the current dot, whichever dot it hits. A click
    // exactly on the centre column goes back.
    const int centre = dotRect(m_current).center().x();
    const int x = event->position().toPoint().x();
    moveTo(m_current + (x > centre ? 1 : -1));
}

void PageControl::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left:
            moveTo(m_current - 1);
            return;
        case Qt::Key_Right:
            moveTo(m_current + 1);
            return;
        case Qt::Key_Home:
            moveTo(0);
            return;
        case Qt::Key_End:
            moveTo(m_count - 1);
            return;
        default:
            // The base class ignores other keys, which lets them travel on to the parent.
            QWidget::keyPressEvent(event);
    }
}

// The pages end at the first and the last: past them nothing moves.
void PageControl::moveTo(int page) {
    const int next = qBound(0, page, qMax(0, m_count - 1));
    // Right on the last page is bounded back to the current one, so nothing is emitted.
    if (m_count > 1 && next != m_current) {
        setCurrentPage(next);
        Q_EMIT valueChanged(next);
    }
}

}  // namespace platform
