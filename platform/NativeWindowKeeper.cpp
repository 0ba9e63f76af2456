#include "platform/NativeWindowKeeper.h"

#include <QEvent>
#include <QWidget>
#include <utility>

namespace platform {

NativeWindowKeeper::NativeWindowKeeper(QWidget* window) : QObject(window), m_window(window) {
    window->installEventFilter(this);
}

bool NativeWindowKeeper::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window) {
        return false;
    }
    switch (event->type()) {
        case QEvent::WindowDeactivate:
            // Destroying the active native window deactivates it just before its WinIdChange.
            if (!m_deactivated) {
                m_deactivated = true;
                QMetaObject::invokeMethod(
                    this, [this] { m_deactivated = false; }, Qt::QueuedConnection);
            }
            break;
        case QEvent::WinIdChange:
            if (!m_window->internalWinId()) {
                m_wasActive = m_window->isActiveWindow() || m_deactivated;
                break;
            }
            if (std::exchange(m_wasActive, false)) {
                // Once the new window is shown (a request before that may be dropped).
                QMetaObject::invokeMethod(
                    this, [this] { reactivate(); }, Qt::QueuedConnection);
            }
            // A new native window: wherever the system put it, it goes back to its place.
            m_tries = m_placed ? kTries : 0;
            if (m_tries > 0) {
                restore();
            }
            break;
        case QEvent::Show:
            if (m_tries > 0) {
                restore();
            }
            break;
        case QEvent::Move:
            if (!m_window->isVisible()) {
                break;
            }
            if (m_window->pos() == m_place) {
                m_tries = 0;  // back in place
            } else if (m_tries > 0) {
                // The system placing the new window (or our own step aside, passed through).
                if (m_window->pos() != m_place + kAside) {
                    --m_tries;
                    restore();
                }
            } else {
                m_place = m_window->pos();
                m_placed = true;
            }
            break;
        default:
            break;
    }
    return false;
}

void NativeWindowKeeper::reactivate() {
    if (m_window->isVisible() && !m_window->isActiveWindow()) {
        m_window->activateWindow();
    }
}

void NativeWindowKeeper::restore() {
    // Qt skips a move to where it believes the window already is, but the new native window
    // may stand elsewhere: a step aside first makes the move real.
    m_window->move(m_place + kAside);
    m_window->move(m_place);
}

}  // namespace platform
