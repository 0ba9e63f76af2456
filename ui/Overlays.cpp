/*
 * Finds the platform window for a widget and removes overlays through whichever window hosts them.
 */
#include "ui/Overlays.h"

#include "platform/Window.h"

namespace ui {

platform::Window* windowOf(const QWidget* view) {
    // A view whose top-level widget is not a platform::Window also gets the key window.
    if (auto* window = view ? qobject_cast<platform::Window*>(view->window()) : nullptr) {
        return window;
    }
    return platform::Window::keyWindow();
}

void takeOffWindow(QWidget* overlay) {
    if (!overlay) {
        return;
    }
    if (auto* host = qobject_cast<platform::Window*>(overlay->parentWidget())) {
        host->removeOverlay(overlay);
    } else {
        overlay->deleteLater();
    }
}

}  // namespace ui
