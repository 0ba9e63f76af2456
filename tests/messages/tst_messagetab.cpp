// The message tab: its header on both screen sizes, the tab's unread badge, rows opening the chat
// with the peer's name, the system message row, and deleting a conversation with its messages
// and the stored number. Messages lie in the signed-in user's real message store.
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <memory>

#include "core/RCDataBaseManager.h"
#include "core/Session.h"
#include "kits/im/RCIM.h"
#include "kits/im/RCMessageStore.h"
#include "kits/im/RCTextMessage.h"
#include "kits/im/views/RCConversationCell.h"
#include "messages/ConversationViewController.h"
#include "messages/MessageScenes.h"
#include "messages/MessageTypes.h"
#include "messages/MessageViewController.h"
#include "platform/Animation.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/PlainLabel.h"
#include "platform/StatusBar.h"
#include "platform/TabBarController.h"
#include "platform/TabBarItem.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "sandbox/lib/Server.h"
#include "support/Gestures.h"
#include "support/ScreenFixture.h"
#include "support/TestEnvironment.h"
#include "ui/MessageBadge.h"
#include "ui/Routes.h"

using kits::im::RCConversationCell;
using kits::im::RCIM;
using messages::MessageViewController;

namespace {

const QString kMe = QStringLiteral("me1");
const QString kPeer = QStringLiteral("peer1");
const QString kOther = QStringLiteral("other1");

// The IM kit's user-information source, as the application gives it: knows some names and
// answers at once, or later when told.
class NameSource : public kits::im::RCIMUserInfoDataSource {
public:
    QHash<QString, QString> names;
    bool deferred = false;
    QList<std::pair<QString, std::function<void(const kits::im::RCUserInfo&)>>> waiting;

    void getUserInfoWithUserId(
        const QString& userId,
        std::function<void(const kits::im::RCUserInfo&)> completion) override {
        if (deferred) {
            waiting.append({userId, std::move(completion)});
        } else {
            completion(record(userId));
        }
    }
    kits::im::RCUserInfo record(const QString& userId) const {
        if (!names.contains(userId)) {
            return {};
        }
        return {userId, names.value(userId), QString()};
    }
    void answerWaiting() {
        const auto answers = std::exchange(waiting, {});
        for (const auto& [userId, completion] : answers) {
            completion(record(userId));
        }
    }
};

}  // namespace

class TestMessageTab : public QObject {
    Q_OBJECT

private:
    sandbox::Server server;
    testsupport::ScreenFixture f;
    NameSource names;
    platform::TabBarController* tabs = nullptr;
    QPointer<MessageViewController> list;

    platform::NavigationController* messageStack() const {
        return qobject_cast<platform::NavigationController*>(tabs->viewControllers().value(3));
    }
    QString tabBadge() const { return tabs->viewControllers().at(3)->tabBarItem()->badgeValue(); }

    // Five tabs, the message tab's root made by its route; shows tab 3 unless told otherwise.
    void showTabs(bool selectMessages = true) {
        QList<platform::ViewController*> roots;
        for (int i = 0; i < 5; ++i) {
            platform::ViewController* root =
                i == 3 ? ui::routes::messages() : new platform::ViewController;
            roots.append(new platform::NavigationController(root));
        }
        list = qobject_cast<MessageViewController*>(
            qobject_cast<platform::NavigationController*>(roots.at(3))->viewControllers().at(0));
        QVERIFY(list);
        tabs = new platform::TabBarController;
        tabs->setViewControllers(roots);
        f.open(tabs);
        tabs->setSelectedIndex(selectMessages ? 3 : 0);
    }

    // A message from a peer in the message store, read or counted unread as at the next sign-in.
    static void stored(const QString& from, const QString& text, bool unread) {
        kits::im::RCMessage message;
        message.conversationType = kits::im::ConversationType_Private;
        message.targetId = from;
        message.senderUserId = from;
        message.objectName = kits::im::RCTextMessage::getObjectName();
        message.messageDirection = kits::im::MessageDirection_Receive;
        message.sentStatus = kits::im::SentStatus_RECEIVED;
        message.receivedStatus =
            unread ? kits::im::ReceivedStatus_UNREAD : kits::im::ReceivedStatus_READ;
        message.sentTime = platform::Clock::nowMs();
        QVERIFY(RCIM::shared()->store()->insert(message, kits::im::RCTextMessage(text).encode(),
                                                unread) > 0);
    }
    // The store opened again (a sign-in): its unread counts are read.
    static void reopenStore() { QVERIFY(RCIM::shared()->openStore(kMe)); }

    RCConversationCell* row(int index) const {
        return qobject_cast<RCConversationCell*>(
            list->conversationListTableView->cellForRowAtIndexPath(platform::IndexPath(0, index)));
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(server.start());
        messages::registerScenes();
    }

