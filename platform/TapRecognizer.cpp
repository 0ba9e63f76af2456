#include "platform/TapRecognizer.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>

#include "platform/AccessibleRole.h"
#include "platform/Editing.h"

namespace platform {

TapRecognizer::TapRecognizer(QWidget* view) : QObject(view), m_view(view) {
    view->installEventFilter(this);
}

TapRecognizer* TapRecognizer::attach(QWidget* view) {
    return view ? new TapRecognizer(view) : nullptr;
}

TapRecognizer* TapRecognizer::attachControl(QWidget* view) {
    if (view) {
        view->setFocusPolicy(Qt::TabFocus);
        // Space, Return and a tap press it: a screen reader says "button" (a label, a field and
        // a button keep what Qt tells of them).
        if (!qobject_cast<QAbstractButton*>(view) && !qobject_cast<QLabel*>(view) &&
            !qobject_cast<QLineEdit*>(view)) {
            accessible::setRole(view, QAccessible::Button);
        }
    }
    return attach(view);
}

bool TapRecognizer::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_view) {
        return false;
    }
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool press = key->key() == Qt::Key_Space || key->key() == Qt::Key_Return ||
                               key->key() == Qt::Key_Enter;
            if (!press || !(m_view->focusPolicy() & Qt::TabFocus) ||
                (key->modifiers() & ~Qt::KeypadModifier)) {
                break;
            }
            // Taps once the key is let go, as a button acts, and once for a key held down.
            if (key->isAutoRepeat()) {
                return true;
            }
            if (event->type() == QEvent::KeyPress) {
                m_keyPressed = true;
            } else if (m_keyPressed) {
                m_keyPressed = false;
                Q_EMIT tapped(m_view);
            }
            return true;
        }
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
            m_keyPressed = false;
            break;
        case QEvent::FocusOut:
            m_keyPressed = false;
            break;
        default:
            break;
    }
    return false;
}

}  // namespace platform
