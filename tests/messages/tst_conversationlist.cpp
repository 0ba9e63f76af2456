// The kit's conversation list under the message tab: rows, unread badges, opening a chat,
// deleting a conversation and the connection status in the bar.
#include <QAccessible>
#include "ChatTestSupport.h"
#include "kits/im/views/RCConversationCell.h"
#include "kits/im/views/RCConversationListViewController.h"
#include "messages/MessageScenes.h"
#include "platform/Clock.h"
#include "platform/FocusMark.h"
#include "platform/SceneRegistry.h"
#include "support/TestEnvironment.h"
#include "ui/Routes.h"

using namespace chattest;

namespace {
// Second sender for the keyboard test, which needs two conversations so that one can overtake the
// other.
const QString kOther = QStringLiteral("other1");
}  // namespace
using kits::im::RCConversationCell;
using kits::im::RCConversationListViewController;

// Runs the list against a live kit client: a message sent by another client reaches
// RCIM::shared(), the list turns it into an entry of conversationListDataSource, and the test
// reads the cell built for that entry. Each test gets a newly set up fixture and a list of its
// own, so the row numbers below count from an empty list.
class TestConversationList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { messages::registerScenes(); }
    // The fixture has to be up before the route builds the list, and the list is pushed only once
    // the cast has proved its class.
    void init() {
        f.setUp();
        platform::ViewController* root = ui::routes::messages();
        list = qobject_cast<RCConversationListViewController*>(root);
        QVERIFY(list);
        f.nav->pushViewController(list, false);
    }
    void cleanup() { f.tearDown(); }

    void rowsFollowTheMessages() {
        QCOMPARE(list->objectName(), QStringLiteral("MessageViewController"));
        QVERIFY(list->emptyConversationView->isVisible());
        QVERIFY(f.showsText(QStringLiteral("暂无会话")));
        f.peerSends(Fixture::defined<messages::MyDefinedPhoneMessage>(
            QStringLiteral("我想要和您交换联系方式，您是否同意"), kPeerPhone));
        // The message travels through the event loop, so the new entry is polled for. The checks
        // after it read the state at once and rely on this wait.
        QTRY_COMPARE(list->conversationListDataSource.size(), 1);
        QVERIFY(!list->emptyConversationView->isVisible());
        auto* row = qobject_cast<RCConversationCell*>(
            list->conversationListTableView->cellForRowAtIndexPath(platform::IndexPath(0, 0)));
        QVERIFY(row);
        QCOMPARE(row->messageContentLabel->text(),
                 QStringLiteral("我想要和您交换联系方式，您是否同意"));
        QCOMPARE(row->conversationTitle->text(), kPeer);
        QCOMPARE(row->bubbleTipView->text(), QStringLiteral("1"));
        QVERIFY(row->bubbleTipView->isVisible());
        // A reader hears what the red figure means, not a bare count.
        const auto heard = [&row] {
            // The lambda holds the variable row by reference, so after row is pointed at a new
            // cell further down, heard() reads that new cell.
            return QAccessible::queryAccessibleInterface(row)->text(QAccessible::Name);
        };
        QVERIFY2(heard().contains(QStringLiteral("1 条未读")), qPrintable(heard()));
        // The avatar's letter stands in for a picture: the name is read, the letter is not.
        QVERIFY2(!heard().split(QStringLiteral("，")).contains(QStringLiteral("p")),
                 qPrintable(heard()));
        // The total kept by the kit has to agree with the badge: one message, one unread.
        QCOMPARE(kits::im::RCIM::shared()->getUnreadCount({1, 2, 4, 3, 7, 6}), 1);

        // The row opens the chat, which reads the message; back, the badge is gone.
        f.tapView(row);
        auto* chat =
            qobject_cast<messages::ConversationViewController*>(f.nav->topViewController());
        QVERIFY(chat);
        QCOMPARE(chat->title(), QStringLiteral("与 peer1 "));
        QCOMPARE(chat->targetId, kPeer);
        QVERIFY(chat->hidesBottomBarWhenPushed());
        // Reading is reported some time after the chat opens. Popping before the count reaches 0
        // could bring the list back with the old badge.
        QTRY_COMPARE(kits::im::RCIM::shared()->unreadCount(kPeer), 0);
        f.nav->popViewController(false);
        QTRY_VERIFY(list->isVisible());
        // The cell is fetched again because the table may have rebuilt its rows while the chat was
        // on top.
        row = qobject_cast<RCConversationCell*>(
            list->conversationListTableView->cellForRowAtIndexPath(platform::IndexPath(0, 0)));
        QVERIFY(!row->bubbleTipView->isVisible());
        // The phrase is searched without its figure, so a leftover count of whatever size fails
        // the check.
        QVERIFY2(!heard().contains(QStringLiteral("条未读")), qPrintable(heard()));
    }

    void deletingAConversation() {
        // A phone number is stored first, since its absence after the deletion would otherwise
        // prove nothing.
        core::RCDataBaseManager::shareInstance().insertPhoneNum(kPeer, kPeerPhone);
        f.peerSends(std::make_shared<kits::im::RCTextMessage>(QStringLiteral("hi")));
        QTRY_COMPARE(list->conversationListDataSource.size(), 1);
        // The editing callback is called directly, without playing a gesture. The checks after it
        // do not poll, so list, messages, number and count must be cleared before it returns.
        list->commitEditingStyle(list->conversationListTableView,
                                 platform::TableViewCellEditingStyle::Delete,
                                 platform::IndexPath(0, 0));
        QVERIFY(list->conversationListDataSource.isEmpty());
        QVERIFY(kits::im::RCIM::shared()->getLatestMessages(1, kPeer, 10).isEmpty());
        // QString compares null and empty as equal, so either one passes as "no number".
        QCOMPARE(core::RCDataBaseManager::shareInstance().getPhoneNum(kPeer), QString(""));
        QCOMPARE(kits::im::RCIM::shared()->unreadCount(kPeer), 0);
    }

    // The keyboard's row stays on its conversation while messages come in, wherever they move
    // it; Return opens that conversation.
    void theKeyboardsRowStaysOnItsConversation_data() {
        QTest::addColumn<QString>("ringed");
        QTest::addColumn<QString>("sender");
        // Where the ringed conversation should stand once the third message is in.
        QTest::addColumn<int>("rowAfter");
        // Before: peer1 first (its message is the newer), other1 second.
        QTest::newRow("another conversation, which stays ahead") << kOther << kPeer << 1;
        // peer1 starts at row 0 with the ring; other1 writes and takes row 0, so peer1 and its
        // ring go down to row 1.
        QTest::newRow("another conversation, which moves ahead") << kPeer << kOther << 1;
        // other1 starts at row 1 with the ring and moves itself to the top by writing, so the ring
        // climbs from 1 to 0.
        QTest::newRow("its own conversation, which moves ahead") << kOther << kOther << 0;
    }
    void theKeyboardsRowStaysOnItsConversation() {
        QFETCH(QString, ringed);
        QFETCH(QString, sender);
        QFETCH(int, rowAfter);
        // A second client connected as other1, because one client sends under one identity and the
        // fixture's peer is already peer1.
        auto other = std::make_unique<kits::im::RCIM>();
        other->initWithAppKey(QStringLiteral("appkey"));
        QVERIFY(Fixture::connectAs(other.get(), kOther));
        const auto sends = [this, &other](const QString& from, const QString& text) {
            // The spy is made before the send so that the arrival cannot slip past it. Waiting for
            // one arrival per send keeps the messages in a fixed order.
            QSignalSpy received(kits::im::RCIM::shared(), &kits::im::RCIM::messageReceived);
            (from == kPeer ? f.peer.get() : other.get())
                ->sendMessage(1, kMe, std::make_shared<kits::im::RCTextMessage>(text),
                              QStringLiteral("push"));
            QTRY_COMPARE(received.count(), 1);
        };
        // value() gives a default entry for a row outside the list, so a wrong row shows up as a
        // failed comparison instead of a crash.
        const auto targetAt = [this](int row) {
            return list->conversationListDataSource.value(row).targetId;
        };
        sends(kOther, QStringLiteral("在吗"));
        // The clock is moved by hand to give the next message a later time; the order of the rows
        // depends on which message is newer.
        platform::Clock::advance(1000);
        sends(kPeer, QStringLiteral("你好"));
        QTRY_COMPARE(list->conversationListDataSource.size(), 2);
        QCOMPARE(targetAt(0), kPeer);
        platform::TableView* table = list->conversationListTableView;
        QVERIFY(f.tabTo(table));
        // Tabbing into the table puts the ring on the first row, which is peer1, so one step down
        // is needed only to reach other1.
        if (ringed == kOther) {
            f.press(Qt::Key_Down);
        }
        QCOMPARE(targetAt(table->keyboardRow().row), ringed);

        platform::Clock::advance(1000);
        sends(sender, QStringLiteral("新消息"));
        QCOMPARE(targetAt(0), sender);
        // Index and content are checked as a pair: the ring must be at the expected row, and that
        // row must still hold the same conversation.
        QCOMPARE(table->keyboardRow(), platform::IndexPath(0, rowAfter));
        QCOMPARE(targetAt(rowAfter), ringed);
        QVERIFY(table->keyboardRowCell());
        // The visible mark has to move along with the index, onto the cell that now shows the
        // ringed row.
        QCOMPARE(platform::FocusMark::markedWidget(), table->keyboardRowCell());
        f.press(Qt::Key_Return);
        auto* chat =
            qobject_cast<messages::ConversationViewController*>(f.nav->topViewController());
        QVERIFY(chat);
        QCOMPARE(chat->targetId, ringed);
    }

    void connectionStatusInTheBar_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("title");
        QTest::newRow("connected") << 0 << "消息";
        QTest::newRow("connecting") << 10 << "连接中...";
        QTest::newRow("network gone") << 1 << "未连接";
    }
    void connectionStatusInTheBar() {
        QFETCH(int, status);
        QFETCH(QString, title);
        // The title is compared straight after the call, so the list has to follow a status change
        // without waiting for the event loop.
        kits::im::RCIM::shared()->simulateConnectionStatus(status);
        QCOMPARE(list->title(), title);
        // Going back to 0 shows that the title recovers, and it leaves the shared client connected
        // for whatever runs next.
        kits::im::RCIM::shared()->simulateConnectionStatus(0);
        QCOMPARE(list->title(), QStringLiteral("消息"));
    }

private:
    Fixture f;
    // The controller can be destroyed along with the navigation stack; the QPointer then turns
    // null instead of dangling.
    QPointer<RCConversationListViewController> list;
};

BROKER_TEST_MAIN(TestConversationList)
#include "tst_conversationlist.moc"
