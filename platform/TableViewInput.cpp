// TableView's touch, wheel and refresh-control handling.
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <utility>

#include "platform/Accessibility.h"
#include "platform/Clock.h"
#include "platform/FocusMark.h"
#include "platform/TableView.h"

namespace platform {

void TableView::setRefreshHeader(RefreshHeader* header) {
    if (m_refreshHeader == header) {
        return;
    }
    // The old header is detached and hidden at once but deleted from the event loop, so a header
    // replaced during one of its own calls is still alive when that call returns.
    if (m_refreshHeader) {
        m_refreshHeader->attach(nullptr);
        m_refreshHeader->hide();
        m_refreshHeader->deleteLater();
    }
    m_refreshHeader = header;
    if (header) {
        header->setParent(viewport());
        header->attach(this);
    }
    // The pull distance belonged to the old header; the new one starts at rest.
    m_pull = 0;
    updateScrollRange();
    layoutVisible();
}

void TableView::setRefreshFooter(RefreshFooter* footer) {
    if (m_refreshFooter == footer) {
        return;
    }
    if (m_refreshFooter) {
        m_refreshFooter->attach(nullptr);
        m_refreshFooter->hide();
        m_refreshFooter->deleteLater();
    }
    m_refreshFooter = footer;
    if (footer) {
        footer->setParent(viewport());
        footer->attach(this);
    }
    updateScrollRange();
    layoutVisible();
}

void TableView::triggerRefresh() {
    if (m_refreshHeader && !m_refreshHeader->isRefreshing()) {
        m_refreshHeader->beginRefreshing();
    }
}

void TableView::triggerLoadMore() {
    // The Idle test makes this cheap to call repeatedly: the wheel, a drag and scrollContentsBy()
    // may all ask at the end of the list, and a footer already refreshing is not started again.
    if (footerAvailable() && m_refreshFooter->state() == RefreshControl::State::Idle) {
        m_refreshFooter->beginRefreshing();
    }
}

void TableView::refreshControlStateChanged(RefreshControl* control) {
    if (control == m_refreshHeader) {
        // While set, scrollContentsBy() asks for no further page: the moves made here come from
        // the header's inset and not from the person.
        m_adjusting = true;
        // Read before updateScrollRange(), which may itself change the value when the range
        // shrinks. Once the header is idle again, its height is taken off: 200 becomes 200 -
        // kHeight, and a value below kHeight becomes 0.
        const int before = scrollValue();
        if (m_refreshHeader->isRefreshing()) {
            m_pull = 0;
            m_pullReset->stop();
            updateScrollRange();
            setScrollValue(0);  // bring the header into view
        } else if (m_refreshHeader->state() == RefreshControl::State::Idle && before > 0) {
            // The inset goes away: keep the rows where they are.
            const int kept = std::max(0, before - RefreshHeader::kHeight);
            updateScrollRange();
            setScrollValue(kept);
        } else {
            updateScrollRange();
        }
        m_adjusting = false;
    } else {
        updateScrollRange();
    }
    layoutVisible();
}

// Takes the new total distance, not a step. Reaching kHeight puts the header in Pulling, and
// falling below it puts it back in Idle; a header that is refreshing keeps its state. Without a
// header there is nothing to pull, so the distance stays 0.
void TableView::setPull(int pull) {
    m_pull = std::max(0, pull);
    if (m_refreshHeader && !m_refreshHeader->isRefreshing()) {
        m_refreshHeader->setState(m_pull >= RefreshHeader::kHeight ? RefreshControl::State::Pulling
                                                                   : RefreshControl::State::Idle);
    } else if (!m_refreshHeader) {
        m_pull = 0;
    }
    layoutVisible();
    Q_EMIT didScroll();  // the content offset moved
}

void TableView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
    layoutVisible();
    layoutSectionIndex();
}

void TableView::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    updateScrollRange();
    layoutVisible();
}

void TableView::scrollContentsBy(int, int) {
    layoutVisible();
    Q_EMIT didScroll();
    // A list that fits its viewport is at its end from the start; without the maxScroll() test a
    // mere layout change could request a page.
    if (!m_adjusting && maxScroll() > 0 && atEnd()) {
        triggerLoadMore();
    }
}

