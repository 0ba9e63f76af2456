#pragma once

#include <QObject>
#include <QPoint>

class QWidget;

namespace platform {

// The first web page switches the window to an OpenGL surface (Qt WebEngine's view is drawn
// through OpenGL, and Qt chooses how a window composes when it makes its native window), for
// which Qt destroys the native window and makes it again. The new one would open at the
// screen's corner: it comes back where it was. Destroying the native window that has the focus
// deactivates the window, and nothing activates the new one (X11 gives it no focus until a
// click, whose focus change then reads as the window's): when the old one was active, the new
// one asks for activation as soon as it is shown. The switch itself cannot be avoided short of
// composing through OpenGL from the first frame of every run.
class NativeWindowKeeper : public QObject {
public:
    explicit NativeWindowKeeper(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reactivate();
    void restore();

    static constexpr QPoint kAside{1, 0};
    static constexpr int kTries = 3;  // a system that keeps moving it wins
    QWidget* m_window;
    QPoint m_place;
    bool m_placed = false;
    int m_tries = 0;
    bool m_deactivated = false;  // a deactivation in this turn of the event loop
    bool m_wasActive = false;    // the destroyed native window was active
};

}  // namespace platform
