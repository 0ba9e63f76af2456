#pragma once

#include "support/DemoSignIn.h"

// What the "my" tab, profile and level tests share: the demo service with the wallet and the
// orders, a sign-in through it, and a tab bar whose second tab is the "my" tab.
#include <QJsonObject>
#include <QStringList>

#include "account/AccountScenes.h"
#include "account/AccountTestSupport.h"
#include "account/MyViewController.h"
#include "core/SessionDefaults.h"
#include "kits/analytics/Analytics.h"
#include "platform/NavigationController.h"
#include "platform/PlainLabel.h"
#include "platform/TabBarController.h"
#include "platform/UserDefaults.h"
#include "sandbox/lib/DemoAccounts.h"
#include "sandbox/lib/DemoOrders.h"
#include "sandbox/lib/DemoProducts.h"
#include "sandbox/lib/DemoWallet.h"
#include "support/TestEnvironment.h"

namespace mytabtest {

// What a person reads of a text: the marks of direction and joining left out (a cut keeps
// them, and may add a joiner before its "…"), every break of a line a space.
inline QString readable(const QString& text) {
    QString out;
    for (const QChar c : text) {
        if (c.category() != QChar::Other_Format) {
            out += c.isSpace() ? QLatin1Char(' ') : c;
        }
    }
    return out;
}

// A label whose text may be long: drawn from its start within the label, cut with "…" at a
// whole character when it does not fit, never showing only its tail. A label with room for
// the text's lines shows each so.
inline bool drawnFromItsStart(const platform::PlainLabel* label) {
    const QStringList shown = label->shownText().split(QLatin1Char('\n'));
    const QStringList whole = label->text().split(QLatin1Char('\n'));
    const QStringList wholeLines =
        shown.size() == whole.size() ? whole : QStringList{label->text()};
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (QFontMetricsF(label->font()).horizontalAdvance(shown.at(i)) >
            label->contentsRect().width()) {
            return false;
        }
        const QString seen = readable(shown.at(i));
        const QString text = readable(wholeLines.at(i));
        if (seen != text && !(seen.endsWith(QChar(0x2026)) && text.startsWith(seen.chopped(1)))) {
            return false;
        }
    }
    return true;
}

class Harness {
public:
    accounttest::Fixture f;
    platform::TabBarController* tabs = nullptr;
    platform::NavigationController* nav = nullptr;
    account::MyViewController* my = nullptr;

    // With withTabs false, nav is a plain stack over a screen named "Root" (no "my" tab).
    void setUp(bool withTabs = true) {
        f.addModules = [](sandbox::DemoService& demo) {
            demo.addModule(std::make_unique<sandbox::DemoWallet>());
            // "我的订单" counts the account's orders: the demo consultant's first ones.
            demo.addModule(std::make_unique<sandbox::DemoProducts>());
            demo.addModule(std::make_unique<sandbox::DemoOrders>(true));
        };
        f.setUp();
        kits::analytics::Analytics::shared().reset();
        platform::UserDefaults& defaults = platform::UserDefaults::standard();
        for (const char* key : {"show_kidn", "kf_team_code"}) {
            defaults.removeObjectForKey(QString::fromLatin1(key));
        }
        // The guide has been seen, unless a test says otherwise.
        defaults.setObject(QStringLiteral("myView"), QStringLiteral("myView"));
        if (!withTabs) {
            auto* root = new platform::ViewController;
            root->setObjectName(QStringLiteral("Root"));
            nav = new platform::NavigationController(root);
            QVERIFY(f.root->presentViewController(nav, false));
            return;
        }
        auto* home = new platform::ViewController;
        home->setObjectName(QStringLiteral("Home"));
        my = new account::MyViewController;
        nav = new platform::NavigationController(my);
        tabs = new platform::TabBarController;
        tabs->setViewControllers({new platform::NavigationController(home), nav});
        QVERIFY(f.root->presentViewController(tabs, false));
    }

    void tearDown() { f.tearDown(); }

    // Signs the account of mobile in through the service, as the sign-in screen does.
    void signIn(const QString& mobile) {
        f.demo->accounts().setFixedCode(QStringLiteral("123456"));
        testsupport::signInThroughService(mobile, QStringLiteral("123456"));
    }

    // Shows the "my" tab (again): its appearance starts both loads.
    void showMyTab() {
        tabs->setSelectedIndex(0);
        tabs->setSelectedIndex(1);
    }

    // Shows the tab and waits for both of its replies.
    void showAndLoad() {
        const int before = f.server->requestCount(QStringLiteral("/user2/profile"));
        showMyTab();
        QTRY_COMPARE(f.server->requestCount(QStringLiteral("/user2/profile")), before + 2);
        f.settleRequests();
        QCoreApplication::processEvents();
    }

    QStringList events() const {
        QStringList out;
        for (const auto& record : kits::analytics::Analytics::shared().records()) {
            if (record.kind == QLatin1String("event")) {
                out << record.name;
            }
        }
        return out;
    }
};

}  // namespace mytabtest
