#include "app/FirstFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace app {

FirstFrame::FirstFrame(QWidget* window, QObject* parent) : QObject(parent), m_window(window) {
    // The whole application: a window whose children cover it gets no paint of its own.
    QCoreApplication::instance()->installEventFilter(this);
}

FirstFrame::~FirstFrame() {
    if (!m_painted) {
        QCoreApplication::instance()->removeEventFilter(this);
    }
}

bool FirstFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && !m_painted && watched->isWidgetType() && m_window &&
        static_cast<QWidget*>(watched)->window() == m_window) {
        m_painted = true;
        QCoreApplication::instance()->removeEventFilter(this);
        // The paint and the flush to the screen finish within this event's delivery.
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_shown = true;
                Q_EMIT shown();
            },
            Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace app
