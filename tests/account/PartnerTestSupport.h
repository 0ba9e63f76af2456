#pragma once

#include "support/DemoSignIn.h"

// What the partner programme tests share: the account fixture, a consultant signed in against
// the demo service, the configured API base on that service (so its pages may load over http),
// and a navigation stack to push on.
#include <QJsonArray>

#include "account/AccountScenes.h"
#include "account/AccountTestSupport.h"
#include "account/InvitationViewController.h"
#include "account/MemberViewController.h"
#include "account/MyCompanyViewController.h"
#include "core/AppConfig.h"
#include "platform/NavigationController.h"
#include "sandbox/lib/DemoPartners.h"
#include "ui/Routes.h"
#include "ui/ScreenPush.h"

namespace partnertest {

class Fixture : public accounttest::Fixture {
public:
    QPointer<platform::NavigationController> nav;

    void setUpStack() {
        setUp();
        // The demo again, with the partner programme.
        demo.reset();
        server->clearHandlers();
        demo = std::make_unique<sandbox::DemoService>(server.get());
        demo->addModule(std::make_unique<sandbox::DemoPartners>());
        QVERIFY(demo->loadData());
        demo->install();
        qputenv("BROKER_API_BASE", server->baseUrl().toString().toUtf8());
        core::AppConfig::reload();
        platform::UserDefaults::standard().removeObjectForKey(QStringLiteral("isOpenCompany"));
        core::Session::shared().isFirstOpenCompany = false;
        nav = new platform::NavigationController(new platform::ViewController);
        QVERIFY(root->presentViewController(nav, false));
    }

    // Signs in the demo account of mobile as the application does, headers and all.
    void signIn(const QString& mobile) {
        testsupport::signInThroughService(mobile, sandbox::DemoAccounts::kDemoCode);
        server->clearRequests();
    }

    QString userId(const QString& mobile) const { return demo->accounts().userIdForMobile(mobile); }

    sandbox::DemoPartners* partners() const { return demo->module<sandbox::DemoPartners>(); }

    // The programme as the "my" tab opens it.
    account::MyCompanyViewController* openProgramme() {
        platform::ViewController* screen = ui::routes::partner();
        auto* programme = qobject_cast<account::MyCompanyViewController*>(screen);
        if (!programme) {
            delete screen;
            return nullptr;
        }
        ui::ScreenPush::push(nav->topViewController(), programme);
        return nav->topViewController() == programme ? programme : nullptr;
    }

    QList<sandbox::RecordedRequest> partnerRequests() const {
        return server->requests(QStringLiteral("/partner/my"));
    }
};

}  // namespace partnertest
