// The message tab in the launched application: a message that arrives marks tab 3 before it was
// ever shown and is listed under the system message row; the message centre ("消息中心") opens
// from the home page's banner and from a type-1 notification, without the tab bar.
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include "app/AppDelegate.h"
#include "app/PageController.h"
#include "app/PushPageRouter.h"
#include "core/RCDataBaseManager.h"
#include "home/HomeViewController.h"
#include "kits/im/RCIM.h"
#include "kits/im/views/RCConversationCell.h"
#include "messages/MessageViewController.h"
#include "platform/Carousel.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/PagingScrollView.h"
#include "platform/TabBarItem.h"
#include "platform/TableView.h"
#include "support/AppFixture.h"
#include "support/TestEnvironment.h"

using messages::MessageViewController;

namespace {
const QString kMe = QStringLiteral("1001");
const QString kPeer = QStringLiteral("2002");

QJsonObject homeWithMessageBanner() {
    return QJsonObject{
        {"focus", QJsonArray{QJsonObject{
                      {"img", ""}, {"url", ""}, {"type", "message"}, {"title", "消息中心"}}}},
        {"scroll", QJsonArray()},
        {"money", "0.00"},
        {"productcount", "0"},
        {"jcount", "0"},
        {"recommend", QJsonArray()}};
}
}  // namespace

class TestMessageCentre : public QObject {
    Q_OBJECT

private:
    testsupport::AppFixture f;

    platform::NavigationController* stack(int tab) const {
        return qobject_cast<platform::NavigationController*>(f.page()->viewControllers().at(tab));
    }
    QString tabBadge() const {
        return f.page()->viewControllers().at(3)->tabBarItem()->badgeValue();
    }

    void launchSignedIn() {
        testsupport::storeSignedInSession(kMe, QStringLiteral("demo-token-") + kMe);
        f.launch();
        QTRY_COMPARE(kits::im::RCIM::shared()->connectedUserId(), kMe);
    }

    // The message centre on top of the tab's stack: a message tab of its own, titled
    // "消息中心", the tab bar hidden until it is left.
    void checkMessageCentre(int tab) {
        auto* centre = qobject_cast<MessageViewController*>(stack(tab)->topViewController());
        QVERIFY(centre);
        QVERIFY(centre != stack(3)->viewControllers().value(0));
        QCOMPARE(centre->title(), QStringLiteral("消息中心"));
        QVERIFY(centre->isVisible());
        QVERIFY(f.page()->isTabBarHidden());
        QVERIFY(f.screen.showsText(QStringLiteral("系统消息")));
        QCOMPARE(stack(tab)->viewControllers().at(0)->navigationItem()->backBarButtonTitle(),
                 std::optional<QString>(QString()));
        stack(tab)->popViewController(false);
        QVERIFY(!f.page()->isTabBarHidden());
    }

private Q_SLOTS:
    void initTestCase() { f.start(); }
    void init() {
        f.reset();
        f.server.clearRequests();
        f.server.replyEnvelope("/index2/index", 0, homeWithMessageBanner());
    }
    void cleanup() {
        kits::im::RCIM::shared()->clearMessages(1, kPeer);
        f.delegate.reset();
    }

    // A peer's message marks the message tab at once; the tab lists it under the header with
    // the peer's stored name, and reading it clears the mark.
    void arrivingMessageIsListedAndCounted() {
        launchSignedIn();
        core::RCDataBaseManager::shareInstance().insertUserToDB({kPeer, "李四", ""});
        f.relay.sendAs(kPeer, kMe, QStringLiteral("RC:TxtMsg"),
                       QJsonDocument(QJsonObject{{"content", "明天见"}}).toJson(), "明天见");
        QTRY_COMPARE(tabBadge(), QStringLiteral("1"));

        f.page()->tapTab(3);
        auto* tab = qobject_cast<MessageViewController*>(stack(3)->topViewController());
        QVERIFY(tab);
        QCOMPARE(tab->title(), QStringLiteral("消息"));
        QCOMPARE(tab->conversationListDataSource.size(), 1);
        auto* row = qobject_cast<kits::im::RCConversationCell*>(
            tab->conversationListTableView->cellForRowAtIndexPath(platform::IndexPath(0, 0)));
        QVERIFY(row);
        QCOMPARE(row->conversationTitle->text(), QStringLiteral("李四"));
        QCOMPARE(row->messageContentLabel->text(), QStringLiteral("明天见"));
        QCOMPARE(row->bubbleTipView->text(), QStringLiteral("1"));
        QVERIFY(row->mapTo(tab, QPoint()).y() >= tab->headerView->height());

        f.screen.tapView(row);
        QCOMPARE(stack(3)->topViewController()->title(), QStringLiteral("与 李四 "));
        QTRY_COMPARE(tabBadge(), QString());
    }

    void fromTheHomeBanner() {
        launchSignedIn();
        home::HomeViewController* home = f.home();
        QTRY_VERIFY(home->isAfterLoad());
        QCOMPARE(home->carousel()->pageCount(), 1);
        f.screen.tapView(home->carousel()->scrollView());
        checkMessageCentre(0);
    }

    void fromANotificationOfTypeOne() {
        launchSignedIn();
        f.page()->pushPage(QStringLiteral("1"), QString());
        checkMessageCentre(0);
        // Not again while it is on top.
        f.page()->pushPage(QStringLiteral("1"), QString());
        f.page()->pushPage(QStringLiteral("1"), QString());
        QCOMPARE(stack(0)->viewControllers().size(), 2);
    }
};

BROKER_TEST_MAIN(TestMessageCentre)
#include "tst_messagecentre.moc"
