#pragma once

#include <QEvent>
#include <QPoint>

class QWidget;

namespace testsupport {

// A finger swipe across the middle of view from x fromX to x toX, passing halfway.
void swipe(QWidget* view, int fromX, int toX);
// One mouse event of a left-button finger (press, move or release) at pos, sent to view.
void sendMouse(QWidget* view, QEvent::Type type, QPoint pos);
// A finger drag on view: a press at from, moves in even steps and a release at to, sent as
// mouse events straight to view.
void drag(QWidget* view, QPoint from, QPoint to, int steps = 8);

}  // namespace testsupport
