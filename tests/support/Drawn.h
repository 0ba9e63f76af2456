#pragma once

#include <QColor>
#include <QImage>

class QWidget;

// What the window draws, read from its pixels (not from palettes or style sheets).
namespace testsupport::drawn {

// The widget's area of its window as drawn: its parents' backgrounds under it, anything on
// top of it over it.
QImage picture(const QWidget* widget);
// The most common colour along the edges of the widget's area: its background.
QColor background(const QWidget* widget);
// The colour of what is drawn on that background (the text of a label): of the pixels that
// differ from the background, the one that differs most. Invalid when nothing is drawn.
QColor ink(const QWidget* widget);
// Whether two colours are the same to the eye (each channel within tolerance).
bool near(const QColor& a, const QColor& b, int tolerance = 40);
// How many pixels of the picture are near the colour.
int pixelsNear(const QImage& image, const QColor& colour, int tolerance = 40);
// The widget's area grown by margin on each side, as drawn (a label's focus ring lies there).
QImage pictureAround(const QWidget* widget, int margin);
// The keyboard focus's ring shows on the widget: its picture, or the margin around a label,
// holds a line of the ring's colour.
bool showsFocusMark(const QWidget* widget);

}  // namespace testsupport::drawn
