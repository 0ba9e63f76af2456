/*
 * Sets up a two-sided chat for a test and takes it down again. setUp starts the services first,
 * then signs in the session and connects both clients, since each step uses the addresses set
 * before it. A test then calls openChat, lets the peer write with peerSends, and looks at cells()
 * for what the screen shows, peerReceived() for what reached the other side and notices() for the
 * push requests. tearDown goes the other way: screen, clients, relay. The HTTP server alone is
 * kept for the next setUp, which clears its handlers and recorded requests.
 */
#pragma once

// What the chat tests share: a sandbox service answering the chat's two paths, the kits' relay,
// the application's IM client signed in as "me1" and a second client playing the peer, and a
// phone window with a navigation stack to push the chat on.
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "core/Global.h"
#include "core/RCDataBaseManager.h"
#include "core/Session.h"
#include "kits/KitCloud.h"
#include "kits/im/RCIM.h"
#include "kits/im/RCTextMessage.h"
#include "messages/ConversationViewController.h"
#include "messages/MessageTypes.h"
#include "messages/MyDefinedPhoneMessage.h"
#include "messages/MyDefinedPhoneMessageAgree.h"
#include "messages/MyDefinedPhoneMessageReject.h"
#include "platform/Animation.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "sandbox/lib/KitRelay.h"
#include "sandbox/lib/Server.h"
#include "support/ScreenFixture.h"

namespace chattest {

inline const QString kMe = QStringLiteral("me1");
inline const QString kMyPhone = QStringLiteral("13800138000");
inline const QString kPeer = QStringLiteral("peer1");
inline const QString kPeerPhone = QStringLiteral("13900139000");

class Fixture : public testsupport::ScreenFixture {
public:
    std::unique_ptr<sandbox::Server> server;
    std::unique_ptr<sandbox::KitRelay> relay;
    std::unique_ptr<kits::im::RCIM> peer;
    // The screens can be deleted by the window or the stack; QPointer turns null when that
    // happens, and openChat and cells test chat for it.
    QPointer<platform::NavigationController> nav;
    QPointer<messages::ConversationViewController> chat;

    // A null myPhone leaves "phone" out of the user info altogether, while an empty string stores
    // an empty number. A failing QVERIFY returns from setUp alone, not from the test that called
    // it.
    void setUp(const QString& myPhone = kMyPhone) {
        platform::Animation::setInstant(true);
        if (!server) {
            server = std::make_unique<sandbox::Server>();
            QVERIFY(server->start());
        }
        // Comes before the two replies below, which it would otherwise remove, and makes notices()
        // count from this test on.
        server->clearHandlers();
        server->clearRequests();
        server->replyEnvelope(QStringLiteral("/userbase/getuserbaseinfo"), 0,
                              QJsonObject{{QStringLiteral("list"),
                                           QJsonArray{QJsonObject{
                                               {QStringLiteral("userid"), kPeer},
                                               {QStringLiteral("nickname"), QStringLiteral("对方")},
                                               {QStringLiteral("avatar"), QString()}}}}});
        server->replyEnvelope(QStringLiteral("/partner/push"), 0, QJsonObject());
        relay = std::make_unique<sandbox::KitRelay>();
        QVERIFY(relay->start());
        kits::KitCloud::reset();
        // Set before either client connects, because both are to reach each other through this
        // test's relay.
        kits::KitCloud::setRelayBase(relay->baseUrl());

        core::Session::shared().reset();
        core::Session::shared().apiBaseURL = server->baseUrl();
        core::Session::shared().isLogin = true;
        QJsonObject user{{QStringLiteral("userid"), kMe},
                         {QStringLiteral("nickname"), QStringLiteral("小王")}};
        if (!myPhone.isNull()) {
            user.insert(QStringLiteral("phone"), myPhone);
        }
        core::Session::shared().userInfo = user;

        // The shared client is replaced, so no connection or registered type of an earlier test
        // carries over.
        kits::im::RCIM::resetShared();
        auto* im = kits::im::RCIM::shared();
        im->initWithAppKey(QStringLiteral("appkey"));
        // Types are registered before connecting, so a message cannot arrive while its type is
        // still unknown. The peer below gets the same list, as it has to read what the chat sends.
        for (const auto& type : messages::applicationMessageTypes()) {
            im->registerMessageType(type);
        }
        QVERIFY(connectAs(im, kMe));
        // An instance of its own and not RCIM::shared(), which is the application's side of the
        // chat.
        peer = std::make_unique<kits::im::RCIM>();
        peer->initWithAppKey(QStringLiteral("appkey"));
        for (const auto& type : messages::applicationMessageTypes()) {
            peer->registerMessageType(type);
        }
        QVERIFY(connectAs(peer.get(), kPeer));

        nav = new platform::NavigationController(new platform::ViewController);
        open(nav);
    }

