#pragma once

// What the home screen tests share: the demo service with the home module, the accounts' sign-in,
// and a tab bar whose first tab is a navigation stack over the screen under test.
#include <QJsonObject>
#include <QLabel>
#include <QtTest>

#include "account/AccountTestSupport.h"
#include "core/Session.h"
#include "home/HomeScenes.h"
#include "kits/analytics/Analytics.h"
#include "platform/NavigationController.h"
#include "platform/TabBarController.h"
#include "platform/UserDefaults.h"
#include "sandbox/lib/DemoHome.h"

namespace hometest {

class Harness {
public:
    accounttest::Fixture f;
    sandbox::DemoHome* home = nullptr;  // the demo's module (owned by the demo service)
    platform::TabBarController* tabs = nullptr;
    platform::NavigationController* nav = nullptr;

    void setUp() {
        f.addModules = [this](sandbox::DemoService& demo) {
            home = static_cast<sandbox::DemoHome*>(
                demo.addModule(std::make_unique<sandbox::DemoHome>()));
        };
        f.setUp();
        kits::analytics::Analytics::shared().reset();
        platform::UserDefaults& defaults = platform::UserDefaults::standard();
        for (const char* key :
             {"isassesscity", "kf_team_code", "citycode", "cityname", "isHomePage"}) {
            defaults.removeObjectForKey(QString::fromLatin1(key));
        }
        // The guide has been seen, unless a test says otherwise.
        defaults.setObject(QStringLiteral("home"), QStringLiteral("home"));
        home::registerScenes();
    }

    void tearDown() {
        // Replies held by a test go, and what is still on its way lands before the next test.
        for (const char* path : {"/index2/index", "/index2/changecity", "/product2/detail"}) {
            f.server->holdReplies(QString::fromLatin1(path), false);
        }
        f.settleRequests();
        f.tearDown();
        tabs = nullptr;
        nav = nullptr;
    }

    // Shows screen as the root of tab 0 of five tabs (tab 3 the messages) and waits for the
    // requests its appearance sends to be answered.
    template <typename Screen>
    Screen* show(Screen* screen) {
        nav = new platform::NavigationController(screen);
        QList<platform::ViewController*> roots{nav};
        for (int i = 1; i < 5; ++i) {
            roots.append(new platform::NavigationController(new platform::ViewController));
        }
        tabs = new platform::TabBarController;
        tabs->setViewControllers(roots);
        if (!f.root->presentViewController(tabs, false)) {
            return nullptr;
        }
        return screen;
    }

    // Signs the account of mobile in through the service, as the sign-in screen does.
    void signIn(const QString& mobile) {
        f.demo->accounts().setFixedCode(QStringLiteral("123456"));
        bool done = false;
        core::Global::getData(QStringLiteral("/sms2/login"),
                              {{QStringLiteral("mobile"), mobile}, {QStringLiteral("type"), "sms"}},
                              nullptr, [&](const QJsonValue&) { done = true; }, {});
        QTRY_VERIFY(done);
        done = false;
        core::Global::getData(
            QStringLiteral("/user2/login"),
            {{QStringLiteral("mobile"), mobile}, {QStringLiteral("smscode"), "123456"}}, nullptr,
            [&](const QJsonValue& data) {
                account::saveSignInSession(data);
                done = true;
            },
            {});
        QTRY_VERIFY(done);
        QVERIFY(core::Session::shared().isLogin);
    }

    static QString labelText(QWidget* view) {
        auto* label = qobject_cast<QLabel*>(view);
        return label ? label->text() : QStringLiteral("<no label>");
    }
};

}  // namespace hometest
