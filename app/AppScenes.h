#pragma once

#include <QString>

namespace app {

// The scenes of the shell itself ("mainPage") and its stand-in for the home page, registered at
// launch after every feature's own (account::registerScenes). Screens of features not built
// yet need no registration: their routes (ui/Routes.h) make stand-ins until the feature
// registers the real screen.
class AppScenes {
public:
    static inline const QString kMainPage = QStringLiteral("mainPage");

    static void registerScenes();
};

}  // namespace app
