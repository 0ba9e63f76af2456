/*
 * Plays left-button gestures on a widget: swipe through QTest's mouse functions, drag as events
 * that sendMouse delivers directly, one after another.
 */
#include "support/Gestures.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

namespace testsupport {

void swipe(QWidget* view, int fromX, int toX) {
    const int y = view->height() / 2;
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(fromX, y));
    QTest::mouseMove(view, QPoint((fromX + toX) / 2, y));
    QTest::mouseMove(view, QPoint(toX, y));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(toX, y));
}

void sendMouse(QWidget* target, QEvent::Type type, QPoint pos) {
    // A move is caused by no button, though the left one stays held; a release names the button
    // but no longer holds it.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, target->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void drag(QWidget* view, QPoint from, QPoint to, int steps) {
    sendMouse(view, QEvent::MouseButtonPress, from);
    for (int i = 1; i <= steps; ++i) {
        // The last step lands exactly on to, so the release adds no movement: 0 to 80 in 8 steps
        // moves to 10, 20 … 80.
        sendMouse(view, QEvent::MouseMove, from + (to - from) * i / steps);
    }
    sendMouse(view, QEvent::MouseButtonRelease, to);
}

}  // namespace testsupport
