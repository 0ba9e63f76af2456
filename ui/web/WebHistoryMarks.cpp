#include "ui/web/WebHistoryMarks.h"

namespace ui {

void WebHistoryMarks::historyChanged(int current, int count) {
    if (current == current_ && count == count_) {
        return;  // the same entry (a reload, or one replaced in place)
    }
    // A new entry comes right after the one shown and ends the list (those after it are gone).
    const bool added =
        current != goingTo_ && current_ >= 0 && current == current_ + 1 && count == current + 1;
    leftByPage_.resize(qMax(count, 0));
    if (added) {
        leftByPage_[current_] = !personActed_;
        leftByPage_[current] = false;
    }
    current_ = current;
    count_ = count;
    personActed_ = false;
    goingTo_ = -1;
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
