// The chat screen and the exchange of mobile numbers, driven as a user would, against the
// sandbox service, the kits' relay (a second IM client plays the peer) and real SQLite files.
#include <QApplication>
#include <QClipboard>
#include <QJsonDocument>
#include <QLineEdit>

#include "ChatTestSupport.h"
#include "kits/Reconnect.h"
#include "kits/im/RCImageMessage.h"
#include "kits/im/views/RCImageMessageCell.h"
#include "kits/im/views/RCTextMessageCell.h"
#include "messages/GetPhontCell.h"
#include "messages/NotificationMessageCell.h"
#include "messages/phonMessageCell.h"
#include "platform/AlertView.h"
#include "platform/Camera.h"
#include "platform/Clock.h"
#include "platform/FieldHint.h"
#include "platform/PhotoPicker.h"
#include "platform/TextField.h"
#include "support/LayoutCheck.h"
#include "support/TestEnvironment.h"

using namespace chattest;
using messages::ConversationViewController;
using messages::MyDefinedPhoneMessage;
using messages::MyDefinedPhoneMessageAgree;
using messages::MyDefinedPhoneMessageReject;

namespace {
const QString kRequest = QStringLiteral("我想要和您交换联系方式，您是否同意");
const QString kAgree = QStringLiteral("同意了交换联系方式的申请");
const QString kReject = QStringLiteral("拒绝了交换联系方式的申请");

QJsonObject bodyOf(const sandbox::RelayedMessage& message) {
    return QJsonDocument::fromJson(message.body).object();
}
}  // namespace

