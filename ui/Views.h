#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;

namespace platform {
class PlainLabel;
class RoundImageView;
}  // namespace platform

// Views that many screens build the same way.
namespace ui::views {

// A white panel (a card, a bar, a row), at frame when one is given.
QWidget* panel(QWidget* parent, const QString& objectName, const QRect& frame = QRect());
// A line of one colour (a separator, a column divider) over frame; it takes no touches.
QWidget* divider(QWidget* parent, const QString& objectName, const QRect& frame,
                 const QColor& colour);
// A named image stretched over frame (an icon, the line "qx_app_line_down"); no touches.
QLabel* picture(QWidget* parent, const QString& objectName, const QString& image,
                const QRect& frame);
// A plain-text label in the theme's font at size points and colour. Like the phone's labels it
// takes no touches: a tap goes to what lies under it (a button, a row).
platform::PlainLabel* label(QWidget* parent, const QString& objectName, const QString& text,
                            qreal size, const QColor& colour,
                            Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

// A round avatar whose picture fills image (in parent's coordinates), the "add" picture until
// another is set. Its ring (ring()) lies one point outside the picture, so the view is one
// point larger on each side.
platform::RoundImageView* avatar(QWidget* parent, const QString& objectName, const QRect& image);
// The avatar's ring, 2 points wide.
void ring(platform::RoundImageView* avatar, const QColor& colour);
void ring(platform::RoundImageView* avatar);  // the grey of a loaded avatar

}  // namespace ui::views
