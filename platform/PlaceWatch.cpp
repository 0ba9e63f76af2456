/*
 * Puts one event filter on a widget and its ancestors up to the window; a move or resize of any of
 * them runs the callback. watch() reads that chain once, so a reparented widget needs watching
 * again.
 */
#include "platform/PlaceWatch.h"

#include <QEvent>

namespace platform {

PlaceWatch::PlaceWatch(std::function<void()> moved, QObject* parent)
    : QObject(parent), m_moved(std::move(moved)) {}

PlaceWatch::~PlaceWatch() {
    unwatch();
}

void PlaceWatch::watch(QWidget* widget) {
    unwatch();
    m_widget = widget;
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        w->installEventFilter(this);
        m_watched.append(w);
        if (w->isWindow()) {
            break;
        }
    }
}

void PlaceWatch::unwatch() {
    for (const QPointer<QWidget>& w : std::as_const(m_watched)) {
        if (w) {
            w->removeEventFilter(this);
        }
    }
    m_watched.clear();
    m_widget = nullptr;
}

bool PlaceWatch::eventFilter(QObject*, QEvent* event) {
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && m_widget && m_moved) {
        m_moved();
    }
    // False passes the event on to its widget.
    return false;
}

}  // namespace platform
