#include "account/AccountScenes.h"

#include "account/LoginTestViewController.h"
#include "account/LoginViewController.h"
#include "account/RealNameverifyViewController.h"
#include "platform/SceneRegistry.h"

namespace account {

void registerScenes() {
    platform::SceneRegistry::registerScene(QStringLiteral("loginScene"), [] {
        return new LoginTestViewController(new LoginViewController);
    });
    platform::SceneRegistry::registerScene(QStringLiteral("realnameverify"), [] {
        auto* screen = new RealNameverifyViewController;
        screen->setTitle(QStringLiteral("实名认证"));
        return screen;
    });
}

}  // namespace account
