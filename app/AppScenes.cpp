#include "app/AppScenes.h"

#include "account/AccountScenes.h"
#include "activities/ActivityScenes.h"
#include "app/PageController.h"
#include "home/HomeScenes.h"
#include "platform/SceneRegistry.h"
#include "products/ProductScenes.h"
#include "quickapply/QuickApplyScenes.h"
#include "transfers/TransferScenes.h"
#include "wallet/WalletScenes.h"

namespace app {

void AppScenes::registerScenes() {
    account::registerScenes();
    products::registerScenes();
    transfers::registerScenes();
    home::registerScenes();
    wallet::registerScenes();
    activities::registerScenes();
    quickapply::registerScenes();
    platform::SceneRegistry::registerScene(kMainPage, [] { return new PageController(); });
}

}  // namespace app
