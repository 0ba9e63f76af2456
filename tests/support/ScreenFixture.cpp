/*
 * Plays a user's input against a window and reads back what it shows. Input takes two routes:
 * type(), tap() and tapView() send events straight to a widget, while click(), press() and
 * typeKeys() go through the native window, where the topmost widget or the focus decides who
 * receives them. Helpers that may meet an alert first call waitForArrival(). A failed QVERIFY
 * returns only from the helper it stands in, so the calling test runs on unless it checks for
 * itself.
 */
#include "support/ScreenFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include "platform/AlertView.h"
#include "platform/Animation.h"
#include "platform/Clock.h"
#include "platform/ViewController.h"
#include "support/TestWindow.h"

namespace testsupport {

void ScreenFixture::open(platform::ViewController* rootController) {
    window = openTestWindow(false);
    root = rootController;
    if (!root) {
        root = new platform::ViewController;
        root->setObjectName(QStringLiteral("Root"));
    }
    window->setRootViewController(root);
    window->makeKeyAndVisible();
}

void ScreenFixture::close() {
    dismissAlerts();
    root = nullptr;
    closeTestWindow(window);
}

platform::Window* ScreenFixture::shownWindow() const {
    return window ? window : platform::Window::keyWindow();
}

void ScreenFixture::type(QLineEdit* field, const QString& text) {
    QVERIFY(field);
    field->setFocus();
    // Clearing by selection and Backspace goes through the field's key handling, so it signals an
    // edit by the user, which setText() would not. With an empty text the field simply ends up
    // empty.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    for (const QChar c : text) {
        // For "a中", "a" (97) is below 128 and becomes a key click; "中" (20013) has no such key and
        // is committed as an input method does.
        if (c.unicode() < 128) {
            QTest::keyClick(field, c.toLatin1());
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QCoreApplication::sendEvent(field, &commit);
        }
    }
}

void ScreenFixture::type(const QString& fieldName, const QString& text) {
    QLineEdit* field = visible<QLineEdit>(fieldName);
    QVERIFY2(field, qPrintable(fieldName));
    type(field, text);
}

void ScreenFixture::waitForArrival(platform::AlertView* alert) {
    // The alert may be deleted while time passes, so it is watched through a QPointer. Null is
    // accepted, which lets callers pass alertOf() of a control outside any alert.
    QPointer<platform::AlertView> guard(alert);
    if (!guard || guard->hasArrived()) {
        return;
    }
    // On the virtual clock exactly the remaining time passes, with no real waiting. Otherwise
    // events run until the alert has arrived or is gone, and the test fails after four times
    // kArrivalMs.
    if (platform::Clock::isVirtual()) {
        platform::Clock::advance(guard->arrivalRemainingMs());
    } else {
        QVERIFY(QTest::qWaitFor([&guard] { return !guard || guard->hasArrived(); },
                                platform::AlertView::kArrivalMs * 4));
    }
}

platform::AlertView* ScreenFixture::alertOf(const QWidget* control) {
    // The walk starts at the control itself, so an alert passed in is its own answer; a null
    // control gives nullptr.
    for (const QWidget* w = control; w; w = w->parentWidget()) {
        if (auto* alert = qobject_cast<platform::AlertView*>(const_cast<QWidget*>(w))) {
            return alert;
        }
    }
    return nullptr;
}

void ScreenFixture::tap(QAbstractButton* button) {
    QVERIFY(button);
    waitForArrival(alertOf(button));
    // Checked after the wait, since timers that fire meanwhile may enable or disable the button.
    QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));
    QTest::mouseClick(button, Qt::LeftButton);
}

void ScreenFixture::tap(const QString& buttonName) {
    QAbstractButton* button = visible<QAbstractButton>(buttonName);
    QVERIFY2(button, qPrintable(buttonName));
    tap(button);
}

void ScreenFixture::tapView(QWidget* view, QPoint at) {
    QVERIFY(view);
    QVERIFY2(view->isVisible(), qPrintable(view->objectName()));
    // QTest takes a null point as the widget's centre. QPoint(0, 0) is null too, so the exact top
    // left corner cannot be asked for.
    QTest::mouseClick(view, Qt::LeftButton, {}, at);
}

platform::AlertView* ScreenFixture::topAlert() {
    const QList<platform::AlertView*> alerts = platform::AlertView::visibleAlerts();
    return alerts.isEmpty() ? nullptr : alerts.last();
}

platform::AlertView* ScreenFixture::onlyAlert() {
    const QList<platform::AlertView*> alerts = platform::AlertView::visibleAlerts();
    return alerts.size() == 1 ? alerts.first() : nullptr;
}