void TableView::wheelEvent(QWheelEvent* event) {
    const int dy = event->angleDelta().y();
    // A usual wheel notch reports 120, so each one adds 30 to the pull. Past the threshold the
    // refresh starts at once, since a wheel has no release to wait for.
    if (dy > 0 && scrollValue() == 0 && m_refreshHeader && !m_refreshHeader->isRefreshing()) {
        // Wheeling up at the top pulls the header down; far enough starts a refresh.
        const int pull = m_pull + dy / 4;
        if (pull >= RefreshHeader::kHeight) {
            m_pullReset->stop();
            m_pull = 0;
            m_refreshHeader->beginRefreshing();
        } else {
            setPull(pull);
            m_pullReset->start();
        }
        event->accept();
        return;
    }
    // Wheeling down gives the pull back before any row scrolls. What is left over is dropped: a
    // pull of 20 and a notch of -120 make -10, which setPull() raises to 0.
    if (dy < 0 && m_pull > 0) {
        setPull(m_pull + dy / 4);
        event->accept();
        return;
    }
    // At the end the scroll bar cannot move, so scrollContentsBy() is not called and the request
    // has to be made here. This also serves a list too short to scroll.
    if (dy < 0 && atEnd()) {
        triggerLoadMore();
    }
    QAbstractScrollArea::wheelEvent(event);
}

void TableView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    m_pressPos = m_lastPos = event->position().toPoint();
    m_pressed = indexPathForRowAtPoint(m_pressPos);
    if (m_swiped.isValid()) {
        // A tap beside an open delete button only closes it.
        hideDeleteConfirmation();
        // With no gesture the following moves are ignored and the release selects nothing.
        m_gesture = Gesture::None;
        return;
    }
    m_gesture = Gesture::Undecided;
    if (m_allowsSelection && !m_editing) {
        if (TableViewCell* cell = cellForRowAtIndexPath(m_pressed)) {
            cell->setHighlighted(true);
        }
    }
}

void TableView::mouseMoveEvent(QMouseEvent* event) {
    if (m_gesture == Gesture::None) {
        return;
    }
    const QPoint pos = event->position().toPoint();
    const QPoint moved = pos - m_pressPos;
    if (m_gesture == Gesture::Undecided) {
        // Below the drag distance the press can still become a tap. Once past it, the gesture is
        // chosen a single time and holds until the release, so a swipe does not turn into a scroll
        // midway.
        if (moved.manhattanLength() < QApplication::startDragDistance()) {
            return;
        }
        if (TableViewCell* cell = cellForRowAtIndexPath(m_pressed)) {
            cell->setHighlighted(false);
        }
        TableViewCell* cell = cellForRowAtIndexPath(m_pressed);
        // Mostly leftward movement on an editable row swipes: (-15, 4) does, while (-4, -15)
        // scrolls. In editing mode every drag scrolls.
        if (std::abs(moved.x()) > std::abs(moved.y()) && moved.x() < 0 && cell && !m_editing &&
            canEditRow(m_pressed)) {
            m_gesture = Gesture::Swipe;
            m_swipeStart = cell->swipeOffset();
        } else {
            m_gesture = Gesture::Scroll;
            Q_EMIT willBeginDragging();
        }
    }
    if (m_gesture == Gesture::Swipe) {
        if (TableViewCell* cell = cellForRowAtIndexPath(m_pressed)) {
            // Computed from the whole movement since the press, so that clamping loses nothing: a
            // row open by 80 and dragged 30 to the right stands at 50.
            cell->setSwipeOffset(std::clamp(m_swipeStart - moved.x(), 0, cell->width() / 2));
        }
        m_lastPos = pos;
        return;
    }
    int delta = pos.y() - m_lastPos.y();  // > 0: the content follows the pointer down
    m_lastPos = pos;
    m_pullReset->stop();
    if (delta > 0) {
        // Scrolling back to the top uses up the movement first, and the rest pulls at half speed:
        // 30 down at scroll value 10 scrolls 10 and adds 10 to the pull.
        const int take = std::min(delta, scrollValue());
        setScrollValue(scrollValue() - take);
        if (delta > take) {
            setPull(m_pull + (delta - take) / 2);  // resisting past the top
        }
    } else if (delta < 0) {
        delta = -delta;
        if (m_pull > 0) {
            // The reverse of the half-speed pull: a pull of 10 takes 20 of upward movement to
            // undo. Of a movement of 30, the remaining 10 then scrolls the rows.
            const int take = std::min(delta, m_pull * 2);
            setPull(m_pull - take / 2);
            delta -= take;
        }
        if (delta > 0) {
            if (atEnd()) {
                triggerLoadMore();
            } else {
                setScrollValue(std::min(maxScroll(), scrollValue() + delta));
            }
        }
    }
}