class TestChat : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { f.setUp(); }
    void cleanup() { f.tearDown(); }

    void loadingAsksForThePeersRecord() {
        ConversationViewController* chat = f.openChat();
        QTRY_COMPARE(f.server->requestCount("/userbase/getuserbaseinfo"), 1);
        QCOMPARE(f.server->requests("/userbase/getuserbaseinfo").at(0).queryValue("userids"),
                 kPeer);
        QTRY_VERIFY(core::RCDataBaseManager::shareInstance().getUserByUserId(kPeer).has_value());
        QCOMPARE(core::RCDataBaseManager::shareInstance().getUserByUserId(kPeer)->name,
                 QStringLiteral("对方"));
        QCOMPARE(chat->askPhone->text(), QStringLiteral("交换手机号"));
        QVERIFY(chat->askPhone->isEnabled());
        // Only the album and the camera stay on the plug-in board.
        QCOMPARE(chat->pluginBoardItems(), (QList<int>{kits::im::PLUGIN_BOARD_ITEM_ALBUM_TAG,
                                                       kits::im::PLUGIN_BOARD_ITEM_CAMERA_TAG}));
        QCOMPARE(kits::im::RCIM::shared()->chatReceiveMessageDelegate(),
                 static_cast<kits::im::RCIMReceiveMessageDelegate*>(chat));
        // As drawn: the input bar's "发送" and "+" flat (no desktop button frame), nothing cut.
        const QStringList findings = testsupport::layoutcheck::findings(chat);
        QVERIFY2(findings.isEmpty(), qPrintable(findings.join(u'\n')));
        // Tab goes down the screen as drawn: from 返回 to 交换手机号 above the messages, then
        // the input bar.
        chat->askPhone->setFocus(Qt::TabFocusReason);
        const QStringList stops = f.tabCycle();
        QCOMPARE(stops.last(), QStringLiteral("askPhone"));
        QVERIFY2(stops.size() > 3 && stops.at(stops.size() - 2) == QStringLiteral("backButton") &&
                     stops.first() == QStringLiteral("inputTextView"),
                 qPrintable(stops.join(u' ')));
    }

    // A request: its body, the waiting look after the report, its notice; no second request
    // from a second tap before the report.
    void sendingARequest_data() {
        QTest::addColumn<QString>("myPhone");
        QTest::addColumn<QJsonObject>("body");
        QTest::newRow("with my number")
            << kMyPhone
            << QJsonObject{{"KEY_TXTMSG_CONTENT", kRequest}, {"KEY_TXTMSG_EXTRA", kMyPhone}};
        QTest::newRow("without a phone entry")
            << QString() << QJsonObject{{"KEY_TXTMSG_CONTENT", kRequest}};
    }
    void sendingARequest() {
        QFETCH(QString, myPhone);
        QFETCH(QJsonObject, body);
        f.tearDown();
        f.setUp(myPhone);
        QSignalSpy peerGot(f.peer.get(), &kits::im::RCIM::messageReceived);
        ConversationViewController* chat = f.openChat();
        testsupport::ScreenFixture::tap(chat->askPhone);
        // The button takes no second tap before the send report.
        QVERIFY(!chat->askPhone->isEnabled());
        chat->exchangePhone();
        QTRY_COMPARE(chat->askPhone->text(), QStringLiteral("请求中..."));
        QVERIFY(!chat->askPhone->isEnabled());
        QTRY_COMPARE(peerGot.count(), 1);
        QCOMPARE(f.relay->relayedMessages().size(), 1);
        const sandbox::RelayedMessage sent = f.relay->relayedMessages().at(0);
        QCOMPARE(sent.objectName, QStringLiteral("RBK:PhoneMsg"));
        QCOMPARE(bodyOf(sent), body);
        QVERIFY(!sent.body.contains("KEY_TXTMSG_EXTREIMAGE"));
        QCOMPARE(sent.pushContent, kRequest);
        QCOMPARE(sent.senderUserId, kMe);
        QTRY_COMPARE(f.notices().size(), 1);
        const sandbox::RecordedRequest notice = f.notices().at(0);
        QCOMPARE(notice.queryValue("userid"), kPeer);
        QCOMPARE(notice.queryValue("content"), QStringLiteral("小王发来一条申请"));
        QVERIFY(notice.query.hasQueryItem("title"));
        QCOMPARE(notice.queryValue("title"), QString());
        QCOMPARE(notice.queryValue("txt"), kMe);
        QCOMPARE(notice.queryValue("name"), QStringLiteral("小王"));
        QTRY_VERIFY(f.showsText(QStringLiteral("您已经成功向对方提出交换手机号码申请")));
        QCOMPARE(f.cells<messages::NotificationMessageCell>().size(), 1);
    }

    // The peer's answer to our request.
    void peerAnswers_data() {
        QTest::addColumn<bool>("agrees");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        QTest::newRow("agrees") << true << QStringLiteral("对方手机号: 13900139000") << kPeerPhone;
        QTest::newRow("refuses") << false << QStringLiteral("对方拒绝了您交换手机号码的申请")
                                 << QString("");
    }
    void peerAnswers() {
        QFETCH(bool, agrees);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        ConversationViewController* chat = f.openChat();
        f.tap(QStringLiteral("askPhone"));
        QTRY_VERIFY(chat->isWaiting());
        if (agrees) {
            f.peerSends(Fixture::defined<MyDefinedPhoneMessageAgree>(kAgree, kPeerPhone));
        } else {
            f.peerSends(Fixture::defined<MyDefinedPhoneMessageReject>(kReject, QString("")));
        }
        QTRY_VERIFY(f.showsText(shown));
        QCOMPARE(chat->askPhone->text(), QStringLiteral("交换手机号"));
        QVERIFY(chat->askPhone->isEnabled());
        QCOMPARE(core::RCDataBaseManager::shareInstance().getPhoneNum(kPeer), stored);
        QCOMPARE(chat->isAgree_recevie, agrees);
        // The number card hides the portrait; the next tap shows the card locally.
        if (agrees) {
            QCOMPARE(f.cells<messages::GetPhontCell>().size(), 1);
            QVERIFY(!f.cells<messages::GetPhontCell>().at(0)->portraitImageView->isVisible());
        }
    }

    // Agreements that must not count, and one with an unusable number.
    void untrustedAgreements_data() {
        QTest::addColumn<bool>("requested");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("counts");
        QTest::newRow("answer to our request") << true << kPeer << kPeerPhone << true;
        QTest::newRow("no request of ours pending") << false << kPeer << kPeerPhone << false;
        QTest::newRow("from another conversation")
            << true << QStringLiteral("other1") << kPeerPhone << false;
        QTest::newRow("not a mobile number") << true << kPeer << QStringLiteral("12345") << false;
        QTest::newRow("a link as number")
            << true << kPeer << QStringLiteral("javascript:alert(1)") << false;
    }
    void untrustedAgreements() {
        QFETCH(bool, requested);
        QFETCH(QString, from);
        QFETCH(QString, number);
        QFETCH(bool, counts);
        ConversationViewController* chat = f.openChat();
        if (requested) {
            f.tap(QStringLiteral("askPhone"));
            QTRY_VERIFY(chat->isWaiting());
        }
        std::unique_ptr<kits::im::RCIM> other;
        kits::im::RCIM* sender = f.peer.get();
        if (from != kPeer) {
            other = std::make_unique<kits::im::RCIM>();
            other->initWithAppKey(QStringLiteral("appkey"));
            QVERIFY(Fixture::connectAs(other.get(), from));
            sender = other.get();
        }
        QSignalSpy received(kits::im::RCIM::shared(), &kits::im::RCIM::messageReceived);
        sender->sendMessage(1, kMe, Fixture::defined<MyDefinedPhoneMessageAgree>(kAgree, number),
                            kAgree);
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(chat->isAgree_recevie, counts);
        QCOMPARE(core::RCDataBaseManager::shareInstance().getPhoneNum(kPeer),
                 counts ? number : QString(""));
        QCOMPARE(core::RCDataBaseManager::shareInstance().getPhoneNum(from),
                 counts ? number : QString(""));
        // Only the peer's own answer ends the wait.
        QCOMPARE(chat->isWaiting(), requested && from != kPeer);
    }

    // The user answers the peer's request card; the answer survives reopening.
    void answeringARequest_data() {
        QTest::addColumn<bool>("agree");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("notice");
        QTest::newRow("agree") << true << "RBK:PhoneAgree" << kPeerPhone
                               << QStringLiteral("小王发来一条消息");
        QTest::newRow("refuse") << false << "RBK:PhoneReject" << QString("")
                                << QStringLiteral("小王发来一条消息");
    }
    void answeringARequest() {
        QFETCH(bool, agree);
        QFETCH(QString, sent);
        QFETCH(QString, stored);
        QFETCH(QString, notice);
        f.openChat();
        QSignalSpy peerGot(f.peer.get(), &kits::im::RCIM::messageReceived);
        f.peerSends(Fixture::defined<MyDefinedPhoneMessage>(kRequest, kPeerPhone));
        QTRY_COMPARE(f.cells<messages::phonMessageCell>().size(), 1);
        messages::phonMessageCell* card = f.cells<messages::phonMessageCell>().at(0);
        QVERIFY(f.showsText(QStringLiteral("我想要和您交换手机号，您是否同意")));
        QVERIFY(card->agree->isEnabled() && card->reject->isEnabled());
        QVERIFY(!card->allowsLongPressMenu);
        testsupport::ScreenFixture::tap(agree ? card->agree : card->reject);
        QVERIFY(!card->agree->isEnabled() && !card->reject->isEnabled());
        QTRY_COMPARE(peerGot.count(), 1);
        QCOMPARE(f.peerReceived(peerGot), QStringList{sent});
        const sandbox::RelayedMessage answer = f.relay->relayedMessages().last();
        QCOMPARE(answer.pushContent, agree ? kAgree : kReject);
        QCOMPARE(bodyOf(answer).value("KEY_TXTMSG_EXTRA").toString(),
                 agree ? kMyPhone : QString(""));
        QVERIFY(bodyOf(answer).contains("KEY_TXTMSG_EXTRA"));
        QTRY_COMPARE(f.notices().size(), 1);
        QCOMPARE(f.notices().at(0).queryValue("content"), notice);
        QCOMPARE(core::RCDataBaseManager::shareInstance().getPhoneNum(kPeer), stored);
        if (agree) {
            QTRY_VERIFY(f.showsText(QStringLiteral("对方手机号: 13900139000")));
        } else {
            QTRY_VERIFY(f.showsText(QStringLiteral("您已经拒绝了对方提出交换手机号码申请")));
        }

        // Reopened, the answered card stays grey; the button follows the stored number.
        ConversationViewController* again = f.openChat();
        QTRY_COMPARE(f.cells<messages::phonMessageCell>().size(), 1);
        card = f.cells<messages::phonMessageCell>().at(0);
        QVERIFY(!card->agree->isEnabled() && !card->reject->isEnabled());
        QCOMPARE(again->isAgree_recevie, agree);
        QCOMPARE(again->phoneNum, kPeerPhone);  // the peer's request names it
    }

    void unansweredCardStaysAnswerableAfterReopening() {
        f.openChat();
        f.peerSends(Fixture::defined<MyDefinedPhoneMessage>(kRequest, kPeerPhone));
        ConversationViewController* again = f.openChat();
        QTRY_COMPARE(f.cells<messages::phonMessageCell>().size(), 1);
        auto* card = f.cells<messages::phonMessageCell>().at(0);
        QVERIFY(card->agree->isEnabled());
        QCOMPARE(again->phoneNum, kPeerPhone);
        QVERIFY(!again->isAgree_recevie);
    }

    // With the number known the button adds a card for this side only.
    void knownNumberGivesALocalCard() {
        core::RCDataBaseManager::shareInstance().insertPhoneNum(kPeer, kPeerPhone);
        ConversationViewController* chat = f.openChat();
        QVERIFY(chat->isAgree_recevie);
        f.tap(QStringLiteral("askPhone"));
        f.tap(QStringLiteral("askPhone"));
        QTRY_COMPARE(f.cells<messages::GetPhontCell>().size(), 2);
        QVERIFY(f.showsText(QStringLiteral("对方手机号: 13900139000")));
        f.settle();
        QVERIFY(f.relay->relayedMessages().isEmpty());
        QVERIFY(f.notices().isEmpty());
        QCOMPARE(chat->askPhone->text(), QStringLiteral("交换手机号"));
        // Stored as sent by us, so it is there after reopening too.
        f.openChat();
        QTRY_COMPARE(f.cells<messages::GetPhontCell>().size(), 2);
    }

    // One agreement gives one card: a double click on "交换手机号" whose agreement arrives
    // between its clicks (the demo's partners answer at once) sends one request and shows one
    // number card, also after reopening.
    void doubleClickGivesOneCard() {
        ConversationViewController* chat = f.openChat();
        f.doubleClick(chat->askPhone, [&] {
            QTRY_VERIFY(chat->isWaiting());
            f.peerSends(Fixture::defined<MyDefinedPhoneMessageAgree>(kAgree, kPeerPhone));
            QVERIFY(chat->askPhone->isEnabled());
            QVERIFY(chat->isAgree_recevie);
        });
        f.settle();
        int requests = 0;
        for (const sandbox::RelayedMessage& sent : f.relay->relayedMessages()) {
            requests += sent.senderUserId == kMe ? 1 : 0;
        }
        QCOMPARE(requests, 1);
        QCOMPARE(f.notices().size(), 1);
        QCOMPARE(f.cells<messages::GetPhontCell>().size(), 1);
        f.openChat();
        QTRY_VERIFY(!f.cells<messages::GetPhontCell>().isEmpty());
        f.settle();
        QCOMPARE(f.cells<messages::GetPhontCell>().size(), 1);
    }

    void chatWithOneself() {
        ConversationViewController* chat = f.openChat(kMe);
        QVERIFY(chat->isAgree_recevie);
        QCOMPARE(chat->phoneNum, kMyPhone);
        f.tap(QStringLiteral("askPhone"));
        QTRY_VERIFY(f.showsText(QStringLiteral("对方手机号: 13800138000")));
        f.settle();
        QVERIFY(f.relay->relayedMessages().isEmpty());
    }

    // Text from the peer is plain text; the user's text goes with its notice.
    void textBothWays() {
        ConversationViewController* chat = f.openChat();
        QSignalSpy peerGot(f.peer.get(), &kits::im::RCIM::messageReceived);
        f.type(QStringLiteral("inputTextView"), QStringLiteral("你好"));
        f.tap(QStringLiteral("sendButton"));
        QTRY_COMPARE(peerGot.count(), 1);
        QTRY_COMPARE(f.notices().size(), 1);
        QCOMPARE(f.notices().at(0).queryValue("content"), QStringLiteral("小王发来一条消息"));
        f.peerSends(std::make_shared<kits::im::RCTextMessage>(QStringLiteral("<b>hi</b>")));
        QTRY_VERIFY(f.showsText(QStringLiteral("<b>hi</b>")));
        QCOMPARE(chat->conversationDataRepository.size(), 2);
        // Shown, so not unread.
        QCOMPARE(kits::im::RCIM::shared()->unreadCount(kPeer), 0);
    }

    // A photo: its thumbnail in the message, the full photo on the kits' cloud, its notice; the
    // peer's photo opens full screen from the cloud.
    void photosBothWays() {
        platform::Camera::setScript(
            [] { return platform::Camera::generatedPhoto(7, QSize(2000, 1500)); });
        f.openChat();
        QSignalSpy peerGot(f.peer.get(), &kits::im::RCIM::messageReceived);
        f.tap(QStringLiteral("pluginButton"));
        f.tap(QStringLiteral("pluginItem1002"));
        QTRY_COMPARE(peerGot.count(), 1);
        const auto photo =
            peerGot.at(0).at(0).value<kits::im::RCMessage>().contentAs<kits::im::RCImageMessage>();
        QVERIFY(photo);
        QVERIFY(!QImage::fromData(photo->thumbnailJpeg, "JPEG").isNull());
        QVERIFY(photo->imageUri.startsWith(QStringLiteral("rcfile:")));
        QCOMPARE(f.relay->storedFileCount(), 1);
        QTRY_COMPARE(f.notices().size(), 1);
        QCOMPARE(f.notices().at(0).queryValue("content"), QStringLiteral("小王发来一张图片"));
        QByteArray full;
        bool done = false;
        f.peer->downloadFile(photo->imageUri, nullptr, [&](const QByteArray& data) {
            full = data;
            done = true;
        });
        QTRY_VERIFY(done);
        const QImage fullImage = QImage::fromData(full, "JPEG");
        QCOMPARE(fullImage.size(), QSize(1280, 960));

        // Back from the peer: the row shows the thumbnail, a tap the full photo.
        f.peerSends(photo);
        QTRY_COMPARE(f.cells<kits::im::RCImageMessageCell>().size(), 2);
        kits::im::RCImageMessageCell* received = nullptr;
        for (auto* cell : f.cells<kits::im::RCImageMessageCell>()) {
            if (cell->model().messageDirection == kits::im::MessageDirection_Receive) {
                received = cell;
            }
        }
        QVERIFY(received);
        f.chat->showImage(received->image,
                          received->model().contentAs<kits::im::RCImageMessage>()->imageUri);
        QTRY_VERIFY(f.visible<QLabel>(QStringLiteral("imagePreview")));
        QCOMPARE(f.visible<QLabel>(QStringLiteral("imagePreview"))->pixmap().width(), 375);
        f.press(Qt::Key_Escape);  // closes it as a tap does
        QTRY_VERIFY(!f.visible<QLabel>(QStringLiteral("imagePreview")));
        platform::Camera::setScript({});
    }

    // The album opened from the plug-in board closes with Escape as with "取消", and sends
    // nothing.
    void escapeClosesTheAlbum() {
        f.openChat();
        QSignalSpy peerGot(f.peer.get(), &kits::im::RCIM::messageReceived);
        f.tap(QStringLiteral("pluginButton"));
        f.tap(QStringLiteral("pluginItem%1").arg(kits::im::PLUGIN_BOARD_ITEM_ALBUM_TAG));
        QVERIFY(f.visible<platform::PhotoPicker>(QStringLiteral("imagePicker")));
        f.press(Qt::Key_Escape);
        QTRY_VERIFY(!f.visible<platform::PhotoPicker>(QStringLiteral("imagePicker")));
        QVERIFY(f.window->popupLayer().isEmpty());
        f.settle();
        QCOMPARE(peerGot.count(), 0);
    }

    // A send that fails leaves the button ready and tells the service nothing.
    void failedSendSendsNoNotice() {
        ConversationViewController* chat = f.openChat();
        kits::im::RCIM::shared()->simulateConnectionStatus(kits::im::ConnectionStatus_Connected);
        f.relay->stop();
        QTRY_VERIFY(kits::im::RCIM::shared()->connectedUserId().isEmpty());
        f.tap(QStringLiteral("askPhone"));
        f.type(QStringLiteral("inputTextView"), QStringLiteral("在吗"));
        f.tap(QStringLiteral("sendButton"));
        // Both wait for the relay until their time-out.
        QVERIFY(!chat->askPhone->isEnabled());
        platform::Clock::advance(kits::im::RCIM::kSendTimeoutMs);
        QTRY_VERIFY(chat->askPhone->isEnabled());
        QCOMPARE(chat->askPhone->text(), QStringLiteral("交换手机号"));
        QTRY_VERIFY(f.showsText(QStringLiteral("发送失败")));
        f.settle();
        QVERIFY(f.notices().isEmpty());
        // The failed message is still ours, stored with our id (and so our avatar).
        const QList<kits::im::RCMessage> stored =
            kits::im::RCIM::shared()->getLatestMessages(1, kPeer, 10);
        QVERIFY(!stored.isEmpty());
        for (const kits::im::RCMessage& message : stored) {
            QCOMPARE(message.senderUserId, kMe);
        }
        QCOMPARE(stored.last().sentStatus, int(kits::im::SentStatus_FAILED));
    }

    // A send while the relay is away starts a connection try at once instead of waiting for the
    // next scheduled one (32 s away after five failed tries); the message shows "发送中" until
    // it is sent, or until its time-out when the relay stays away.
    void sendWhileTheRelayIsAway_data() {
        QTest::addColumn<QString>("relayBack");
        QTest::addColumn<int>("peerGets");
        QTest::newRow("relay back before the send") << "before" << 1;
        QTest::newRow("relay back after the send") << "after" << 1;
        QTest::newRow("relay stays away") << "never" << 0;
    }

    void sendWhileTheRelayIsAway() {
        QFETCH(QString, relayBack);
        QFETCH(int, peerGets);
        auto* im = kits::im::RCIM::shared();
        QSignalSpy peerGot(f.peer.get(), &kits::im::RCIM::messageReceived);
        f.openChat();
        const quint16 port = f.relay->port();
        relayOutage(5);
        QVERIFY(im->isReconnectScheduled());
        if (relayBack == QLatin1String("before")) {
            QVERIFY(f.relay->start(port));
        }
        QSignalSpy statuses(im, &kits::im::RCIM::connectionStatusChanged);
        f.click(f.visible<QLineEdit>(QStringLiteral("inputTextView")));
        f.typeKeys(QStringLiteral("hello"));
        f.click(f.visible<QAbstractButton>(QStringLiteral("sendButton")));
        // No virtual time passes: the send itself tries.
        QTRY_VERIFY(!statuses.isEmpty());
        QCOMPARE(statuses.at(0).at(0).toInt(), int(kits::im::ConnectionStatus_Connecting));
        if (relayBack == QLatin1String("before")) {
            QTRY_VERIFY(!f.showsText(QStringLiteral("发送中")));
        } else {
            QTRY_COMPARE(im->connectionStatus(), int(kits::im::ConnectionStatus_Unconnected));
            QVERIFY(f.showsText(QStringLiteral("发送中")));
            QVERIFY(!f.showsText(QStringLiteral("发送失败")));
        }
        if (relayBack == QLatin1String("after")) {
            QVERIFY(f.relay->start(port));
            // The send started the delays over: the next try is a second away.
            platform::Clock::advance(kits::relay::Reconnect::kFirstDelayMs);
            QTRY_COMPARE(im->connectionStatus(), int(kits::im::ConnectionStatus_Connected));
            QTRY_VERIFY(!f.showsText(QStringLiteral("发送中")));
        } else if (relayBack == QLatin1String("never")) {
            platform::Clock::advance(kits::im::RCIM::kSendTimeoutMs - 1);
            QVERIFY(f.showsText(QStringLiteral("发送中")));
            platform::Clock::advance(1);
            QTRY_VERIFY(f.showsText(QStringLiteral("发送失败")));
        }
        const QList<kits::im::RCMessage> stored = im->getLatestMessages(1, kPeer, 10);
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.at(0).sentStatus,
                 int(peerGets == 1 ? kits::im::SentStatus_SENT : kits::im::SentStatus_FAILED));
        if (relayBack != QLatin1String("never")) {
            QVERIFY(Fixture::connectAs(f.peer.get(), kPeer));
            f.settle();
        }
        QTRY_COMPARE(peerGot.count(), peerGets);
        QCOMPARE(f.relay->relayedMessages().size(), peerGets);
        QCOMPARE(f.cells<kits::im::RCTextMessageCell>().size(), 1);
    }

    // A tap on "发送失败" offers to send the message again; confirmed, the same message goes
    // once (its row turns "发送中", then sent), with no second row in the store and no second
    // copy at the peer, also when the first try had reached the peer and only the relay's answer
    // was lost. Cancelled, it stays failed. A double click opens one offer and sends once.
    void resendingAFailedMessage_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("peerGets");
        QTest::newRow("relay away, resent") << "relay away"
                                            << "click"
                                            << "重发" << 1;
        QTest::newRow("relay away, cancelled") << "relay away"
                                               << "click"
                                               << "取消" << 0;
        QTest::newRow("answer lost, resent") << "answer lost"
                                             << "click"
                                             << "重发" << 1;
        QTest::newRow("answer lost, 重发 double-clicked") << "answer lost"
                                                          << "click"
                                                          << "double-click 重发" << 1;
        QTest::newRow("发送失败 double-clicked, resent") << "relay away"
                                                         << "double-click"
                                                         << "重发" << 1;
    }

    void resendingAFailedMessage() {
        QFETCH(QString, failure);
        QFETCH(QString, gesture);
        QFETCH(QString, answer);
        QFETCH(int, peerGets);
        auto* im = kits::im::RCIM::shared();
        const auto ours = [im] {
            QList<kits::im::RCMessage> sent;
            for (const auto& message : im->getLatestMessages(1, kPeer, 20)) {
                if (message.messageDirection == kits::im::MessageDirection_Send) {
                    sent << message;
                }
            }
            return sent;
        };
        QSignalSpy peerGot(f.peer.get(), &kits::im::RCIM::messageReceived);
        f.openChat();
        const quint16 port = f.relay->port();
        if (failure == QLatin1String("relay away")) {
            f.relay->stop();
            QTRY_COMPARE(im->connectionStatus(),
                         int(kits::im::ConnectionStatus_NetworkUnavailable));
        } else {
            f.relay->holdAcks(true);
        }
        f.click(f.visible<QLineEdit>(QStringLiteral("inputTextView")));
        f.typeKeys(QStringLiteral("hello"));
        f.click(f.visible<QAbstractButton>(QStringLiteral("sendButton")));
        if (failure == QLatin1String("answer lost")) {
            QTRY_COMPARE(peerGot.count(), 1);  // delivered; the answer never comes
        }
        platform::Clock::advance(kits::im::RCIM::kSendTimeoutMs);
        QTRY_VERIFY(f.showsText(QStringLiteral("发送失败")));
        QCOMPARE(ours().size(), 1);
        const qint64 id = ours().at(0).messageId;
        if (failure == QLatin1String("relay away")) {
            QVERIFY(f.relay->start(port));
            f.relay->holdAcks(true);  // so "发送中" stays until the test lets the answer go
            QVERIFY(Fixture::connectAs(f.peer.get(), kPeer));
        }
        QSignalSpy sent(im, &kits::im::RCIM::messageSent);
        QSignalSpy statuses(im, &kits::im::RCIM::connectionStatusChanged);

        QLabel* failed = statusLabel(QStringLiteral("发送失败"));
        QVERIFY(failed);
        if (gesture == QLatin1String("double-click")) {
            f.doubleClick(failed);
        } else {
            f.click(failed);
        }
        QCOMPARE(platform::AlertView::visibleAlerts().size(), 1);
        platform::AlertView* offer = f.onlyAlert();
        QCOMPARE(offer->message(), QStringLiteral("重发该消息？"));
        QCOMPARE(Fixture::buttonTitles(offer), (QStringList{"取消", "重发"}));
        QAbstractButton* button = offer->buttonWithTitle(
            answer == QStringLiteral("取消") ? QStringLiteral("取消") : QStringLiteral("重发"));
        if (answer == QStringLiteral("double-click 重发")) {
            f.doubleClick(button);
        } else {
            f.click(button);
        }
        QVERIFY(platform::AlertView::visibleAlerts().isEmpty());

        if (peerGets == 0) {
            QVERIFY(f.showsText(QStringLiteral("发送失败")));
            QCOMPARE(ours().at(0).sentStatus, int(kits::im::SentStatus_FAILED));
            // Nothing went: a send would have tried the connection at once.
            f.settle();
            QVERIFY(statuses.isEmpty());
            QVERIFY(f.relay->relayedMessages().isEmpty());
        } else {
            QVERIFY(f.showsText(QStringLiteral("发送中")));
            QCOMPARE(ours().at(0).sentStatus, int(kits::im::SentStatus_SENDING));
            QTRY_COMPARE(peerGot.count(), 1);
            f.relay->holdAcks(false);
            f.relay->releaseAcks();
            QTRY_COMPARE(sent.count(), 1);
            QTRY_VERIFY(!f.showsText(QStringLiteral("发送中")));
            QVERIFY(!f.showsText(QStringLiteral("发送失败")));
            // Any later answer (to the first try or the second) changes nothing.
            f.peerSends(std::make_shared<kits::im::RCTextMessage>(QStringLiteral("在")));
            f.relay->releaseAcks();
            f.peerSends(std::make_shared<kits::im::RCTextMessage>(QStringLiteral("在么")));
            QCOMPARE(sent.count(), 1);
            QCOMPARE(ours().at(0).sentStatus, int(kits::im::SentStatus_SENT));
            QCOMPARE(f.relay->relayedMessages().size(), 3);
        }
        QCOMPARE(ours().size(), 1);
        QCOMPARE(ours().at(0).messageId, id);
        QCOMPARE(peerGot.count(), peerGets);
        QCOMPARE(f.cells<kits::im::RCTextMessageCell>().size(), peerGets == 0 ? 1 : 3);
        QVERIFY(platform::AlertView::visibleAlerts().isEmpty());
        // A later confirmation sends a sent message no more; a cancelled one can still go.
        QCOMPARE(f.chat->resendMessage(id), peerGets == 0);
    }

    // With the list focused, Return, Enter or Space on the row of a failed message of ours asks
    // "重发该消息？" as a tap on its "发送失败" does, and "重发" sends it; on another row they
    // ask nothing.
    void aFailedRowAnswersTheKeyboard_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void aFailedRowAnswersTheKeyboard() {
        QFETCH(int, key);
        auto* im = kits::im::RCIM::shared();
        QSignalSpy peerGot(f.peer.get(), &kits::im::RCIM::messageReceived);
        f.openChat();
        f.peerSends(std::make_shared<kits::im::RCTextMessage>(QStringLiteral("在")));
        const quint16 port = f.relay->port();
        f.relay->stop();
        QTRY_COMPARE(im->connectionStatus(), int(kits::im::ConnectionStatus_NetworkUnavailable));
        f.click(f.visible<QLineEdit>(QStringLiteral("inputTextView")));
        f.typeKeys(QStringLiteral("hello"));
        f.press(Qt::Key_Return);
        platform::Clock::advance(kits::im::RCIM::kSendTimeoutMs);
        QTRY_VERIFY(f.showsText(QStringLiteral("发送失败")));
        QVERIFY(f.relay->start(port));
        QVERIFY(Fixture::connectAs(f.peer.get(), kPeer));

        platform::TableView* list = f.chat->conversationMessageCollectionView;
        QVERIFY(f.tabTo(list));
        QCOMPARE(list->keyboardRow().row, 0);  // the peer's message
        f.press(Qt::Key(key));
        QVERIFY(!f.topAlert());
        f.press(Qt::Key_Down);
        QCOMPARE(list->keyboardRow().row, 1);
        f.press(Qt::Key(key));
        QCOMPARE(platform::AlertView::visibleAlerts().size(), 1);
        platform::AlertView* offer = f.onlyAlert();
        QCOMPARE(offer->message(), QStringLiteral("重发该消息？"));
        QCOMPARE(Fixture::buttonTitles(offer), (QStringList{"取消", "重发"}));
        QCOMPARE(Fixture::answerAlert(QStringLiteral("重发")), QStringLiteral("重发该消息？"));
        QTRY_COMPARE(peerGot.count(), 1);
        QTRY_VERIFY(!f.showsText(QStringLiteral("发送失败")));
        QVERIFY(!f.showsText(QStringLiteral("发送中")));
        // Sent, its row asks nothing more.
        f.press(Qt::Key(key));
        QVERIFY(!f.topAlert());
    }

    // A click on 发送 while typing sends and leaves the focus in the field, as Return does (the
    // phone keeps its keyboard up): what is typed next goes into it. Space on 发送 reached by
    // Tab leaves the focus on the button.
    void typingGoesOnAfterASend_data() {
        QTest::addColumn<QString>("send");
        QTest::addColumn<bool>("fieldKeepsFocus");
        QTest::newRow("click on 发送") << "click" << true;
        QTest::newRow("Return in the field") << "Return" << true;
        QTest::newRow("Space on 发送") << "Space" << false;
    }
    void typingGoesOnAfterASend() {
        QFETCH(QString, send);
        QFETCH(bool, fieldKeepsFocus);
        QSignalSpy peerGot(f.peer.get(), &kits::im::RCIM::messageReceived);
        f.openChat();
        auto* input = f.visible<QLineEdit>(QStringLiteral("inputTextView"));
        auto* button = f.visible<QAbstractButton>(QStringLiteral("sendButton"));
        f.click(input);
        f.typeKeys(QStringLiteral("abc"));
        if (send == QLatin1String("click")) {
            f.click(button);
        } else if (send == QLatin1String("Return")) {
            f.press(Qt::Key_Return);
        } else {
            QVERIFY(f.tabTo(button));
            f.press(Qt::Key_Space);
        }
        QTRY_COMPARE(peerGot.count(), 1);
        QCOMPARE(textOf(peerGot.at(0)), QStringLiteral("abc"));
        QVERIFY(input->text().isEmpty());
        QCOMPARE(f.focused(), fieldKeepsFocus ? static_cast<QWidget*>(input) : button);
        f.typeKeys(QStringLiteral("xyz"));
        QCOMPARE(input->text(), fieldKeepsFocus ? QStringLiteral("xyz") : QString());
    }

    // A paste longer than a message may be keeps what fits and says so at the field, whole
    // inside the window and off the field also under a chat its messages fill; the message sent
    // is what the field shows.
    void aLongPasteKeepsWhatFitsAndSaysSo_data() {
        QTest::addColumn<int>("messages");
        QTest::newRow("an empty chat") << 0;
        QTest::newRow("a chat its messages fill") << 8;
    }
    void aLongPasteKeepsWhatFitsAndSaysSo() {
        QFETCH(int, messages);
        f.openChat();
        for (int i = 0; i < messages; ++i) {
            f.peerSends(std::make_shared<kits::im::RCTextMessage>(
                QStringLiteral("第%1条：这笔贷款的利率和期限怎么算？").arg(i)));
        }
        QSignalSpy peerGot(f.peer.get(), &kits::im::RCIM::messageReceived);
        const int limit = kits::im::RCConversationViewController::kMaxMessageChars;
        QString pasted;
        while (pasted.size() < limit + 500) {
            pasted.append(QStringLiteral("长文本测试，看看能发多少字。"));
        }
        auto* input = qobject_cast<platform::TextField*>(
            f.visible<QLineEdit>(QStringLiteral("inputTextView")));
        QVERIFY(input);
        f.click(input);
        f.typeKeys(QStringLiteral("hi"));
        QApplication::clipboard()->setText(pasted);
        f.press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(input->text(), QStringLiteral("hi") + pasted.left(limit - 2));
        QCOMPARE(input->shownHint(), QStringLiteral("最多输入%1个字").arg(limit));
        auto* hint = f.visible<platform::FieldHint>();
        QVERIFY(hint);
        const QRect box(hint->mapTo(f.window, QPoint(0, 0)), hint->size());
        QVERIFY(f.window->rect().contains(box));
        QVERIFY(!box.intersects(QRect(input->mapTo(f.window, QPoint(0, 0)), input->size())));
        f.press(Qt::Key_Return);
        QTRY_COMPARE(peerGot.count(), 1);
        QCOMPARE(textOf(peerGot.at(0)), QStringLiteral("hi") + pasted.left(limit - 2));
    }

    // The relay answers a send after its time-out: the message shown as failed becomes sent,
    // once, and stays so after a restart; a repeated answer, or one for a message never sent,
    // changes nothing.
    void lateAnswerMarksTheFailedMessageSent() {
        auto* im = kits::im::RCIM::shared();
        const auto history = [im] { return im->getLatestMessages(1, kPeer, 10); };
        QSignalSpy peerGot(f.peer.get(), &kits::im::RCIM::messageReceived);
        f.openChat();
        f.relay->holdAcks(true);
        f.click(f.visible<QLineEdit>(QStringLiteral("inputTextView")));
        f.typeKeys(QStringLiteral("hello"));
        f.click(f.visible<QAbstractButton>(QStringLiteral("sendButton")));
        QTRY_COMPARE(peerGot.count(), 1);  // delivered; the answer waits
        platform::Clock::advance(kits::im::RCIM::kSendTimeoutMs);
        QTRY_VERIFY(f.showsText(QStringLiteral("发送失败")));
        QCOMPARE(history().size(), 1);
        QCOMPARE(history().at(0).sentStatus, int(kits::im::SentStatus_FAILED));
        const qint64 id = history().at(0).messageId;

        QSignalSpy sent(im, &kits::im::RCIM::messageSent);
        QCOMPARE(f.relay->releaseAcks(), 1);
        QTRY_COMPARE(sent.count(), 1);
        QCOMPARE(sent.at(0).at(0).toLongLong(), id);
        QVERIFY(!f.showsText(QStringLiteral("发送失败")));
        QCOMPARE(f.cells<kits::im::RCTextMessageCell>().size(), 1);
        QCOMPARE(history().size(), 1);
        QCOMPARE(history().at(0).messageId, id);
        QCOMPARE(history().at(0).sentStatus, int(kits::im::SentStatus_SENT));

        f.relay->sendAck(kMe, id);
        f.relay->sendAck(kMe, id + 1000);
        // The peer's message comes after both answers on the same connection.
        f.peerSends(std::make_shared<kits::im::RCTextMessage>(QStringLiteral("在")));
        QCOMPARE(sent.count(), 1);
        QCOMPARE(history().size(), 2);
        QCOMPARE(history().at(0).sentStatus, int(kits::im::SentStatus_SENT));
        QCOMPARE(f.cells<kits::im::RCTextMessageCell>().size(), 2);

        // A restart: the store is opened again from its file.
        im->closeStore();
        QVERIFY(im->openStore(kMe));
        f.openChat();
        QTRY_COMPARE(f.cells<kits::im::RCTextMessageCell>().size(), 2);
        QVERIFY(!f.showsText(QStringLiteral("发送失败")));
        QCOMPARE(history().at(0).sentStatus, int(kits::im::SentStatus_SENT));
        QCOMPARE(peerGot.count(), 1);
        QCOMPARE(f.relay->relayedMessages().size(), 2);
    }

    // The state comes back from the stored history, also after the client restarts.
    void reopeningRebuildsTheState() {
        ConversationViewController* chat = f.openChat();
        f.peerSends(
            Fixture::defined<MyDefinedPhoneMessage>(kRequest, QStringLiteral("13700000001")));
        f.peerSends(Fixture::defined<MyDefinedPhoneMessage>(kRequest, kPeerPhone));
        QCOMPARE(chat->phoneNum, kPeerPhone);
        // A restart: the store is closed and opened again from its file.
        kits::im::RCIM::shared()->closeStore();
        QVERIFY(kits::im::RCIM::shared()->openStore(kMe));
        ConversationViewController* again = f.openChat();
        QCOMPARE(again->phoneNum, kPeerPhone);
        QVERIFY(!again->isAgree_recevie);
        QCOMPARE(again->askPhone->text(), QStringLiteral("交换手机号"));
        QTRY_COMPARE(f.cells<messages::phonMessageCell>().size(), 2);
    }

    // Our request stays pending across a reopening: the agreement still counts.
    void pendingRequestSurvivesReopening() {
        ConversationViewController* chat = f.openChat();
        f.tap(QStringLiteral("askPhone"));
        QTRY_VERIFY(chat->isWaiting());
        ConversationViewController* again = f.openChat();
        QVERIFY(!again->isWaiting());
        f.peerSends(Fixture::defined<MyDefinedPhoneMessageAgree>(kAgree, kPeerPhone));
        QTRY_VERIFY(again->isAgree_recevie);
        QCOMPARE(core::RCDataBaseManager::shareInstance().getPhoneNum(kPeer), kPeerPhone);
    }

