#include "app/AppScenes.h"

#include "account/AccountScenes.h"
#include "app/HomePlaceholderViewController.h"
#include "app/PageController.h"
#include "platform/SceneRegistry.h"
#include "ui/Routes.h"
#include "wallet/WalletScenes.h"

namespace app {

void AppScenes::registerScenes() {
    account::registerScenes();
    wallet::registerScenes();
    platform::SceneRegistry::registerScene(kMainPage, [] { return new PageController(); });
    // The tab bar controller needs a home page that answers ui::HomeTab; the generic stand-in
    // does not, so the shell keeps its own until home/ registers the real one.
    ui::routes::home.registerScreenIfMissing([] { return new HomePlaceholderViewController(); });
}

}  // namespace app
