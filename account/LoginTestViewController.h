#pragma once

#include "platform/NavigationController.h"

namespace account {

// The navigation controller of the "loginScene" flow; it only styles its view (white, nothing
// under the bars). The sign-in screen is its root.
class LoginTestViewController : public platform::NavigationController {
    Q_OBJECT
public:
    explicit LoginTestViewController(platform::ViewController* root = nullptr,
                                     QWidget* parent = nullptr);

protected:
    void viewDidLoad() override;
};

}  // namespace account
