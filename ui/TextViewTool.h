#pragma once

#include "platform/TextView.h"

namespace ui {

// A text view of 16 points in the system font, with a grey placeholder while it is empty.
class TextViewTool : public platform::TextView {
    Q_OBJECT
public:
    explicit TextViewTool(QWidget* parent = nullptr);
};

}  // namespace ui
