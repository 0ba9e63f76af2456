// The customer-service chat as the home page and the "my" tab open it.
#include <QTest>

#include "core/Session.h"
#include "platform/Animation.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/TabBarController.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "support/TestEnvironment.h"
#include "ui/SupportChatEntry.h"

using ui::SupportChatEntry;

// The entry is checked in two halves: the chat options built from stored city and user data, and
// the screen that open() pushes on a tab's navigation stack.
class SupportChatEntryTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void options_data() {
        QTest::addColumn<QVariant>("teamCode");  // invalid: not stored
        QTest::addColumn<QJsonObject>("userInfo");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("image");
        QTest::newRow("city group, avatar")
            << QVariant("kf_2001_team") << QJsonObject{{"avatar", "https://a.example/1.jpg"}}
            << "kf_2001_team"
            << "https://a.example/1.jpg";
        QTest::newRow("no city group yet")
            << QVariant() << QJsonObject() << SupportChatEntry::kDefaultGroup << "";
        // An empty stored group counts as none, and an avatar that is JSON null gives an empty
        // address.
        QTest::newRow("empty city group") << QVariant("") << QJsonObject{{"avatar", QJsonValue()}}
                                          << SupportChatEntry::kDefaultGroup << "";
    }
    void options() {
        QFETCH(QVariant, teamCode);
        QFETCH(QJsonObject, userInfo);
        QFETCH(QString, group);
        QFETCH(QString, image);
        // optionsForChosenCity() takes no arguments and reads these two shared stores, so both are
        // written before the call. Each row writes them even when it has nothing to offer, or the
        // first row's "kf_2001_team" and avatar would carry over into the next.
        platform::UserDefaults::standard().setObject(teamCode, "kf_team_code");
        core::Session::shared().userInfo = userInfo;
        const auto options = SupportChatEntry::optionsForChosenCity();
        QCOMPARE(options.groupId, group);
        QCOMPARE(options.userImage, image);
        // From here on the values are the same for every row: neither the city nor the user
        // changes them.
        QVERIFY(options.agentId.isEmpty());
        QCOMPARE(options.singleFlag, QStringLiteral("0"));
        QVERIFY(options.pushMode);
        QVERIFY(!options.goods);
    }

    // Pushed on the tab's stack without the tab bar, the opener's back button untitled.
    void openOnTheTab() {
        // The checks after open() run without waiting, so the push has to be complete when it
        // returns.
        platform::Animation::setInstant(true);
        platform::Window window;
        auto* tabs = new platform::TabBarController;
        auto* stack = new platform::NavigationController(new platform::ViewController);
        tabs->setViewControllers({stack});
        window.setRootViewController(tabs);
        window.makeKeyAndVisible();
        // Checked before the push, so that the hidden bar further down is known to come from
        // open().
        QVERIFY(!tabs->isTabBarHidden());
        platform::ViewController* root = stack->topViewController();
        auto* chat = SupportChatEntry::open(root);
        QVERIFY(chat);
        QCOMPARE(stack->topViewController(), chat);
        QVERIFY(tabs->isTabBarHidden());
        // The expected optional holds an empty string. An opener whose back title was never set
        // would give an empty optional, and that does not compare equal.
        QCOMPARE(root->navigationItem()->backBarButtonTitle(), std::optional<QString>(QString()));
        // Without an opener there is no stack to push on, and the result is null.
        QVERIFY(!SupportChatEntry::open(nullptr));
    }
};

BROKER_TEST_MAIN(SupportChatEntryTest)
#include "tst_supportchatentry.moc"
