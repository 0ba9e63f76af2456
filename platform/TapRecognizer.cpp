#include "platform/TapRecognizer.h"

#include <QMouseEvent>
#include <QWidget>

#include "platform/Editing.h"

namespace platform {

TapRecognizer::TapRecognizer(QWidget* view) : QObject(view), m_view(view) {
    view->installEventFilter(this);
}

TapRecognizer* TapRecognizer::attach(QWidget* view) {
    return view ? new TapRecognizer(view) : nullptr;
}

bool TapRecognizer::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_view) {
        return false;
    }
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                m_pressed = true;
                return true;
            }
            break;
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && m_pressed) {
                m_pressed = false;
                if (m_view->rect().contains(mouse->position().toPoint())) {
                    // A tap is an action: the editing in progress ends first.
                    endEditingBefore(m_view);
                    Q_EMIT tapped(m_view);
                }
                return true;
            }
            break;
        }
        case QEvent::Hide:
            m_pressed = false;
            break;
        default:
            break;
    }
    return false;
}

}  // namespace platform
