#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>

#include "platform/OverlayKind.h"

class QAbstractButton;
class QKeyEvent;
class QObject;
class QWidget;

namespace platform {

class Window;

// The widget side of a choice overlay that does not depend on its kind: putting it into a
// window's overlay layer, taking it out, and the dimmed backdrop.
namespace choiceoverlay {
// Into window's overlay layer, or the key window's when window is null.
void present(QWidget* view, Window* window, OverlayKind kind);
// Hides the view; the window it sits in removes it, a view outside any window deletes itself.
void close(QWidget* view);
// Shown in its parent (a window) right now.
bool isOnScreen(const QWidget* view);
void paintDimmed(QWidget* view);
QAbstractButton* buttonWithTitle(const QList<QAbstractButton*>& buttons, const QString& title);
// The keys a choice answers, as a desktop dialog does: Return and Enter press the focused button
// (the preferred one when none of them has the focus), Escape presses the cancel button,
// the arrow keys move the focus along the buttons. Returns whether the key was answered.
bool answerKey(QKeyEvent* event, const QList<QAbstractButton*>& buttons, int preferred, int cancel);
// The button that takes the focus when the choice opens (the view got it from the window).
void focusButton(const QList<QAbstractButton*>& buttons, int index);

}  // namespace choiceoverlay

// What an alert and an action sheet share: a tap is told to the view's clicked signal, then the
// delegate, then the handler, each skipped once what it belongs to is gone, and the view
// finishes exactly once, with its dismissed signal. Also keeps the live views of a kind, bottom
// to top. View needs the signals clicked(int) and dismissed(int); Delegate needs
// clickedButtonAtIndex(View*, int).
template <class View, class Delegate>
class ChoiceOverlay {
public:
    using Handler = std::function<void(int buttonIndex)>;

    explicit ChoiceOverlay(View* view) : m_view(view) {}
    ~ChoiceOverlay() { live().removeAll(this); }
    ChoiceOverlay(const ChoiceOverlay&) = delete;
    ChoiceOverlay& operator=(const ChoiceOverlay&) = delete;

    // Joins the live list; the view calls it once it is fully built.
    void enlist() { live().append(this); }

    // For the view's destructor: leaves the live list, and a view that never finished reports
    // dismissed(-1).
    void viewDestroyed() {
        live().removeAll(this);
        if (!m_finished) {
            m_finished = true;
            Q_EMIT m_view->dismissed(-1);
        }
    }

    void setDelegate(Delegate* delegate) {
        m_delegate = delegate;
        auto* object = dynamic_cast<QObject*>(delegate);
        m_delegateGuard = object;
        m_delegateIsObject = object != nullptr;
    }

    void setHandler(const QObject* context, Handler handler) {
        m_handler = std::move(handler);
        m_handlerContext = context;
        m_handlerHasContext = context != nullptr;
    }

    bool isFinished() const { return m_finished; }

    // Any listener may delete the view; nothing runs on it after that.
    void buttonTapped(int index) {
        if (m_finished) {
            return;
        }
        QPointer<View> self(m_view);
        Q_EMIT m_view->clicked(index);
        if (!self) {
            return;
        }
        if (m_delegate && (!m_delegateIsObject || m_delegateGuard)) {
            m_delegate->clickedButtonAtIndex(m_view, index);
        }
        if (!self) {
            return;
        }
        if (m_handler && (!m_handlerHasContext || m_handlerContext)) {
            m_handler(index);
        }
        if (self) {
            finish(index);
        }
    }

    void finish(int buttonIndex) {
        if (m_finished) {
            return;
        }
        m_finished = true;
        choiceoverlay::close(m_view);
        Q_EMIT m_view->dismissed(buttonIndex);
    }

    static QList<View*> visibleViews() {
        QList<View*> result;
        for (const ChoiceOverlay* overlay : live()) {
            if (!overlay->m_finished && choiceoverlay::isOnScreen(overlay->m_view)) {
                result.append(overlay->m_view);
            }
        }
        return result;
    }

private:
    static QList<ChoiceOverlay*>& live() {
        static QList<ChoiceOverlay*> overlays;
        return overlays;
    }

    View* m_view;
    Delegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateGuard;
    bool m_delegateIsObject = false;
    Handler m_handler;
    QPointer<const QObject> m_handlerContext;
    bool m_handlerHasContext = false;
    bool m_finished = false;
};

}  // namespace platform