private:
    // The relay goes away: the chat's client sees its connection close, then failedTries
    // scheduled tries fail, so the next one waits 2^failedTries seconds.
    void relayOutage(int failedTries) {
        auto* im = kits::im::RCIM::shared();
        f.relay->stop();
        QTRY_COMPARE(im->connectionStatus(), int(kits::im::ConnectionStatus_NetworkUnavailable));
        qint64 delay = kits::relay::Reconnect::kFirstDelayMs;
        for (int i = 0; i < failedTries; ++i) {
            platform::Clock::advance(delay);
            QTRY_COMPARE(im->connectionStatus(), int(kits::im::ConnectionStatus_Unconnected));
            delay *= 2;
        }
    }

    // The text of the message a messageReceived signal carried.
    static QString textOf(const QList<QVariant>& received) {
        return received.at(0)
            .value<kits::im::RCMessage>()
            .contentAs<kits::im::RCTextMessage>()
            ->content;
    }

    // The visible sending state of a row that reads text.
    QLabel* statusLabel(const QString& text) const {
        for (QLabel* label : f.window->findChildren<QLabel*>(QStringLiteral("statusView"))) {
            if (label->isVisible() && label->text() == text) {
                return label;
            }
        }
        return nullptr;
    }

    Fixture f;
};

BROKER_TEST_MAIN(TestChat)
#include "tst_chat.moc"