void TableView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const Gesture gesture = m_gesture;
    // The press is copied and cleared before anything is called, so a delegate that comes back
    // into the table finds no gesture under way.
    m_gesture = Gesture::None;
    const IndexPath pressed = m_pressed;
    m_pressed = IndexPath();
    if (TableViewCell* cell = cellForRowAtIndexPath(pressed)) {
        cell->setHighlighted(false);
    }
    switch (gesture) {
        case Gesture::Undecided:
            // Released over a different row, or over none, the press selects nothing.
            if (pressed.isValid() && m_allowsSelection && !m_editing &&
                indexPathForRowAtPoint(event->position().toPoint()) == pressed) {
                // The keys go on from the row last used: a picker it opened and Return closed
                // hands the ring back to it, not to the first row or the whole list.
                m_keyRow = pressed;
                m_keyRowAfterMore = IndexPath();
                selectRowAtIndexPath(pressed);
                // The delegate may close the screen here, so no member of the table is used after
                // this call.
                effectiveDelegate()->didSelectRowAtIndexPath(this, pressed);
            }
            break;
        case Gesture::Scroll:
            if (m_refreshHeader && !m_refreshHeader->isRefreshing() &&
                m_pull >= RefreshHeader::kHeight) {
                // Cleared directly: setPull(0) would first put the header back to Idle and lay the
                // rows out without it.
                m_pull = 0;
                m_refreshHeader->beginRefreshing();
            } else {
                setPull(0);
            }
            break;
        case Gesture::Swipe:
            if (TableViewCell* cell = cellForRowAtIndexPath(pressed)) {
                // Half the button's width decides: with a button of 80, an offset of 40 opens it
                // fully and 39 closes it.
                if (cell->swipeOffset() >= cell->deleteButtonWidth() / 2) {
                    showDeleteConfirmationForRowAtIndexPath(pressed);
                } else {
                    cell->hideDeleteConfirmation();
                }
            }
            break;
        case Gesture::None:
            break;
    }
    event->accept();
}

TableViewCell* TableView::keyboardRowCell() const {
    return m_keyRow.isValid() ? cellForRowAtIndexPath(m_keyRow) : nullptr;
}

void TableView::setKeyboardRow(const IndexPath& indexPath) {
    // The section is tested first, so the row count is asked for an existing section.
    if (!indexPath.isValid() || indexPath.section >= numberOfSections() ||
        indexPath.row >= numberOfRowsInSection(indexPath.section)) {
        return;
    }
    const IndexPath before = m_keyRow;
    m_keyRow = indexPath;
    m_keyRowAfterMore = IndexPath();
    scrollToRowAtIndexPath(m_keyRow, ScrollPosition::None);
    keyboardRowMoved(before);
}

// Takes the previous row because callers have already changed m_keyRow. The ring is redrawn even
// when the row is the same, as scrolling may have moved it; a screen reader hears of a real
// change.
void TableView::keyboardRowMoved(const IndexPath& before) {
    FocusMark::refresh();
    if (m_keyRow != before) {
        announceKeyboardRow();
    }
}

void TableView::announceKeyboardRow() {
    // Several moves before the event loop runs share one announcement. The row is looked up when
    // it is delivered, so the last position is the one told.
    if (std::exchange(m_announcing, true)) {
        return;
    }
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before notifying, so that a move made in response can queue its own
            // announcement.
            m_announcing = false;
            if (TableViewCell* row = hasFocus() ? keyboardRowCell() : nullptr) {
                QAccessibleEvent event(row, QAccessible::Focus);
                accessibility::notify(&event);
            }
        },
        Qt::QueuedConnection);
}

bool TableView::takesTabStop() const {
    // A list without rows still takes Tab when its content can be scrolled, as keyPressEvent()
    // then leaves the keys to the scroll area.
    return totalNumberOfRows() > 0 || maxScroll() > 0;
}

void TableView::moveKeyboardRow(int step) {
    const IndexPath before = m_keyRow;
    m_keyRowAfterMore = IndexPath();
    // A flat list lets a step cross sections and pass over empty ones: with 2, 0 and 3 rows, one
    // step down from (0, 1) leads to (2, 0).
    QList<IndexPath> rows;
    for (int section = 0; section < numberOfSections(); ++section) {
        for (int row = 0; row < numberOfRowsInSection(section); ++row) {
            rows.append(IndexPath(section, row));
        }
    }
    if (rows.isEmpty()) {
        m_keyRow = IndexPath();
        return;
    }
    // Not found means no row was set or the row is gone, and step then gives just the direction.
    // With a row found, step 0 stays on it and scrolls it into sight.
    qsizetype at = rows.indexOf(m_keyRow);
    if (at < 0) {
        // From the rows in sight: the first going down, the last going up.
        const QList<IndexPath> shown = indexPathsForVisibleRows();
        at = shown.isEmpty() ? 0 : rows.indexOf(step >= 0 ? shown.first() : shown.last());
        at = qMax<qsizetype>(0, at);
    } else {
        at = std::clamp<qsizetype>(at + step, 0, rows.size() - 1);
    }
    m_keyRow = rows.at(at);
    scrollToRowAtIndexPath(m_keyRow, ScrollPosition::None);
    keyboardRowMoved(before);
}

