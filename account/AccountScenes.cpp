#include "account/AccountScenes.h"

#include "account/LoginTestViewController.h"
#include "account/LoginViewController.h"
#include "platform/SceneRegistry.h"

namespace account {

void registerScenes() {
    platform::SceneRegistry::registerScene(QStringLiteral("loginScene"), [] {
        return new LoginTestViewController(new LoginViewController);
    });
}

}  // namespace account
