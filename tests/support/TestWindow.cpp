/*
 * Opens and closes the windows tests use, and runs pending deferred deletions without returning to
 * the event loop.
 */
#include "support/TestWindow.h"

#include <QCoreApplication>
#include <QEvent>

#include "platform/Animation.h"
#include "platform/Window.h"

namespace testsupport {

void flushDeletes() {
    // A null receiver means the deferred deletes of every object in this thread.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

platform::Window* openTestWindow(bool makeKeyAndVisible) {
    platform::Animation::setInstant(true);
    auto* window = new platform::Window();
    if (makeKeyAndVisible) {
        window->makeKeyAndVisible();
    }
    return window;
}

void closeTestWindow(platform::Window*& window) {
    delete window;
    window = nullptr;
    flushDeletes();
}

}  // namespace testsupport
