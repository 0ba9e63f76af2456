#pragma once

#include <QList>
#include <QPointer>
#include <functional>
#include <memory>

#include "platform/NavigationController.h"
#include "platform/ViewController.h"

namespace ui {

// The screens of class T on a navigation stack: the stack's screens and the pages inside them
// (a list under a tab strip is a child of its container). A re-read after an action that a text
// sends the person to ("see 我的订单") reaches every such list, wherever it was opened from.
template <class T>
QList<QPointer<T>> screensOnStack(const platform::NavigationController* stack) {
    QList<QPointer<T>> found;
    if (!stack) {
        return found;
    }
    for (platform::ViewController* screen : stack->viewControllers()) {
        if (auto* own = qobject_cast<T*>(screen)) {
            found.append(own);
        }
        for (T* page : screen->findChildren<T*>()) {
            found.append(page);
        }
    }
    return found;
}

// Runs read(screen, part) for each screen; each read ends with part(shown), false when it could
// not read. done(allShown) runs once every part has been called (at once, true, for none). A
// screen gone before its turn counts as read.
template <class T>
void readEachAgain(const QList<QPointer<T>>& screens,
                   const std::function<void(T*, std::function<void(bool shown)>)>& read,
                   std::function<void(bool allShown)> done) {
    struct Count {
        int left;
        bool allShown = true;
    };
    auto count = std::make_shared<Count>(Count{int(screens.size()) + 1});
    auto part = [count, done = std::move(done)](bool shown) {
        count->allShown = count->allShown && shown;
        if (--count->left == 0 && done) {
            done(count->allShown);
        }
    };
    for (const QPointer<T>& screen : screens) {
        if (screen) {
            read(screen, part);
        } else {
            part(true);
        }
    }
    part(true);  // the loop's own share: done never runs before every read has started
}

}  // namespace ui
