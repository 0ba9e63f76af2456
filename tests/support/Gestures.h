#pragma once

class QWidget;

namespace testsupport {

// A finger swipe across the middle of view from x fromX to x toX, passing halfway.
void swipe(QWidget* view, int fromX, int toX);

}  // namespace testsupport