QString ScreenFixture::answerAlert(int index) {
    platform::AlertView* alert = topAlert();
    if (!alert) {
        return QStringLiteral("<no alert>");
    }
    // Read before the click, because answering may delete the alert.
    const QString message = alert->message();
    QAbstractButton* button = alert->buttonAt(index);
    if (!button) {
        return QStringLiteral("<no button %1>").arg(index);
    }
    waitForArrival(alert);
    QTest::mouseClick(button, Qt::LeftButton);
    return message;
}

QString ScreenFixture::answerAlert(const QString& buttonTitle) {
    platform::AlertView* alert = topAlert();
    if (!alert) {
        return QStringLiteral("<no alert>");
    }
    const QString message = alert->message();
    QAbstractButton* button = alert->buttonWithTitle(buttonTitle);
    if (!button) {
        return QStringLiteral("<no button %1>").arg(buttonTitle);
    }
    waitForArrival(alert);
    QTest::mouseClick(button, Qt::LeftButton);
    return message;
}

QString ScreenFixture::answerAlertWithKey(Qt::Key key) {
    QPointer<platform::AlertView> alert = topAlert();
    if (!alert) {
        return QStringLiteral("<no alert>");
    }
    const QString message = alert->message();
    waitForArrival(alert);
    // The wait runs timers, which can close the alert before the key is sent.
    if (!alert) {
        return QStringLiteral("<no alert>");
    }
    // The key goes to the alert's window rather than to a button, so the focus and the window's
    // own key handling decide what it does.
    QTest::keyClick(alert->window()->windowHandle(), key);
    return alert && alert->isVisible() ? QStringLiteral("<still shown>") : message;
}

QStringList ScreenFixture::alertMessages() {
    QStringList messages;
    for (platform::AlertView* alert : platform::AlertView::visibleAlerts()) {
        messages.append(alert->message());
    }
    return messages;
}

void ScreenFixture::dismissAlerts() {
    for (platform::AlertView* alert : platform::AlertView::visibleAlerts()) {
        alert->dismissWithClickedButtonIndex(-1, false);
    }
}

QStringList ScreenFixture::buttonTitles(platform::AlertView* alert) {
    QStringList titles;
    // A null alert ends the loop at once and gives an empty list.
    for (int i = 0; alert && i < alert->numberOfButtons(); ++i) {
        titles.append(alert->buttonTitleAtIndex(i));
    }
    return titles;
}

QStringList ScreenFixture::visibleTexts() const {
    QStringList texts;
    for (QWidget* widget : children<QWidget>(QString())) {
        if (!widget->isVisible()) {
            continue;
        }
        QString text;
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            text = label->text();
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            text = button->text();
        } else if (auto* field = qobject_cast<QLineEdit*>(widget)) {
            text = field->text();
        }
        // Widgets of other classes leave text empty, as do labels that show only a picture, so
        // both are dropped here.
        if (!text.isEmpty()) {
            texts.append(text);
        }
    }
    return texts;
}

void ScreenFixture::advance(qint64 ms) {
    platform::Clock::advance(ms);
}

bool ScreenFixture::overlaysClear() const {
    platform::Window* w = shownWindow();
    // With no window there is nothing to cover, which counts as clear. Only these two overlay
    // kinds are asked for, so others do not make the result false.
    return !w ||
           w->overlays(platform::OverlayKind::Loading | platform::OverlayKind::Blocker).isEmpty();
}

void ScreenFixture::tapThroughWindow(QWidget* view) const {
    platform::Window* w = shownWindow();
    QVERIFY(view && w);
    // The centre is converted to window coordinates: a view of 100 by 40 at (20, 300) has its
    // centre at (49, 19) and is tapped at (69, 319).
    const QPoint at = view->mapTo(w, view->rect().center());
    QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, at);
}

void ScreenFixture::tapWithinTurn(QPoint at) const {
    platform::Window* w = shownWindow();
    QVERIFY(w && w->windowHandle());
    QWindow* handle = w->windowHandle();
    QTest::mousePress(handle, Qt::LeftButton, {}, at);
    // QTest::mouseRelease without its processEvents() at the end.
    ++QTest::lastMouseTimestamp;
    // QTest tracks the pressed buttons itself; without this its next event would still carry the
    // left button as held down.
    QTestPrivate::qtestMouseButtons.setFlag(Qt::LeftButton, false);
    qt_handleMouseEvent(handle, at, handle->mapToGlobal(at), QTestPrivate::qtestMouseButtons,
                        Qt::LeftButton, QEvent::MouseButtonRelease, Qt::NoModifier,
                        QTest::lastMouseTimestamp);
    // Moves QTest's clock past the double-click interval, so that the next press counts as a
    // separate click.
    QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
}

