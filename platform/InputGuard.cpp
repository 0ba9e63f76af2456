#include "platform/InputGuard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyleHints>
#include <QWindow>

#include "platform/AlertView.h"
#include "platform/Editing.h"
#include "platform/OverlayKind.h"
#include "platform/Window.h"

namespace platform {

namespace {

Window* windowOf(QWidget* widget) {
    return widget ? qobject_cast<Window*>(widget->window()) : nullptr;
}

QWidget* overlayOf(QWidget* widget, Window* window) {
    for (QWidget* w = widget; w && w != window; w = w->parentWidget()) {
        if (w->parentWidget() == window && Window::isOverlay(w)) {
            return w;
        }
    }
    return nullptr;
}

QAbstractButton* buttonAt(QWidget* widget) {
    for (QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            return button;
        }
    }
    return nullptr;
}

bool isAnswerKey(const QKeyEvent* press) {
    return press->key() == Qt::Key_Return || press->key() == Qt::Key_Enter ||
           press->key() == Qt::Key_Escape;
}

// Return and Enter on a focused button press it as Space does (the desktop's rule), on a screen
// and in a pop-up (a sheet's buttons); an alert answers them itself, as it takes no key while it
// comes in, and a push button that is a dialog's default does too. A key held down presses once.
bool returnPressesButton(QWidget* widget, QEvent* event, Window* window) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        (key->modifiers() & ~Qt::KeypadModifier)) {
        return false;
    }
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (!button || !button->hasFocus()) {
        return false;
    }
    if (!window->popupLayer().isEmpty() && qobject_cast<AlertView*>(overlayOf(button, window))) {
        return false;
    }
    if (const auto* push = qobject_cast<QPushButton*>(button);
        push && (push->autoDefault() || push->isDefault())) {
        return false;
    }
    if (!key->isAutoRepeat()) {
        QKeyEvent space(event->type(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QCoreApplication::sendEvent(button, &space);
    }
    return true;
}

}  // namespace

InputGuard::InputGuard(QObject* parent) : QObject(parent) {}

void InputGuard::install() {
    static QPointer<InputGuard> guard;
    if (!guard && qApp) {
        guard = new InputGuard(qApp);
        qApp->installEventFilter(guard);
    }
}

bool InputGuard::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
            return key(qobject_cast<QWidget*>(watched), event);
        case QEvent::MouseButtonPress:
            if (auto* handle = qobject_cast<QWindow*>(watched)) {
                windowPress(handle, static_cast<QMouseEvent*>(event));
                return false;
            }
            return mousePress(qobject_cast<QWidget*>(watched), static_cast<QMouseEvent*>(event));
        case QEvent::MouseButtonDblClick:
            return mousePress(qobject_cast<QWidget*>(watched), static_cast<QMouseEvent*>(event));
        case QEvent::MouseButtonRelease:
            return mouseRelease(qobject_cast<QWidget*>(watched), static_cast<QMouseEvent*>(event));
        case QEvent::Wheel: {
            auto* widget = qobject_cast<QWidget*>(watched);
            Window* window = windowOf(widget);
            return window && !window->acceptsInput(widget);
        }
        default:
            return false;
    }
}

bool InputGuard::key(QWidget* widget, QEvent* event) {
    Window* window = windowOf(widget);
    if (!window) {
        return false;
    }
    if (window->acceptsInput(widget)) {
        return returnPressesButton(widget, event, window);
    }
    // A key for a control behind a pop-up is lost; the pop-up takes the focus, Tab goes on to
    // its first control, Return and Escape go to the pop-up.
    if (event->type() == QEvent::KeyPress) {
        // A key on its way up from the focused control to what lies behind a pop-up: one the
        // pop-up left unanswered, or one whose handling raised the pop-up.
        QWidget* focus = window->focusWidget();
        const bool passingUp = focus && focus != widget && widget->isAncestorOf(focus);
        const bool unanswered = passingUp && window->acceptsInput(focus);
        window->focusPopup();
        const auto* press = static_cast<QKeyEvent*>(event);
        if (press->key() == Qt::Key_Tab || press->key() == Qt::Key_Backtab) {
            window->moveFocus(press->key() == Qt::Key_Tab &&
                              !press->modifiers().testFlag(Qt::ShiftModifier));
        } else if (unanswered) {
            // Escape still closes the pop-up where it says how (a sheet's mask).
            if (press->key() == Qt::Key_Escape) {
                window->escapePopup();
            }
        } else if (isAnswerKey(press) && !m_answering && !passingUp) {
            // Return or Escape pressed as the pop-up came up answers it all the same (once: a
            // pop-up that leaves it unanswered passes it on to what lies behind, where it ends).
            QWidget* target = window->focusWidget();
            if (target && target != widget && window->acceptsInput(target)) {
                QKeyEvent answer(QEvent::KeyPress, press->key(), press->modifiers(), press->text());
                m_answering = true;
                QCoreApplication::sendEvent(target, &answer);
                m_answering = false;
            }
        }
    }
    return true;
}

