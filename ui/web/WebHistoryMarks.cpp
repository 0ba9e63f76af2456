#include "ui/web/WebHistoryMarks.h"

namespace ui {

bool WebHistoryMarks::takeGesture(qint64 nowMs) {
    const bool live =
        hasGesture_ && nowMs >= gestureAtMs_ && nowMs - gestureAtMs_ <= kGestureLifespanMs;
    hasGesture_ = false;
    return live;
}

void WebHistoryMarks::historyChanged(int current, int count, qint64 nowMs) {
    if (current == current_ && count == count_) {
        return;  // the same entry (a reload, or one replaced in place)
    }
    // A new entry comes right after the one shown and ends the list (those after it are gone).
    const bool added =
        current != goingTo_ && current_ >= 0 && current == current_ + 1 && count == current + 1;
    leftByPage_.resize(qMax(count, 0));
    if (added) {
        const bool byPerson = leavingByPerson_ ? *leavingByPerson_ : takeGesture(nowMs);
        leftByPage_[current_] = !byPerson;
        leftByPage_[current] = false;
    }
    current_ = current;
    count_ = count;
    goingTo_ = -1;
    hasGesture_ = false;
    leavingByPerson_.reset();
}

int WebHistoryMarks::backIndex() const {
    for (int index = current_ - 1; index >= 0; --index) {
        if (!leftByPage(index)) {
            return index;
        }
    }
    return -1;
}

}  // namespace ui
