#pragma once

#include <QPointer>
#include <QWidget>

namespace ui {

// A screen's `loading`: a transparent host the size of the window, put on the key window's
// overlay layer (kind Loading) with the loading overlay over it while a request runs. Because it
// covers the window, touches are blocked until endLoading(). Sign-out may remove the host with
// every other loading view; the next beginLoading() makes a new one.
class WindowLoading {
public:
    WindowLoading() = default;
    ~WindowLoading();
    WindowLoading(const WindowLoading&) = delete;
    WindowLoading& operator=(const WindowLoading&) = delete;

    // Adds the host to the key window and begins its overlay.
    void beginLoading();
    // Ends the overlay and takes the host off the window.
    void endLoading();
    bool isLoading() const;
    // The host while it is on a window, else null.
    QWidget* view() const { return m_host; }

private:
    QPointer<QWidget> m_host;
};

}  // namespace ui
