#pragma once

namespace ui {

// Told which title of the drop-down list was chosen.
class SCPopViewDelegate {
public:
    virtual ~SCPopViewDelegate() = default;
    virtual void itemPressedWithIndex(int index) = 0;
};

}  // namespace ui