    void init() {
        platform::Device::reset();
        platform::Animation::setInstant(true);
        platform::StatusBar::reset();
        server.clearHandlers();
        server.clearRequests();
        server.replyEnvelope(QStringLiteral("/userbase/getuserbaseinfo"), 0,
                             QJsonObject{{QStringLiteral("list"), QJsonArray()}});
        core::Session::shared().reset();
        core::Session::shared().apiBaseURL = server.baseUrl();
        core::Session::shared().isLogin = true;
        core::Session::shared().userInfo = QJsonObject{{QStringLiteral("userid"), kMe}};

        RCIM::resetShared();
        RCIM* im = RCIM::shared();
        im->initWithAppKey(QStringLiteral("appkey"));
        for (const auto& type : messages::applicationMessageTypes()) {
            im->registerMessageType(type);
        }
        QVERIFY(im->openStore(kMe));
        names = NameSource();
        im->setUserInfoDataSource(&names);
        tabs = nullptr;
    }

    void cleanup() {
        f.close();
        for (const QString& target : {kPeer, kOther}) {
            RCIM::shared()->clearMessages(kits::im::ConversationType_Private, target);
            core::RCDataBaseManager::shareInstance().deletePhoneNum(target);
        }
        RCIM::resetShared();
        platform::Device::reset();
    }

    // The header: p is 56 on an iPhone 736 points high, 46 elsewhere.
    void header_data() {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("p");
        QTest::newRow("iPhone 736") << "iPhone" << QSize(414, 736) << 114 << 56;
        QTest::newRow("simulator 736") << "iPhone Simulator" << QSize(414, 736) << 114 << 56;
        QTest::newRow("iPhone 667") << "iPhone" << QSize(375, 667) << 104 << 46;
        QTest::newRow("iPhone 568") << "iPhone" << QSize(320, 568) << 104 << 46;
        QTest::newRow("iPad 736") << "iPad" << QSize(414, 736) << 104 << 46;
    }
    void header() {
        QFETCH(QString, model);
        QFETCH(QSize, screen);
        QFETCH(int, height);
        QFETCH(int, p);
        platform::Device::setModel(model);
        platform::Device::setScreenSize(screen);
        RCIM::shared()->globalConversationPortraitSize = QSize(p, p);  // as the launch sets it
        showTabs();
        QCOMPARE(MessageViewController::portraitSize(), p);
        QCOMPARE(list->conversationListTableView->tableHeaderView(), list->headerView);
        const int w = list->width();
        QCOMPARE(w, screen.width());
        QCOMPARE(list->headerView->geometry().size(), QSize(w, height));
        QCOMPARE(list->systemMessageRow->geometry(), QRect(0, 10, w, p + 20));
        QCOMPARE(list->systemMessageImage->geometry(), QRect(10, 10, p, p));
        QCOMPARE(list->systemMessageTitle->geometry(), QRect(p + 18, (p + 20) / 2 - 11, 100, 22));
        QCOMPARE(list->arrowImage->geometry(), QRect(w - 22, (p + 20) / 2 - 6, 12, 12));
        QCOMPARE(list->connect_mes_title->geometry(), QRect(15, p + 35, 100, 22));
        QVERIFY(!list->systemMessageImage->pixmap().isNull());
        QVERIFY(!list->arrowImage->pixmap().isNull());
        QVERIFY(f.showsText(QStringLiteral("系统消息")));
        QVERIFY(f.showsText(QStringLiteral("最近联系的朋友")));
        // Both texts fit their labels.
        for (QLabel* label : {list->systemMessageTitle, list->connect_mes_title}) {
            QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
        }
        // The first row starts below the header, its portrait centred in it; a long digest
        // ends in "…" within its column.
        const QString longText = QStringLiteral("明天的活动你去吗？").repeated(6);
        stored(kPeer, longText, false);
        list->refreshConversationTableViewIfNeeded();
        QVERIFY(row(0));
        QCOMPARE(row(0)->mapTo(list, QPoint(0, 0)).y(), height);
        const QRect portrait = row(0)->headerImageView->geometry();
        QCOMPARE(portrait.size(), QSize(p, p));
        QCOMPARE(portrait.top() * 2 + p, row(0)->contentView()->height());
        // The unread mark sits on the portrait, clear of the name.
        const QRect mark = row(0)->bubbleTipView->geometry();
        QVERIFY(mark.intersects(portrait));
        QVERIFY(mark.right() < row(0)->conversationTitle->geometry().left());
        QVERIFY(mark.top() >= 0);
        auto* digest = qobject_cast<platform::PlainLabel*>(row(0)->messageContentLabel);
        QVERIFY(digest);
        QCOMPARE(digest->text(), longText);
        QVERIFY(digest->shownText().endsWith(QChar(0x2026)));
        QVERIFY(digest->geometry().right() < list->width());
        QCOMPARE(list->displayConversationTypes(), (QList<int>{1, 2, 4, 3, 7, 6}));
    }

