#pragma once

namespace platform {

class ActionSheet;

// Told which button of an action sheet was tapped. A delegate that is a QObject is not called
// once it is destroyed.
class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;
    virtual void clickedButtonAtIndex(ActionSheet* actionSheet, int buttonIndex) = 0;
};

}  // namespace platform
