#pragma once

#include <QString>

namespace platform {
class ViewController;
}

namespace app {

// The scenes the shell opens by identifier. The shell's own ("mainPage") are always its;
// screens of features not built yet are placeholders with their title, registered only when
// nothing else registered the identifier first.
class AppScenes {
public:
    static inline const QString kMainPage = QStringLiteral("mainPage");
    static inline const QString kLoginScene = QStringLiteral("loginScene");

    static void registerScenes();

    // Presents "loginScene", animated, from the top of the presentation chain that starts at
    // from, unless a sign-in scene is already presented there. Returns the presented screen,
    // or the one already up.
    static platform::ViewController* presentLogin(platform::ViewController* from);
    // The sign-in scene presented in from's chain, or null.
    static platform::ViewController* presentedLogin(platform::ViewController* from);
};

}  // namespace app