// A hand on a window makes it the active one. The X server hands the click to an inactive
// window before the window is activated (no window manager, or a window just re-created for a
// web view): the focus the click gave arrives with the activation.
void ScreenFixture::click(QWidget* control) const {
    platform::Window* w = shownWindow();
    // Noted before the tap, because the tap's own handlers may activate another window.
    const bool inactive = w && QApplication::activeWindow() != w;
    waitForArrival(alertOf(control));
    tapThroughWindow(control);
    if (inactive) {
        QApplication::setActiveWindow(w);
    }
}

void ScreenFixture::doubleClick(QWidget* control) const {
    platform::Window* w = shownWindow();
    QVERIFY(control && w);
    waitForArrival(alertOf(control));
    const bool inactive = QApplication::activeWindow() != w;
    const QPoint at = control->mapTo(w, control->rect().center());
    QTest::mouseDClick(w->windowHandle(), Qt::LeftButton, {}, at);
    if (inactive) {
        QApplication::setActiveWindow(w);
    }
}

void ScreenFixture::doubleClick(QWidget* control, const std::function<void()>& between) const {
    platform::Window* w = shownWindow();
    QVERIFY(control && w);
    waitForArrival(alertOf(control));
    const bool inactive = QApplication::activeWindow() != w;
    // The point is worked out once. between() may move or delete the control, and the second click
    // must still land on the same spot without touching it.
    const QPoint at = control->mapTo(w, control->rect().center());
    QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, at);
    if (inactive) {
        QApplication::setActiveWindow(w);
    }
    between();
    // QTest keeps separate clicks a double-click interval apart; this one follows at once, so
    // the window reads it as the second click of a double click.
    QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval;
    QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, at);
}

QWidget* ScreenFixture::focused() const {
    platform::Window* w = shownWindow();
    if (!w) {
        return nullptr;
    }
    // focusWidget() remembers the window's focus even while the window is inactive, so this
    // answers after deactivateWindow() too.
    return w->focusWidget() ? w->focusWidget() : w;
}

void ScreenFixture::typeKeys(const QString& text) const {
    platform::Window* w = shownWindow();
    QVERIFY(w && w->windowHandle());
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(w->windowHandle(), c.toLatin1());
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            // focused() is asked again for each character, so text follows the focus if a key
            // typed earlier has moved it.
            QCoreApplication::sendEvent(focused(), &commit);
        }
    }
}

void ScreenFixture::press(Qt::Key key, Qt::KeyboardModifiers modifiers) const {
    platform::Window* w = shownWindow();
    QVERIFY(w && w->windowHandle());
    // What is already queued (a pop-up taking the focus) runs before a person's key arrives.
    QCoreApplication::sendPostedEvents();
    // The focus is looked up only after the posted events have run, as they may have moved it into
    // an alert whose arrival has to be awaited.
    waitForArrival(alertOf(w->focusWidget()));
    QTest::keyClick(w->windowHandle(), key, modifiers);
}

QStringList ScreenFixture::tabCycle(bool forward, int limit) const {
    QStringList names;
    QWidget* first = nullptr;
    for (int i = 0; i < limit; ++i) {
        press(forward ? Qt::Key_Tab : Qt::Key_Backtab);
        QWidget* focus = focused();
        // With controls A, B, C and the focus on C, the presses reach A, B, C and A again; the
        // fourth stops the loop and the result is A, B, C. A cycle that never returns to its first
        // control runs to the limit and repeats names.
        if (focus == first) {
            break;
        }
        if (!first) {
            first = focus;
        }
        names.append(focus->objectName());
    }
    return names;
}

bool ScreenFixture::tabTo(const QWidget* target, int limit) const {
    // The focus is tested before each press, so a target that already has it costs no key. The
    // test after the loop covers a target reached by the last press.
    for (int i = 0; i < limit && focused() != target; ++i) {
        press(Qt::Key_Tab);
    }
    return focused() == target;
}

void ScreenFixture::deactivateWindow() const {
    QApplication::setActiveWindow(nullptr);
}

void ScreenFixture::activateWindow() const {
    platform::Window* w = shownWindow();
    QVERIFY(w);
    QApplication::setActiveWindow(w);
}

void ScreenFixture::tapAgain(QAbstractButton* button) const {
    tapThroughWindow(button);
    // Sent to the button itself, so an overlay that took the click above does not take the key as
    // well.
    QTest::keyClick(button, Qt::Key_Space);
}

}  // namespace testsupport
