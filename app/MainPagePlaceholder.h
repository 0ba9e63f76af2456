#pragma once

#include "platform/TabBarController.h"

namespace app {

// The five tabs of the main scene with plain screens, until the real tab bar controller
// registers "mainPage".
class MainPagePlaceholder : public platform::TabBarController {
    Q_OBJECT
public:
    explicit MainPagePlaceholder(QWidget* parent = nullptr);

    // Registers the placeholder as "mainPage" unless a scene of that name is registered.
    static void registerIfMissing();
};

}  // namespace app