    // The screen closes first, while the clients it works with still exist.
    void tearDown() {
        close();
        peer.reset();
        // Histories are cleared through the shared client, so this has to come before it is
        // disconnected and reset. The 1 is the conversation type that openChat and peerSends use.
        for (const QString& target : {kPeer, kMe, QStringLiteral("other1")}) {
            kits::im::RCIM::shared()->clearMessages(1, target);
        }
        kits::im::RCIM::shared()->disconnect(false);
        kits::im::RCIM::resetShared();
        relay.reset();
        kits::KitCloud::reset();
        // The peer's stored number and the stored histories go with the test.
        core::RCDataBaseManager::shareInstance().deletePhoneNum(kPeer);
    }

    // Turns the callback connect into a yes or no: the first callback sets ok and done, the other
    // two set done alone, so a refusal ends the wait at once. After 5 seconds without an answer
    // the result is false. For "me1" the token is "demo-token-me1".
    static bool connectAs(kits::im::RCIM* im, const QString& userId) {
        bool done = false;
        bool ok = false;
        im->connectWithToken(
            QStringLiteral("demo-token-") + userId, nullptr,
            [&](const QString&) {
                ok = true;
                done = true;
            },
            [&](int) { done = true; }, [&] { done = true; });
        return QTest::qWaitFor([&] { return done; }, 5000) && ok;
    }

    // Opens the chat with target as the openers do.
    messages::ConversationViewController* openChat(const QString& target = kPeer) {
        // A second call replaces the open chat. Popping may leave the old screen to deleteLater(),
        // so the pending deletions run now and two chats do not live side by side.
        if (chat) {
            nav->popViewController(false);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        chat = new messages::ConversationViewController(1, target);
        chat->setTitle(QStringLiteral("与 对方 "));
        nav->pushViewController(chat, false);
        return chat;
    }

    // The peer sends a content now; waits until the chat's client has it.
    void peerSends(const kits::im::RCMessageContentPtr& content, const QString& to = kMe) {
        // Created before the send so that the arrival cannot be missed. The count must be exactly
        // 1, so another message arriving in the same wait can fail it.
        QSignalSpy received(kits::im::RCIM::shared(), &kits::im::RCIM::messageReceived);
        peer->sendMessage(1, to, content, QStringLiteral("push"));
        QTRY_COMPARE(received.count(), 1);
    }

    // What the peer's client has received so far, by object name.
    QStringList peerReceived(QSignalSpy& spy) const {
        // The caller makes the spy, before the messages are sent, on a signal whose first argument
        // is an RCMessage. Names come in order of arrival, with repeats kept.
        QStringList names;
        for (const QList<QVariant>& args : spy) {
            names << args.at(0).value<kits::im::RCMessage>().objectName;
        }
        return names;
    }

    QList<sandbox::RecordedRequest> notices() const {
        return server->requests(QStringLiteral("/partner/push"));
    }

    // Waits until every request sent so far has arrived.
    void settle() {
        // Sends one more request after all the others and waits for its end. A test can then check
        // notices() for a push that should not have been sent.
        bool answered = false;
        // setUp gives "/sentinel" no reply and the fourth argument is empty, so the wait ends
        // through the last callback.
        core::Global::getData(QStringLiteral("/sentinel"), {}, nullptr, {},
                              [&answered](const QString&) { answered = true; });
        QTRY_VERIFY(answered);
    }

    template <typename T>
    static std::shared_ptr<T> defined(const QString& content, std::optional<QString> extra) {
        // std::nullopt leaves extra unset, which differs from an empty string. T needs a content
        // and an extra member.
        auto message = std::make_shared<T>();
        message->content = content;
        message->extra = std::move(extra);
        return message;
    }

    template <typename Cell>
    QList<Cell*> cells() const {
        QList<Cell*> found;
        if (!chat) {
            return found;
        }
        // Covers the cells the list has on view now; a message scrolled out of sight is missing
        // from the result.
        for (platform::TableViewCell* cell :
             chat->conversationMessageCollectionView->visibleCells()) {
            // The cast also accepts subclasses of Cell, and isVisible() leaves out cells that
            // exist but are hidden.
            if (auto* typed = qobject_cast<Cell*>(cell); typed && typed->isVisible()) {
                found << typed;
            }
        }
        return found;
    }
};

}  // namespace chattest
