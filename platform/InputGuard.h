#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

class QAbstractButton;
class QMouseEvent;
class QWidget;
class QWindow;

namespace platform {

class Window;

// The application-wide filter behind the windows' keyboard and mouse rules (see Window):
// - a key, a click or a wheel turn for a control behind a pop-up goes nowhere, and a key sends
//   the focus into the pop-up (Tab on to its first control, Return and Escape to the pop-up);
// - Return and Enter on a focused button of a screen press it, as Space does;
// - a click on a button first ends the editing in progress in its window (endEditingBefore), just
//   before the button acts: the press leaves the field its focus, the release ends it. When that
//   end raises a pop-up other than a loading view (the field's own alert), the click stops there;
// - the rest of a gesture whose press was stopped, and the second click of a double click on an
//   overlay that the first click closed, land nowhere either.
class InputGuard : public QObject {
    Q_OBJECT
public:
    // Installs the one guard on the application, once.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit InputGuard(QObject* parent);
    bool key(QWidget* widget, QEvent* event);
    bool mousePress(QWidget* widget, QMouseEvent* event);
    bool mouseRelease(QWidget* widget, QMouseEvent* event);
    // A press reaching the window: a button about to be pressed while a field is edited does
    // not take the focus, so the field stays as it is until the button acts.
    void windowPress(QWindow* handle, QMouseEvent* event);
    void giveBackFocusPolicy();

    bool m_answering = false;         // a key is being handed to the pop-up
    Qt::MouseButtons m_stopped;       // presses stopped, whose releases go nowhere too
    QPointer<QWidget> m_lastOverlay;  // the overlay the last press went to
    quint64 m_lastOverlayPress = 0;
    QPoint m_lastOverlayPos;
    QPointer<QAbstractButton> m_heldButton;  // its focus policy while a field is edited
    int m_heldPolicy = 0;
};

}  // namespace platform