    // The tab's badge follows the kit's unread count over the shown types.
    void badge_data() {
        QTest::addColumn<int>("unread");
        QTest::addColumn<QString>("shown");
        QTest::newRow("none") << 0 << "";
        QTest::newRow("one") << 1 << "1";
        QTest::newRow("99") << 99 << "99";
        QTest::newRow("100") << 100 << "99";
        QTest::newRow("1000") << 1000 << "99";
    }
    void badge() {
        QFETCH(int, unread);
        QFETCH(QString, shown);
        showTabs(false);  // the tab's screen exists but was never shown
        RCIM::shared()->setUnreadCount(kPeer, unread);
        QCOMPARE(tabBadge(), shown);
        QCOMPARE(ui::messagebadge::text(unread), shown);
        // Set again each time the tab comes into view.
        tabs->viewControllers().at(3)->tabBarItem()->setBadgeValue(QStringLiteral("7"));
        tabs->setSelectedIndex(3);
        QCOMPARE(tabBadge(), shown);
        QCOMPARE(platform::StatusBar::style(), platform::StatusBar::Style::Default);
        QVERIFY(platform::StatusBar::lastChangeAnimated());
    }

    // Unread messages of two conversations add up; reading one takes its share off.
    void badgeCountsStoredConversations() {
        stored(kPeer, QStringLiteral("一"), true);
        stored(kOther, QStringLiteral("二"), true);
        stored(kOther, QStringLiteral("三"), true);
        showTabs();
        reopenStore();
        QCOMPARE(tabBadge(), QStringLiteral("3"));
        QCOMPARE(list->conversationListDataSource.size(), 2);
        RCIM::shared()->clearMessagesUnreadStatus(kOther);
        QCOMPARE(tabBadge(), QStringLiteral("1"));
        RCIM::shared()->disconnect(false);  // sign-out
        QCOMPARE(tabBadge(), QString());
        QVERIFY(list->conversationListDataSource.isEmpty());
    }

    // A report from another thread reaches the badge on the GUI thread.
    void badgeFromAnotherThread() {
        showTabs();
        RCIM::shared()->setUnreadCount(kPeer, 5);
        QCOMPARE(tabBadge(), QStringLiteral("5"));
        tabs->viewControllers().at(3)->tabBarItem()->setBadgeValue(QString());
        QThread* changedOn = nullptr;
        connect(
            tabs->viewControllers().at(3)->tabBarItem(), &platform::TabBarItem::changed, this,
            [&changedOn] { changedOn = QThread::currentThread(); }, Qt::DirectConnection);
        std::unique_ptr<QThread> worker(
            QThread::create([] { Q_EMIT RCIM::shared()->unreadCountChanged(); }));
        worker->start();
        QVERIFY(worker->wait(5000));
        QCOMPARE(tabBadge(), QString());  // nothing is touched from the worker
        QCoreApplication::sendPostedEvents();
        QCOMPARE(tabBadge(), QStringLiteral("5"));
        QCOMPARE(changedOn, QThread::currentThread());
    }

    // A row shows the peer's name from the user-information source, and opens the chat titled
    // with it, without the tab bar.
    void rowOpensTheChat_data() {
        QTest::addColumn<bool>("known");
        QTest::addColumn<bool>("later");
        QTest::addColumn<QString>("shownName");
        QTest::newRow("known at once") << true << false << "张三";
        QTest::newRow("known later") << true << true << "张三";
        QTest::newRow("unknown") << false << false << "peer1";
    }
    void rowOpensTheChat() {
        QFETCH(bool, known);
        QFETCH(bool, later);
        QFETCH(QString, shownName);
        if (known) {
            names.names.insert(kPeer, QStringLiteral("张三"));
        }
        names.deferred = later;
        stored(kPeer, QStringLiteral("在吗"), false);
        showTabs();
        QVERIFY(row(0));
        if (later) {
            QCOMPARE(row(0)->conversationTitle->text(), kPeer);  // until the source answers
            names.answerWaiting();
        }
        QCOMPARE(row(0)->conversationTitle->text(), shownName);
        QCOMPARE(row(0)->messageContentLabel->text(), QStringLiteral("在吗"));

        f.tapView(row(0));
        auto* chat = qobject_cast<messages::ConversationViewController*>(
            messageStack()->topViewController());
        QVERIFY(chat);
        QCOMPARE(chat->title(), QStringLiteral("与 %1 ").arg(shownName));
        QCOMPARE(chat->targetId, kPeer);
        QCOMPARE(chat->conversationType, int(kits::im::ConversationType_Private));
        QVERIFY(tabs->isTabBarHidden());
        QCOMPARE(list->navigationItem()->backBarButtonTitle(), std::optional<QString>(QString()));
        messageStack()->popViewController(false);
        QVERIFY(!tabs->isTabBarHidden());
        QCOMPARE(messageStack()->topViewController(), list.data());
    }

