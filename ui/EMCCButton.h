#pragma once

#include <QPoint>
#include <QRect>

class QAbstractButton;

// A larger touch area for any button, as free functions on the button: four margins kept with
// it, the rectangle they make, and the hit test that uses it. Once margins are set, presses on
// the button's parent inside the enlarged area (outside the button itself) reach the button,
// so a small icon button is easy to hit.
namespace ui::EMCCButton {

// Keeps the four margins (points) with the button and makes the enlarged area take presses.
void setEnlargeEdgeWithTop(QAbstractButton* button, float top, float right, float bottom,
                           float left);
// The touch rectangle in the button's own coordinates: its bounds grown by the margins when
// all four are set, else its bounds.
QRect enlargedRect(const QAbstractButton* button);
// The button when point (button coordinates) is inside the touch rectangle, else null; the
// usual hit test (the button's own bounds) when no margins are set.
QAbstractButton* hitTest(QAbstractButton* button, QPoint point);

}  // namespace ui::EMCCButton
