/*
 * Swallows pointer events over a parent by showing an empty child widget on top of it. Each cover
 * or uncover raises a serial, and a timed hold hides the shield at its end only if the serial is
 * still its own.
 */
#include "platform/InputShield.h"

#include <QEvent>
#include <QPointer>

#include "platform/Animation.h"

namespace platform {

InputShield::InputShield(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("transitionShield"));
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void InputShield::cover() {
    ++m_serial;
    if (QWidget* holder = parentWidget()) {
        setGeometry(holder->rect());
    }
    raise();
    show();
}

void InputShield::uncover() {
    ++m_serial;
    hide();
}

void InputShield::coverFor(int durationMs) {
    cover();
    // Read after cover() has raised it: when hold 4 ends while hold 5 runs, it finds 5 and leaves
    // the shield up.
    const quint64 serial = m_serial;
    QPointer<InputShield> self(this);
    Animation::run(durationMs, this, {}, [self, serial] {
        if (self && self->m_serial == serial) {
            self->hide();
        }
    });
}

bool InputShield::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            event->accept();
            return true;
        default:
            return QWidget::event(event);
    }
}

}  // namespace platform
