/*
 * Runs the registration functions of eleven feature modules in turn, then registers the shell's
 * own main page.
 */
#include "app/AppScenes.h"

#include "account/AccountScenes.h"
#include "activities/ActivityScenes.h"
#include "app/PageController.h"
#include "declarations/DeclarationScenes.h"
#include "home/HomeScenes.h"
#include "messages/MessageScenes.h"
#include "orders/OrderScenes.h"
#include "platform/SceneRegistry.h"
#include "products/ProductScenes.h"
#include "quickapply/QuickApplyScenes.h"
#include "transfers/TransferScenes.h"
#include "valuation/ValuationScenes.h"
#include "wallet/WalletScenes.h"

namespace app {

void AppScenes::registerScenes() {
    account::registerScenes();
    products::registerScenes();
    declarations::registerScenes();
    transfers::registerScenes();
    valuation::registerScenes();
    home::registerScenes();
    wallet::registerScenes();
    activities::registerScenes();
    quickapply::registerScenes();
    orders::registerScenes();
    messages::registerScenes();
    // The registry is given a factory, not a page: a PageController is built only when the lambda
    // runs, and no parent is set on it here.
    platform::SceneRegistry::registerScene(kMainPage, [] { return new PageController(); });
}

}  // namespace app
