/*
 * Assembles the demo service from its modules and then ties demo accounts together across them.
 * addDemoModules() has to come before linkDemoAccounts(), which looks up a module the first one
 * added.
 */
#include "sandbox/lib/DemoModules.h"

#include <memory>

#include "sandbox/lib/DemoAccounts.h"
#include "sandbox/lib/DemoActivities.h"
#include "sandbox/lib/DemoHome.h"
#include "sandbox/lib/DemoIMGroups.h"
#include "sandbox/lib/DemoInsurance.h"
#include "sandbox/lib/DemoMessages.h"
#include "sandbox/lib/DemoOrders.h"
#include "sandbox/lib/DemoPartners.h"
#include "sandbox/lib/DemoProducts.h"
#include "sandbox/lib/DemoQuickApply.h"
#include "sandbox/lib/DemoService.h"
#include "sandbox/lib/DemoTransfers.h"
#include "sandbox/lib/DemoValuation.h"
#include "sandbox/lib/DemoWallet.h"

namespace sandbox {

// The order counts when two modules name the same path, as the earlier one keeps it. The service
// takes ownership of each module and attaches it, and DemoInsurance already asks for the demo
// consultant's user id at that point.
void addDemoModules(DemoService& demo) {
    demo.addModule(std::make_unique<DemoWallet>());
    demo.addModule(std::make_unique<DemoHome>());
    demo.addModule(std::make_unique<DemoPartners>());
    demo.addModule(std::make_unique<DemoProducts>());
    demo.addModule(std::make_unique<DemoOrders>(true));
    demo.addModule(std::make_unique<DemoTransfers>());
    demo.addModule(std::make_unique<DemoQuickApply>());
    demo.addModule(std::make_unique<DemoMessages>());
    demo.addModule(std::make_unique<DemoIMGroups>());
    demo.addModule(std::make_unique<DemoValuation>());
    demo.addModule(std::make_unique<DemoInsurance>());
    demo.addModule(std::make_unique<DemoActivities>());
}

void linkDemoAccounts(DemoService& demo) {
    // Without a DemoPartners module the lookup gives null and nothing is linked.
    if (auto* partners = demo.module<DemoPartners>()) {
        partners->listPartner(demo.accounts().userIdForMobile(DemoAccounts::kDemoNewUserMobile),
                              demo.accounts().userIdForMobile(DemoAccounts::kDemoMobile));
    }
}

}  // namespace sandbox
