#pragma once

#include <QList>
#include <QRect>
#include <QString>

class QWidget;

namespace platform {

// A widget that draws its texts itself (instead of holding a label per text) gives them to
// assistive technology through this: a screen reader, and anything reading the window through
// the accessibility tree, finds each drawn text as a child of the widget's accessible
// interface, named by the text and placed where it is drawn; a text scrolled out of the widget
// is there too, off screen. For widgets without child widgets of their own.
class DrawnText {
public:
    struct Item {
        QString text;
        QRect rect;  // in the widget's coordinates
    };

    virtual ~DrawnText() = default;
    // The texts the widget draws, in reading order.
    virtual QList<Item> drawnTexts() const = 0;

    // Tells assistive technology that widget's texts changed (new texts, not a move).
    static void textsChanged(QWidget* widget);

protected:
    DrawnText();
};

}  // namespace platform
