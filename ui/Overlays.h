#pragma once

class QWidget;

namespace platform {
class Window;
}

// Where the kit's sheets, masks and pages go: the window's overlay layer.
namespace ui {

// The window that shows view, or the key window when view is on none (yet).
platform::Window* windowOf(const QWidget* view);
// Takes overlay off its window (hidden, deleted later), or just deletes it later when it is on
// no window.
void takeOffWindow(QWidget* overlay);

}  // namespace ui
