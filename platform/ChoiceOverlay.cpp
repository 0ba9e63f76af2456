/*
 * Puts a choice view into a window's overlay layer, takes it out again and turns key presses into
 * button actions. ChoiceOverlay::finish calls close before it emits dismissed, and visibleViews
 * relies on isOnScreen. The functions keep no state: the buttons and the preferred and cancel
 * indexes arrive with each call.
 */
#include "platform/ChoiceOverlay.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

#include "platform/Window.h"

namespace platform::choiceoverlay {

void present(QWidget* view, Window* window, OverlayKind kind) {
    if (!window) {
        window = Window::keyWindow();
    }
    window->addOverlay(view, kind);
}

void close(QWidget* view) {
    view->hide();
    if (auto* window = qobject_cast<Window*>(view->parentWidget())) {
        window->removeOverlay(view);
    } else {
        // Deferred, because ChoiceOverlay::finish still emits dismissed on the view after this
        // returns.
        view->deleteLater();
    }
}

bool isOnScreen(const QWidget* view) {
    // isVisibleTo looks only at hiding below the parent, so a view in a hidden window still
    // counts.
    return view->parentWidget() && view->isVisibleTo(view->parentWidget());
}

void paintDimmed(QWidget* view) {
    QPainter painter(view);
    painter.fillRect(view->rect(), QColor(0, 0, 0, 100));
}

QAbstractButton* buttonWithTitle(const QList<QAbstractButton*>& buttons, const QString& title) {
    for (QAbstractButton* button : buttons) {
        if (button->text() == title) {
            return button;
        }
    }
    return nullptr;
}

bool answerKey(QKeyEvent* event, const QList<QAbstractButton*>& buttons, int preferred,
               int cancel) {
    // The keypad flag has to pass, since Enter on the keypad carries it; Ctrl, Alt or Meta leaves
    // the key unanswered.
    if (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) {
        return false;
    }
    int focused = -1;
    for (int i = 0; i < buttons.size(); ++i) {
        if (buttons.at(i)->hasFocus()) {
            focused = i;
        }
    }
    const auto press = [&buttons](int index) {
        // value() gives null for an index out of range, so a cancel index of -1 leaves Escape
        // unanswered.
        QAbstractButton* button = buttons.value(index);
        if (!button || !button->isEnabled()) {
            return false;
        }
        button->click();
        return true;
    };
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return press(focused >= 0 ? focused : preferred);
        case Qt::Key_Escape:
            return press(cancel);
        case Qt::Key_Up:
        case Qt::Key_Left:
        case Qt::Key_Down:
        case Qt::Key_Right: {
            const int step = event->key() == Qt::Key_Up || event->key() == Qt::Key_Left ? -1 : 1;
            // Down with button 0 focused starts at 1; if that is disabled or hidden the loop goes
            // on to 2, without wrapping.
            for (int i = (focused >= 0 ? focused : preferred) + step; i >= 0 && i < buttons.size();
                 i += step) {
                QAbstractButton* button = buttons.at(i);
                if (button->isEnabled() && button->isVisible()) {
                    button->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
                    break;
                }
            }
            return true;  // at either end the focus stays
        }
        default:
            return false;
    }
}

void focusButton(const QList<QAbstractButton*>& buttons, int index) {
    if (QAbstractButton* button = buttons.value(index)) {
        button->setFocus(Qt::PopupFocusReason);
    }
}

}  // namespace platform::choiceoverlay
