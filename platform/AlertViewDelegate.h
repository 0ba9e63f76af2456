#pragma once

namespace platform {

class AlertView;

// Told which button of an alert was tapped. A delegate that is a QObject is not called once
// it is destroyed.
class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void clickedButtonAtIndex(AlertView* alertView, int buttonIndex) = 0;
};

}  // namespace platform
