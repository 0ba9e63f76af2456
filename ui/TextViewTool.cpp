/*
 * Sets up a text view's font size and placeholder colour once, at construction.
 */
#include "ui/TextViewTool.h"

namespace ui {

TextViewTool::TextViewTool(QWidget* parent) : platform::TextView(parent) {
    setObjectName(QStringLiteral("TextViewTool"));
    QFont f = font();
    f.setPixelSize(16);
    setFont(f);
    setPlaceholderColor(Qt::gray);
}

}  // namespace ui
