#pragma once

#include <QList>

namespace ui {

// Which entries of a page's history the page left by itself, with no person's input (a script
// moving on by `location.href = ...`, a `pushState`), as browsers mark them: going back skips
// them, or a page that moves on at once could never be left. Qt WebEngine tells neither who
// added an entry nor whether a person acted, so the page reports what it sees: input, history
// navigations it lets go, and the history's current index and size after each change.
class WebHistoryMarks {
public:
    // A person pressed a key, a mouse button or touched the page shown.
    void personActed() { personActed_ = true; }
    // A back / forward navigation to the entry at index goes ahead: reaching it adds no entry.
    void goingTo(int index) {
        if (index != current_) {
            goingTo_ = index;
        }
    }
    // The history now stands at entry current of count.
    void historyChanged(int current, int count);
    // The entry going back lands on: the nearest earlier one not left by the page itself; -1
    // when there is none (going back leaves the page).
    int backIndex() const;
    bool leftByPage(int index) const { return leftByPage_.value(index, false); }

private:
    QList<bool> leftByPage_;  // by history index
    int current_ = -1;
    int count_ = 0;
    bool personActed_ = false;  // since the entry shown was reached
    int goingTo_ = -1;
};

}  // namespace ui
