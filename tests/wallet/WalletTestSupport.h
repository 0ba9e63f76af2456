#pragma once

// What the wallet screen tests share: a signed-in consultant on the demo service with its
// wallet, and a navigation stack "Root" / "Centre" to push the screens on (the screen right
// above the root stands for the security centre or the wallet home).
#include <QLineEdit>
#include <QPushButton>

#include "account/AccountTestSupport.h"
#include "account/SignedInConsultant.h"
#include "core/Global.h"
#include "platform/NavigationController.h"
#include "sandbox/lib/DemoAccounts.h"
#include "sandbox/lib/DemoWallet.h"

namespace wallettest {

class Harness {
public:
    accounttest::Fixture f;
    platform::NavigationController* nav = nullptr;
    sandbox::DemoWallet* wallet = nullptr;
    QString userId;

    void setUp() {
        f.addModules = [this](sandbox::DemoService& demo) {
            wallet = static_cast<sandbox::DemoWallet*>(
                demo.addModule(std::make_unique<sandbox::DemoWallet>()));
        };
        f.setUp();
        userId = accounttest::signIn(f, sandbox::DemoAccounts::kDemoNewUserMobile);
        auto* root = new platform::ViewController;
        root->setObjectName(QStringLiteral("Root"));
        nav = new platform::NavigationController(root);
        auto* centre = new platform::ViewController;
        centre->setObjectName(QStringLiteral("Centre"));
        nav->pushViewController(centre, false);
        QVERIFY(f.root->presentViewController(nav, false));
    }

    void tearDown() { f.tearDown(); }

    QString top() const { return nav->topViewController()->objectName(); }

    template <typename T>
    static T* child(QWidget* screen, const char* name) {
        T* found = screen->findChild<T*>(QString::fromLatin1(name));
        if (!found) {
            qWarning("no %s", name);
        }
        return found;
    }
    void type(QWidget* screen, const char* field, const QString& text) {
        f.type(child<QLineEdit>(screen, field), text);
    }
    void tap(QWidget* screen, const char* button) { f.tap(child<QAbstractButton>(screen, button)); }

    static QString md5(const QString& digits) { return core::md5Encrypt(digits); }
};

}  // namespace wallettest
