#pragma once

// What the quick application and customer tests share: the product fixture with the quick
// application module added, the screens registered, and the requests they send.
#include "products/ProductsTestSupport.h"
#include "quickapply/QuickApplyScenes.h"
#include "sandbox/lib/DemoQuickApply.h"

namespace quickapplytest {

inline const QString kApply = QStringLiteral("/apply/loan");
inline const QString kRecords = QStringLiteral("/apply/record");
inline const QString kCustomers = QStringLiteral("/consultant/clientlist");
inline const QString kCustomer = QStringLiteral("/consultant/clientdetail");

class Fixture : public productstest::Fixture {
public:
    // A new demo service with the catalogue and the quick applications, and screen as the
    // root of a stack.
    void setUpQuick(platform::ViewController* screen = nullptr) {
        addModules = [](sandbox::DemoService& service) {
            service.addModule(std::make_unique<sandbox::DemoProducts>());
            service.addModule(std::make_unique<sandbox::DemoQuickApply>());
        };
        setUp();
        window->activateWindow();
        QTRY_VERIFY(window->isActiveWindow());
        products::registerScenes();
        quickapply::registerScenes();
        nav = new platform::NavigationController(screen ? screen : new platform::ViewController);
        QVERIFY(root->presentViewController(nav, false));
    }

    sandbox::DemoQuickApply* quick() const { return demo->module<sandbox::DemoQuickApply>(); }
    QString demoUser() const {
        return demo->accounts().userIdForMobile(sandbox::DemoAccounts::kDemoMobile);
    }
    // The query of the last request to path as (key, value) pairs for the keys asked.
    QStringList lastQuery(const QString& path, const QStringList& keys) const {
        const sandbox::RecordedRequest sent = server->lastRequest(path);
        QStringList out;
        for (const QString& key : keys) {
            out.append(key + QLatin1Char('=') +
                       (hasQuery(sent, key) ? query(sent, key) : QStringLiteral("<none>")));
        }
        return out;
    }
};

}  // namespace quickapplytest
