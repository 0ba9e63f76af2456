#pragma once

#include "platform/TabBarController.h"

namespace testsupport {

// The tab bar controller the first-launch guide hands over to, in place of the application's.
class StandInMainPage : public platform::TabBarController {
public:
    StandInMainPage() {
        setObjectName(QStringLiteral("TestMainPage"));
        setViewControllers({new platform::ViewController, new platform::ViewController});
    }
};

}  // namespace testsupport
