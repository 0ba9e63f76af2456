#pragma once

// What the transfer market tests share: the product fixture (its catalogue answers the type
// request) with the demo market added and the market's screens registered.
#include "core/RCDataBaseManager.h"
#include "products/ProductsTestSupport.h"
#include "sandbox/lib/DemoTransfers.h"
#include "transfers/TransferScenes.h"

namespace transferstest {

// The signed-in user's database outlives a test: its saved transfers go first.
inline void forgetSaved() {
    auto& db = core::RCDataBaseManager::shareInstance();
    for (const core::saveDetailModel& m : db.getALLZhuanFromDB()) {
        db.deleteZhuanFromDB(m.saveOrderId);
    }
}

class Fixture : public productstest::Fixture {
public:
    // A new demo service with the catalogue and the market, and screen as the root of a stack.
    void setUpMarket(platform::ViewController* screen = nullptr) {
        addModules = [](sandbox::DemoService& service) {
            service.addModule(std::make_unique<sandbox::DemoProducts>());
            service.addModule(std::make_unique<sandbox::DemoTransfers>());
        };
        setUp();
        window->activateWindow();
        QTRY_VERIFY(window->isActiveWindow());
        products::registerScenes();
        transfers::registerScenes();
        nav = new platform::NavigationController(screen ? screen : new platform::ViewController);
        QVERIFY(root->presentViewController(nav, false));
    }

    sandbox::DemoTransfers* market() const { return demo->module<sandbox::DemoTransfers>(); }
};

}  // namespace transferstest
