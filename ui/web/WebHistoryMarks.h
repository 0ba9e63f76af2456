#pragma once

#include <QList>
#include <QtGlobal>
#include <optional>

namespace ui {

// Which entries of a page's history the page left by itself, with no person's gesture (a
// script moving on by `location.href = ...`, at once or after any pause, a `pushState`), as
// browsers mark them: going back skips them, or a page that moves on by itself could never be
// left. Qt WebEngine tells neither who added an entry nor whether a person acted: Qt 6.4 reports
// a script's navigation as a tapped link (NavigationTypeLinkClicked), other versions as a
// redirect or "other". So the page reports what it sees: the person's input, the navigations
// it lets go, and the history's current index and size after each change.
//
// A gesture works as a browser's transient activation: a press or key on the entry shown,
// good for kGestureLifespanMs, spent by the one navigation it is taken for and gone when
// another entry is shown. A navigation is the person's when it takes a gesture as it is asked
// for; whatever the person does after that does not change whose it was.
class WebHistoryMarks {
public:
    // As long as a browser lets a click or a key start what it asks for.
    static constexpr qint64 kGestureLifespanMs = 5000;

    // A person pressed a key, a mouse button or touched the page shown, at nowMs.
    void personActed(qint64 nowMs) {
        gestureAtMs_ = nowMs;
        hasGesture_ = true;
    }
    // Whether a navigation asked for at nowMs comes from the person's gesture; spends it.
    bool takeGesture(qint64 nowMs);
    // A main-frame navigation that leaves the entry shown goes ahead; byPerson as taken. The
    // entry it adds marks the one it left.
    void leaving(bool byPerson) { leavingByPerson_ = byPerson; }
    // A back / forward navigation to the entry at index goes ahead: reaching it adds no entry.
    void goingTo(int index) {
        if (index != current_) {
            goingTo_ = index;
        }
    }
    // The history now stands at entry current of count, at nowMs. An entry added with no
    // navigation asked for (a pushState) is the person's when a gesture was live.
    void historyChanged(int current, int count, qint64 nowMs);
    // The entry going back lands on: the nearest earlier one not left by the page itself; -1
    // when there is none (going back leaves the page).
    int backIndex() const;
    bool leftByPage(int index) const { return leftByPage_.value(index, false); }

private:
    QList<bool> leftByPage_;  // by history index
    int current_ = -1;
    int count_ = 0;
    int goingTo_ = -1;
    bool hasGesture_ = false;  // on the entry shown, not spent
    qint64 gestureAtMs_ = 0;
    std::optional<bool> leavingByPerson_;  // of the navigation under way from the entry shown
};

}  // namespace ui
