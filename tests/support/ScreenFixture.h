#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "platform/Window.h"

class QAbstractButton;
class QLineEdit;

namespace platform {
class AlertView;
class ViewController;
}  // namespace platform

namespace testsupport {

// What a user does to a screen and what they see on it: type into a named field, tap a named
// button, answer the alert on top, read the texts on the window, let time pass on the virtual
// clock. Works on a window of its own (open / close) or, with none, on the key window (a
// launched application's).
class ScreenFixture {
public:
    platform::Window* window = nullptr;  // the fixture's own window, after open()
    platform::ViewController* root = nullptr;

    // A new key window, animations instant, with root (a plain screen named "Root" when none
    // is given) as its root view controller.
    void open(platform::ViewController* rootController = nullptr);
    // Answers every alert away, deletes the window and everything it left for deletion.
    void close();

    // The fixture's window, else the key window.
    platform::Window* shownWindow() const;

    // The visible widget of that class and name on the window (any name when empty); a hidden
    // one when none is visible; nullptr when there is none at all.
    template <typename T>
    T* find(const QString& name = QString()) const {
        const QList<T*> all = children<T>(name);
        for (T* widget : all) {
            if (widget->isVisible()) {
                return widget;
            }
        }
        return all.value(0);
    }
    // Only a visible one, else nullptr.
    template <typename T>
    T* visible(const QString& name = QString()) const {
        for (T* widget : children<T>(name)) {
            if (widget->isVisible()) {
                return widget;
            }
        }
        return nullptr;
    }

    // Replaces the field's text with text as typed: ASCII through keys, the rest through the
    // input method (as Chinese arrives). The field takes the focus.
    static void type(QLineEdit* field, const QString& text);
    void type(const QString& fieldName, const QString& text);
    // A click on an enabled button (the test fails on a missing or disabled one).
    static void tap(QAbstractButton* button);
    void tap(const QString& buttonName);
    // A tap on a visible view that is not a button (a form row, an image, a mask), in its
    // middle unless a point is given.
    static void tapView(QWidget* view, QPoint at = QPoint());

    // A person answers an alert once it has come in: lets the time it has left pass (on the
    // virtual clock, else waits for it). The helpers below that answer or click an alert's
    // button do so first.
    static void waitForArrival(platform::AlertView* alert);
    // The alert that holds control, if any.
    static platform::AlertView* alertOf(const QWidget* control);

    static platform::AlertView* topAlert();
    // The alert when exactly one is shown, else nullptr.
    static platform::AlertView* onlyAlert();
    // Taps a button of the top alert (by index, or by title) and returns the alert's message;
    // "<no alert>" when none is shown.
    static QString answerAlert(int index = 0);
    static QString answerAlert(const QString& buttonTitle);
    // Answers the top alert from the keyboard, as a person at the desktop does: Return presses
    // its preferred button, Escape its cancel button. Returns its message; "<no alert>" when
    // none is shown, "<still shown>" when the key left it up.
    static QString answerAlertWithKey(Qt::Key key = Qt::Key_Return);
    // The messages of the visible alerts, bottom first.
    static QStringList alertMessages();
    // Closes every alert without tapping a button.
    static void dismissAlerts();
    // The buttons' titles of an alert, in order.
    static QStringList buttonTitles(platform::AlertView* alert);

    // Every non-empty text a person sees on the window: labels, buttons and fields, in the
    // order of the widget tree.
    QStringList visibleTexts() const;
    bool showsText(const QString& text) const { return visibleTexts().contains(text); }

    // Lets ms of virtual time pass: timers and countdowns due by then fire.
    static void advance(qint64 ms);

    // No loading view or touch blocker covers the window.
    bool overlaysClear() const;

    // A finger on view: the tap goes to whatever covers it (an overlay, an alert).
    void tapThroughWindow(QWidget* view) const;
    // A finger at the window's point at, returning as soon as the window has handled the
    // release: nothing the tap left for the next turn of the event loop has run yet. (QTest's
    // release runs the posted events, deleteLater()s among them, so after it a control deleted
    // inside its own tap and one deleted on the next turn look the same.)
    void tapWithinTurn(QPoint at) const;
    // A second tap on the button, and a key press that reaches it.
    void tapAgain(QAbstractButton* button) const;

    // A person at the keyboard and the mouse of the window, who never reaches a widget directly.
    // click: a mouse click at the control's centre through the window (tapThroughWindow), so
    // whatever lies on top there takes it (on an alert's button, once the alert has come in);
    // doubleClick: two quick ones, the second at once (the first, on an alert's button, once
    // the alert has come in). A click activates the
    // window, as a hand on it does: on an inactive window the click lands first and the
    // activation follows, as the X server delivers them.
    void click(QWidget* control) const;
    void doubleClick(QWidget* control) const;
    // A double click at control's centre whose second click comes after between() has run
    // (what the first click set going answers in between: a fast reply, a peer's message).
    void doubleClick(QWidget* control, const std::function<void()>& between) const;
    // Keys to whatever has the focus, through the window: ASCII as key presses, the rest as the
    // input method commits it. The focus stays where it is.
    void typeKeys(const QString& text) const;
    // One key (Tab, Backtab, Space, Return, Backspace...) to whatever has the focus once what is
    // already queued has run (a pop-up taking the focus); a person answering an alert from the
    // keyboard waits until it has come in.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const;
    // The controls Tab (or Backtab) reaches from where the focus is, in order, by objectName,
    // until the focus comes back to the first of them (at most limit presses).
    QStringList tabCycle(bool forward = true, int limit = 60) const;
    // Tab until target has the focus; false when it is not met within limit presses.
    bool tabTo(const QWidget* target, int limit = 60) const;
    // Another application takes the window's focus, then gives it back.
    void deactivateWindow() const;
    void activateWindow() const;
    // The widget that has the window's focus (the window itself when nothing else has).
    QWidget* focused() const;

private:
    template <typename T>
    QList<T*> children(const QString& name) const {
        platform::Window* w = shownWindow();
        return w ? w->findChildren<T*>(name) : QList<T*>();
    }
};

}  // namespace testsupport