void InputGuard::windowPress(QWindow* handle, QMouseEvent* event) {
    giveBackFocusPolicy();
    Window* window = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->windowHandle() == handle) {
            window = qobject_cast<Window*>(top);
            break;
        }
    }
    if (!window || event->button() != Qt::LeftButton) {
        return;
    }
    QAbstractButton* button = buttonAt(window->childAt(event->position().toPoint()));
    QWidget* focus = window->focusWidget();
    if (!button || !button->isEnabled() || !isEditor(focus) || focus->isAncestorOf(button) ||
        !(button->focusPolicy() & Qt::ClickFocus) || !window->acceptsInput(button)) {
        return;
    }
    m_heldButton = button;
    m_heldPolicy = int(button->focusPolicy());
    button->setFocusPolicy(Qt::FocusPolicy(m_heldPolicy & ~Qt::ClickFocus));
}

void InputGuard::giveBackFocusPolicy() {
    if (m_heldButton) {
        m_heldButton->setFocusPolicy(Qt::FocusPolicy(m_heldPolicy));
    }
    m_heldButton = nullptr;
}

bool InputGuard::mousePress(QWidget* widget, QMouseEvent* mouse) {
    Window* window = windowOf(widget);
    if (!window) {
        return false;
    }
    const Qt::MouseButton button = mouse->button();
    const bool doubleClick = mouse->type() == QEvent::MouseButtonDblClick;
    if (doubleClick && m_stopped.testFlag(button)) {
        return true;  // the second press of a double click was stopped: so is its double click
    }
    if (!window->acceptsInput(widget)) {
        m_stopped.setFlag(button);
        return true;
    }
    QWidget* overlay = overlayOf(widget, window);
    const QPoint at = mouse->globalPosition().toPoint();
    // The second click of a double click on an overlay that the first one closed.
    const bool overlayGone =
        m_lastOverlayPress != 0 &&
        (!m_lastOverlay || !m_lastOverlay->parentWidget() || !m_lastOverlay->isVisible());
    if (!overlay && overlayGone && mouse->timestamp() >= m_lastOverlayPress &&
        mouse->timestamp() - m_lastOverlayPress <
            quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval()) &&
        (at - m_lastOverlayPos).manhattanLength() <= QApplication::startDragDistance()) {
        m_lastOverlayPress = 0;
        m_stopped.setFlag(button);
        return true;
    }
    if (doubleClick) {
        return false;
    }
    if (!overlay) {
        m_lastOverlayPress = 0;
    } else if (mouse->timestamp() != 0) {
        m_lastOverlay = overlay;
        m_lastOverlayPress = mouse->timestamp();
        m_lastOverlayPos = at;
    }
    return false;
}

bool InputGuard::mouseRelease(QWidget* widget, QMouseEvent* mouse) {
    const Qt::MouseButton button = mouse->button();
    if (m_stopped.testFlag(button)) {
        m_stopped.setFlag(button, false);
        giveBackFocusPolicy();
        return true;
    }
    Window* window = windowOf(widget);
    auto* control = qobject_cast<QAbstractButton*>(widget);
    if (!window || !control || button != Qt::LeftButton) {
        return false;
    }
    giveBackFocusPolicy();
    // The button is about to act (its release lands on it): the editing ends first. The event
    // was placed on the button before, so a form moving back from the keyboard keeps the click.
    if (!control->isDown() || !control->rect().contains(mouse->position().toPoint())) {
        return false;
    }
    const QList<QWidget*> before = window->popupLayer();
    if (!endEditingBefore(control)) {
        return false;
    }
    // The field has let the focus go: the clicked button takes it as a click with no editing
    // gives it, so Tab goes on from there (and its being disabled hands the focus on).
    if (QWidget* focus = window->focusWidget(); (!focus || focus == window) &&
                                                (control->focusPolicy() & Qt::ClickFocus) &&
                                                control->isEnabled()) {
        control->setFocus(Qt::MouseFocusReason);
    }
    // The editing ended in a question (its alert, a sheet): the person answers that first. A
    // recalculation's loading view does not stop the click.
    for (QWidget* popup : window->popupLayer()) {
        if (!before.contains(popup) && Window::overlayKind(popup) != OverlayKind::Loading &&
            !window->acceptsInput(control)) {
            control->setDown(false);
            return true;
        }
    }
    return false;
}

}  // namespace platform