// The keyboard's pull past the end, as the wheel's: the footer comes into sight and the next page
// is asked for, also in a list too short to scroll. The ring stands on the last row meanwhile
// and goes on to the first row of the page once it is in.
void TableView::loadMoreByKeys() {
    IndexPath last;
    for (int section = numberOfSections() - 1; section >= 0 && !last.isValid(); --section) {
        const int rows = numberOfRowsInSection(section);
        if (rows > 0) {
            last = IndexPath(section, rows - 1);
        }
    }
    if (!last.isValid()) {
        return;
    }
    const IndexPath before = m_keyRow;
    m_keyRow = last;
    // This index does not exist yet: after a last row 19 it names row 20 of the same section,
    // where an appended page would begin.
    m_keyRowAfterMore = IndexPath(last.section, last.row + 1);
    setScrollValue(maxScroll());
    triggerLoadMore();
    // No load is running, for instance because there is no footer, so the ring must not jump when
    // rows arrive later for another reason.
    if (!m_refreshFooter || !m_refreshFooter->isRefreshing()) {
        m_keyRowAfterMore = IndexPath();
    }
    keyboardRowMoved(before);
}

void TableView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    const bool byKeys =
        event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    if (byKeys && !keyboardRowCell()) {
        // Forgetting a row that is out of sight makes the ring start among the rows shown, instead
        // of scrolling back to the old one.
        m_keyRow = IndexPath();
        moveKeyboardRow(0);
    }
    announceKeyboardRow();
}

void TableView::keyPressEvent(QKeyEvent* event) {
    // Keypad keys carry KeypadModifier and count as plain; with Shift, Ctrl or another modifier
    // the key goes to the scroll area.
    const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
    if (plain && totalNumberOfRows() > 0) {
        switch (event->key()) {
            case Qt::Key_Up:
                moveKeyboardRow(-1);
                event->accept();
                return;
            case Qt::Key_Down: {
                const IndexPath before = m_keyRow;
                moveKeyboardRow(1);
                event->accept();
                // Down left the ring in place, so it was on the last row already: this press asks
                // for the next page.
                if (before.isValid() && m_keyRow == before) {
                    loadMoreByKeys();
                }
                return;
            }
            case Qt::Key_Home:
                setScrollValue(0);
                m_keyRow = IndexPath();
                moveKeyboardRow(0);  // from the rows in sight: the first
                event->accept();
                return;
            case Qt::Key_End:
                loadMoreByKeys();
                event->accept();
                return;
            case Qt::Key_PageUp:
            case Qt::Key_PageDown: {
                const bool down = event->key() == Qt::Key_PageDown;
                // A page that would reach the end goes to the last row and loads more: at 500 with
                // a page step of 400 and maxScroll() 880, 900 is past it.
                if (down && scrollValue() + verticalScrollBar()->pageStep() >= maxScroll()) {
                    loadMoreByKeys();
                    event->accept();
                    return;
                }
                QAbstractScrollArea::keyPressEvent(event);
                if (m_keyRow.isValid() && !keyboardRowCell()) {
                    // The ring stays in sight, so the arrows go on from the page shown.
                    m_keyRow = IndexPath();
                    // Step 0 takes the first row shown after paging down, -1 the last one after
                    // paging up.
                    moveKeyboardRow(down ? 0 : -1);
                }
                return;
            }
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Space: {
                // With the row out of sight the first press brings it back, and a second one is
                // needed to select it.
                if (!keyboardRowCell()) {
                    moveKeyboardRow(0);  // the row comes into sight first
                    event->accept();
                    return;
                }
                // Copied, because the callbacks below may change m_keyRow while they still hold a
                // reference to the index.
                const IndexPath row = m_keyRow;
                event->accept();
                // Selecting may close the screen and the list with it: nothing after it.
                if (!event->isAutoRepeat() && m_allowsSelection && !m_editing) {
                    selectRowAtIndexPath(row);
                    effectiveDelegate()->didSelectRowAtIndexPath(this, row);
                }
                return;
            }
            default:
                break;
        }
    }
    QAbstractScrollArea::keyPressEvent(event);
}

}  // namespace platform