    // The white row opens the system messages titled "系统消息", without the tab bar.
    void systemMessagesRow() {
        showTabs();
        // The list's bar is plain, without the hairline of the bars' image.
        platform::NavigationBar* bar = messageStack()->navigationBar();
        QVERIFY(bar->backgroundImageOverride().has_value());
        QVERIFY(bar->backgroundImageOverride()->isNull());
        f.tap(list->systemMessageRow);
        QVERIFY(!bar->backgroundImageOverride().has_value());
        platform::ViewController* top = messageStack()->topViewController();
        QCOMPARE(top->objectName(), ui::routes::systemMessages.className());
        QCOMPARE(top->title(), QStringLiteral("系统消息"));
        QVERIFY(tabs->isTabBarHidden());
        QCOMPARE(list->navigationItem()->backBarButtonTitle(), std::optional<QString>(QString()));
        messageStack()->popViewController(false);
        QVERIFY(!tabs->isTabBarHidden());
        QVERIFY(bar->backgroundImageOverride().has_value());
    }

    // Tab meets "系统消息", drawn above the conversations, before their list; Return on it
    // opens the system messages as a tap does.
    void tabMeetsTheHeaderBeforeTheRows() {
        stored(kPeer, QStringLiteral("在吗"), false);
        showTabs();
        QVERIFY(row(0));
        const QStringList stops = f.tabCycle();
        const qsizetype at = stops.indexOf("systemMessageRow");
        QVERIFY2(at >= 0 && stops.value(at + 1) == "conversationListTableView",
                 qPrintable(stops.join(u' ')));
        QVERIFY(f.tabTo(list->systemMessageRow));
        f.press(Qt::Key_Return);
        QCOMPARE(messageStack()->topViewController()->objectName(),
                 ui::routes::systemMessages.className());
    }

    // Deleting a conversation deletes its messages and the number stored for its peer; other
    // conversations and numbers stay.
    void deletingAConversation() {
        core::RCDataBaseManager& db = core::RCDataBaseManager::shareInstance();
        db.insertPhoneNum(kPeer, QStringLiteral("13900139000"));
        db.insertPhoneNum(kOther, QStringLiteral("13700000001"));
        stored(kOther, QStringLiteral("早"), false);
        stored(kPeer, QStringLiteral("一"), true);
        stored(kPeer, QStringLiteral("二"), true);
        showTabs();
        reopenStore();
        QCOMPARE(tabBadge(), QStringLiteral("2"));
        QCOMPARE(list->conversationListDataSource.size(), 2);
        QCOMPARE(list->conversationListDataSource.at(0).targetId, kPeer);  // the newest first

        testsupport::swipe(row(0), row(0)->width() - 20, row(0)->width() - 200);
        QVERIFY(row(0)->isShowingDeleteConfirmation());
        f.tap(row(0)->deleteConfirmationButton());

        QCOMPARE(list->conversationListDataSource.size(), 1);
        QCOMPARE(list->conversationListDataSource.at(0).targetId, kOther);
        QVERIFY(RCIM::shared()->getLatestMessages(1, kPeer, 10).isEmpty());
        QCOMPARE(db.getPhoneNum(kPeer), QString(""));
        QCOMPARE(RCIM::shared()->getLatestMessages(1, kOther, 10).size(), 1);
        QCOMPARE(db.getPhoneNum(kOther), QStringLiteral("13700000001"));
        QCOMPARE(tabBadge(), QString());
        // Still gone after the next sign-in.
        reopenStore();
        QCOMPARE(RCIM::shared()->getConversationList({1}).size(), 1);
    }

    // Without a signed-in user there is no number to delete, and deleting breaks nothing.
    void deletingWhileSignedOut() {
        stored(kPeer, QStringLiteral("一"), false);
        showTabs();
        core::Session::shared().isLogin = false;
        core::Session::shared().userInfo = QJsonObject();
        testsupport::swipe(row(0), row(0)->width() - 20, row(0)->width() - 200);
        f.tap(row(0)->deleteConfirmationButton());
        QVERIFY(list->conversationListDataSource.isEmpty());
        QVERIFY(RCIM::shared()->getLatestMessages(1, kPeer, 10).isEmpty());
    }
};

BROKER_TEST_MAIN(TestMessageTab)
#include "tst_messagetab.moc"
