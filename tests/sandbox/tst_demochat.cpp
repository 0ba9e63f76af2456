// The demo service's chat side: the notice path pushing chat notifications to the peer's app,
// and the demo peers answering chats through the kits' relay.
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "core/Global.h"
#include "core/Session.h"
#include "kits/KitCloud.h"
#include "kits/im/RCIM.h"
#include "kits/im/RCTextMessage.h"
#include "kits/im/RCUnknownMessage.h"
#include "kits/push/PushKit.h"
#include "sandbox/lib/DemoAccounts.h"
#include "sandbox/lib/DemoChatPeers.h"
#include "sandbox/lib/DemoMessages.h"
#include "sandbox/lib/DemoPartners.h"
#include "sandbox/lib/DemoRelayDesk.h"
#include "sandbox/lib/DemoService.h"
#include "sandbox/lib/KitRelay.h"
#include "sandbox/lib/Server.h"
#include "support/TestEnvironment.h"

using core::Global;
using core::Session;
using kits::im::RCIM;
using kits::im::RCMessage;
using sandbox::DemoAccounts;

namespace {
// The result of one request made through get(). The done flag tells a request that is still open
// from one that ended, because code and data keep their defaults until a callback runs.
struct Outcome {
    bool done = false;
    int code = 0;  // 0, or 1 for a failure callback
    QJsonObject data;
};

// Turns the callback style of connectWithToken into a plain yes or no. The wait runs the event
// loop until one of the three callbacks sets done, for at most 5 seconds. Only the first callback
// also sets ok, so the other two end the wait early with false, and a timeout gives false as well.
bool connectAs(RCIM* im, const QString& userId) {
    bool done = false;
    bool ok = false;
    im->connectWithToken(
        QStringLiteral("demo-token-") + userId, nullptr, [&](const QString&) { ok = done = true; },
        [&](int) { done = true; }, [&] { done = true; });
    return QTest::qWaitFor([&] { return done; }, 5000) && ok;
}
}  // namespace

class TestDemoChat : public QObject {
    Q_OBJECT

private:
    // The demo service and its chat module are handed raw pointers to the server and the relay,
    // which stay owned here. Both must therefore outlive m_demo, and cleanup() releases them in
    // that order.
    std::unique_ptr<sandbox::Server> m_server;
    std::unique_ptr<sandbox::DemoService> m_demo;
    std::unique_ptr<sandbox::KitRelay> m_relay;
    // Not owned: the module belongs to m_demo, so the pointer holds only between init() and
    // cleanup().
    sandbox::DemoMessages* m_messages = nullptr;

    // Sends one request and blocks until it ends. The callbacks share ownership of the outcome
    // instead of pointing at a local, so one that arrives after the timeout still writes to live
    // memory. A failure drops the message text and leaves code 1 with empty data.
    Outcome get(const QString& path, const QVariantMap& params) {
        auto outcome = std::make_shared<Outcome>();
        Global::getData(
            path, params, this,
            [outcome](const QJsonValue& data) {
                *outcome = {true, 0, data.toObject()};
            },
            [outcome](const QString&) {
                *outcome = {true, 1, {}};
            });
        // The QTRY macro contains a bare return, which would not compile in a function that
        // returns a value, hence the void lambda. That return leaves only the lambda: after a
        // timeout the test is marked as failed, but get() still goes on and returns an outcome
        // whose done is false.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 10000); }();
        return *outcome;
    }

    // Asks for a login code first, then logs in with the fixed demo code. The id and token from
    // the reply go into the shared session, which is what makes later calls to get() come from
    // this account. The returned id is empty when the login failed.
    QString signIn(const QString& mobile) {
        get("/sms2/login", {{"mobile", mobile}, {"type", "sms"}});
        const Outcome login =
            get("/user2/login", {{"mobile", mobile}, {"smscode", DemoAccounts::kDemoCode}});
        const QString userId = login.data.value("appuserid").toString();
        Session::shared().userHeaders =
            QJsonObject{{"appuserid", userId}, {"appusertoken", login.data.value("appusertoken")}};
        return userId;
    }

    QString idOf(const QString& mobile) { return m_demo->accounts().userIdForMobile(mobile); }

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, so every row starts with its
    // own server, relay and service. The server and the relay have to be started before their
    // baseUrl() is read.
    void init() {
        m_server = std::make_unique<sandbox::Server>();
        QVERIFY(m_server->start());
        m_relay = std::make_unique<sandbox::KitRelay>();
        QVERIFY(m_relay->start());
        // The reset comes before setRelayBase, so that the new address is set on a cleared state
        // and is not wiped again.
        kits::KitCloud::reset();
        kits::KitCloud::setRelayBase(m_relay->baseUrl());
        m_demo = std::make_unique<sandbox::DemoService>(m_server.get());
        m_demo->addModule(std::make_unique<sandbox::DemoPartners>());
        // The cast is sound because addModule is given a DemoMessages in this very call. Keeping
        // the pointer gives the tests access to pushedCount() and handle().
        m_messages = static_cast<sandbox::DemoMessages*>(
            m_demo->addModule(std::make_unique<sandbox::DemoMessages>()));
        m_messages->setRelay(m_relay.get());
        QVERIFY(m_demo->loadData());
        m_demo->install();
        // The session is cleared first and then pointed at this row's server, so no login from an
        // earlier row carries over.
        Session::shared().reset();
        Session::shared().apiBaseURL = m_server->baseUrl();
    }
    // Also runs after a failed row. The service goes before the relay and the server because it
    // was given pointers to both.
    void cleanup() {
        kits::push::PushKit::resetShared();
        m_demo.reset();
        m_relay.reset();
        m_server.reset();
        kits::KitCloud::reset();
    }

    // The notice reaches the peer's app as a chat notification from the signed-in sender.
    void noticePushesToThePeer_data() {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("peerMobile");
        // Only the sign counts: a negative value means that the request is refused and nothing is
        // pushed.
        QTest::addColumn<int>("reached");
        QTest::newRow("to the peer") << true << DemoAccounts::kDemoNewUserMobile << 1;
        // The empty mobile stands for a peer without an account; the test swaps it for the id
        // 999999.
        QTest::newRow("unknown peer") << true << QString() << -1;
        QTest::newRow("signed out") << false << DemoAccounts::kDemoNewUserMobile << -1;
    }
    void noticePushesToThePeer() {
        QFETCH(bool, signedIn);
        QFETCH(QString, peerMobile);
        QFETCH(int, reached);
        const QString peer = peerMobile.isEmpty() ? QStringLiteral("999999") : idOf(peerMobile);
        kits::push::PushKit* push = kits::push::PushKit::shared();
        // The spy has to exist before the setup call, or a quick registration could be missed.
        QSignalSpy registered(m_relay.get(), &sandbox::KitRelay::pushClientRegistered);
        push->setupWithOption({}, "key", "Publish channel", true, "device");
        push->setAlias(peer);
        QTRY_COMPARE(registered.size(), 1);
        // Waits until the relay knows the alias, as the push is addressed by it. The alias is
        // registered for the unknown peer too, so there a zero count comes from the refusal and
        // not from a missing receiver.
        QTRY_COMPARE(m_relay->pushAliases(), QStringList{peer});
        QSignalSpy received(push, &kits::push::PushKit::remoteNotificationReceived);
        if (!signedIn) {
            // No signed-in sender: the session-ended envelope, and nothing pushed.
            sandbox::RecordedRequest request;
            // The request is built by hand and given straight to the module, without the network
            // and without any user headers.
            request.path = QStringLiteral("/partner/push");
            request.query.addQueryItem(QStringLiteral("userid"), peer);
            const sandbox::Response response = m_messages->handle(request);
            // A missing code would read as 0, so the comparison with -1 also fails for a reply
            // that is not the expected envelope.
            QCOMPARE(QJsonDocument::fromJson(response.body).object().value("code").toInt(), -1);
            QCOMPARE(m_messages->pushedCount(), 0);
            return;
        }
        const QString me = signIn(DemoAccounts::kDemoMobile);
        // The txt value names a false sender on purpose; the check on the payload below expects
        // the signed-in id in its place.
        const Outcome outcome = get("/partner/push", {{"userid", peer},
                                                      {"content", "演示顾问发来一条申请"},
                                                      {"title", ""},
                                                      {"txt", "someone-else"},
                                                      {"name", "演示顾问"}});
        if (reached < 0) {
            QCOMPARE(outcome.code, 1);
            QCOMPARE(m_messages->pushedCount(), 0);
            return;
        }
        QCOMPARE(outcome.code, 0);
        QTRY_COMPARE(received.size(), 1);
        // The outer first() picks the signal, the inner one its first argument, which holds the
        // payload.
        const QVariantMap payload = received.first().first().toMap();
        QCOMPARE(payload.value("type").toString(), QStringLiteral("8"));
        QCOMPARE(payload.value("txt").toString(), me);  // never what the request claims
        QCOMPARE(payload.value("aps").toMap().value("alert").toString(),
                 QStringLiteral("演示顾问发来一条申请"));
    }

    // The demo peers answer a text, agree or refuse an exchange, and never answer each other.
    void peersAnswer_data() {
        QTest::addColumn<bool>("agrees");
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QString>("expectedType");
        QTest::addColumn<QJsonObject>("expectedBody");
        // The answer to a text repeats it behind a prefix: 你好 comes back as 收到：你好.
        QTest::newRow("text") << true << "RC:TxtMsg"
                              << "RC:TxtMsg" << QJsonObject{{"content", "收到：你好"}};
        // An agreeing peer gives its own mobile in KEY_TXTMSG_EXTRA, here the number p1 is added
        // with in the test.
        QTest::newRow("agreeing peer")
            << true << "RBK:PhoneMsg"
            << "RBK:PhoneAgree"
            << QJsonObject{{"KEY_TXTMSG_CONTENT", "同意了交换联系方式的申请"},
                           {"KEY_TXTMSG_EXTRA", "13700000014"}};
        // A refusal keeps the same two keys but leaves the extra empty, so the number is not given
        // away.
        QTest::newRow("refusing peer")
            << false << "RBK:PhoneMsg"
            << "RBK:PhoneReject"
            << QJsonObject{{"KEY_TXTMSG_CONTENT", "拒绝了交换联系方式的申请"},
                           {"KEY_TXTMSG_EXTRA", ""}};
    }
    void peersAnswer() {
        QFETCH(bool, agrees);
        QFETCH(QString, objectName);
        QFETCH(QString, expectedType);
        QFETCH(QJsonObject, expectedBody);
        sandbox::DemoChatPeers peers(m_relay.get());
        // p1 is the peer under test and takes its agrees flag from the row. p2 is there only for
        // the message between two peers at the end.
        peers.addPeer({QStringLiteral("p1"), QStringLiteral("13700000014"), agrees, "朱琳"});
        peers.addPeer({QStringLiteral("p2"), QStringLiteral("13700000013"), false, "马超"});
        RCIM me;
        me.initWithAppKey(QStringLiteral("k"));
        QVERIFY(connectAs(&me, QStringLiteral("me")));
        QSignalSpy received(&me, &RCIM::messageReceived);
        // A text keeps its words under content, the exchange request under KEY_TXTMSG_CONTENT.
        // Passing the type name and the raw body to RCUnknownMessage lets one send call serve all
        // three rows.
        const QByteArray body = objectName == QLatin1String("RC:TxtMsg")
                                    ? QByteArray(R"({"content":"你好"})")
                                    : QByteArray(R"({"KEY_TXTMSG_CONTENT":"x"})");
        me.sendMessage(1, QStringLiteral("p1"),
                       std::make_shared<kits::im::RCUnknownMessage>(objectName, body), "push");
        QTRY_COMPARE(received.size(), 1);
        const RCMessage answer = received.first().first().value<RCMessage>();
        QCOMPARE(answer.senderUserId, QStringLiteral("p1"));
        QCOMPARE(answer.objectName, expectedType);
        // Compared as parsed objects, so the order of the keys in the encoded bytes does not
        // matter.
        QCOMPARE(QJsonDocument::fromJson(answer.content->encode()).object(), expectedBody);
        QCOMPARE(peers.answeredCount(), 1);
        // A peer's message to another peer gets no answer.
        m_relay->sendAs(QStringLiteral("p2"), QStringLiteral("p1"), QStringLiteral("RC:TxtMsg"),
                        R"({"content":"hi"})");
        // Gives an answer that was queued by the peer message a chance to run before the count is
        // checked again.
        QCoreApplication::processEvents();
        QCOMPARE(peers.answeredCount(), 1);
        me.clearMessages(1, QStringLiteral("p1"));
        me.disconnect(false);
    }

    // The desk has a demo peer write first; only peers write, and only to someone else with
    // something to say.
    void deskSendsAsAPeer_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("text");
        // The expected Outcome code: 0 when the message is sent, 1 when the desk refuses it.
        QTest::addColumn<int>("code");
        // The blanks around the text are deliberate: the receiver must get 在吗？ without them.
        QTest::newRow("peer to me") << "p1"
                                    << "me"
                                    << "  在吗？  " << 0;
        QTest::newRow("not a peer") << "me2"
                                    << "me"
                                    << "在吗？" << 1;
        // Blanks alone count as no text, since nothing is left after trimming.
        QTest::newRow("no text") << "p1"
                                 << "me"
                                 << "   " << 1;
        QTest::newRow("nobody") << "p1"
                                << ""
                                << "在吗？" << 1;
        QTest::newRow("to a peer") << "p1"
                                   << "p2"
                                   << "在吗？" << 1;
    }
    void deskSendsAsAPeer() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, text);
        QFETCH(int, code);
        sandbox::DemoChatPeers peers(m_relay.get());
        peers.addPeer({QStringLiteral("p1"), QStringLiteral("13700000014"), true, "朱琳"});
        peers.addPeer({QStringLiteral("p2"), QStringLiteral("13700000013"), false, "马超"});
        // Connects the peers to the test server, so that get() can reach /demo/chat/send.
        peers.install(m_server.get());
        RCIM me;
        me.initWithAppKey(QStringLiteral("k"));
        QVERIFY(connectAs(&me, QStringLiteral("me")));
        QSignalSpy received(&me, &RCIM::messageReceived);
        const Outcome sent = get("/demo/chat/send", {{"from", from}, {"to", to}, {"text", text}});
        QCOMPARE(sent.code, code);
        if (code == 0) {
            QTRY_COMPARE(received.size(), 1);
            const RCMessage message = received.first().first().value<RCMessage>();
            QCOMPARE(message.senderUserId, from);
            QCOMPARE(message.content->conversationDigest(), text.trimmed());
            QCOMPARE(me.unreadCount(from), 1);
        }
        // Looks at the relay itself: a refused request must not have passed anything on, and an
        // accepted one exactly one message.
        QCOMPARE(m_relay->relayedMessages().size(), code == 0 ? 1 : 0);
        me.clearMessages(1, QStringLiteral("p1"));
        me.disconnect(false);
    }

    // The relay switch of the demo: stopped, the apps lose the relay; started, it listens on
    // its port again, and an app's next send connects at once and goes through, once.
    void relayDeskSwitchesTheRelay() {
        sandbox::DemoRelayDesk desk(m_server.get(), m_relay.get());
        desk.install();
        // Noted before the stop, to prove that the restarted relay comes back on the same port.
        // Clients keep the address they were given, so another port would leave them cut off.
        const quint16 port = m_relay->port();
        RCIM me;
        me.initWithAppKey(QStringLiteral("k"));
        QVERIFY(connectAs(&me, QStringLiteral("u1")));
        const Outcome stopped = get("/demo/relay/stop", {});
        QCOMPARE(stopped.code, 0);
        QCOMPARE(stopped.data.value("up").toBool(), false);
        // The client learns of the loss through its event loop, so the status is awaited and not
        // read at once.
        QTRY_COMPARE(me.connectionStatus(), int(kits::im::ConnectionStatus_NetworkUnavailable));
        const Outcome started = get("/demo/relay/start", {});
        QCOMPARE(started.data.value("up").toBool(), true);
        QCOMPARE(started.data.value("port").toInt(), int(port));
        QCOMPARE(m_relay->port(), port);
        QSignalSpy sent(&me, &RCIM::messageSent);
        // There is no second connectAs() before this: the send itself has to bring the connection
        // back.
        me.sendMessage(1, QStringLiteral("p1"),
                       std::make_shared<kits::im::RCTextMessage>(QStringLiteral("回来了")),
                       QStringLiteral("回来了"));
        QTRY_COMPARE(sent.size(), 1);
        // No demo peers exist in this test, so nothing answers. A single entry therefore shows
        // that the send was not repeated after the reconnect.
        const QJsonArray listed = get("/demo/relay", {}).data.value("messages").toArray();
        QCOMPARE(listed.size(), 1);
        const QJsonObject message = listed.at(0).toObject();
        QCOMPARE(message.value("from").toString(), QStringLiteral("u1"));
        QCOMPARE(message.value("to").toString(), QStringLiteral("p1"));
        QCOMPARE(message.value("text").toString(), QStringLiteral("回来了"));
        QVERIFY(!message.value("messageUId").toString().isEmpty());
        me.clearMessages(1, QStringLiteral("p1"));
        me.disconnect(false);
    }

    // The desk's page offers the peers by name, escaped.
    void deskPageNamesThePeers() {
        sandbox::DemoChatPeers peers(m_relay.get());
        peers.addPeer({QStringLiteral("p1"), QString(), true, "<b>朱琳</b>"});
        const QString html = QString::fromUtf8(peers.page().body);
        QVERIFY(html.contains(QStringLiteral("&lt;b&gt;朱琳&lt;/b&gt;")));
        // Needed besides the check above, which would also pass if the page held the name both
        // escaped and raw.
        QVERIFY(!html.contains(QStringLiteral("<b>朱琳")));
    }

    // The demo lists the demo consultant among the new consultant's partners, for a chat
    // between the two; unknown accounts are not listed.
    void newConsultantListsTheDemoConsultant() {
        auto* partners = m_demo->module<sandbox::DemoPartners>();
        const QString newcomer = idOf(DemoAccounts::kDemoNewUserMobile);
        QVERIFY(partners->partnersOf(newcomer).isEmpty());
        // An unknown id is ignored without an error, so the list has to stay empty.
        partners->listPartner(newcomer, QStringLiteral("no-such-user"));
        QVERIFY(partners->partnersOf(newcomer).isEmpty());
        partners->listPartner(newcomer, idOf(DemoAccounts::kDemoMobile));
        const auto list = partners->partnersOf(newcomer);
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.at(0).value("userid").toString(), idOf(DemoAccounts::kDemoMobile));
        // The listing works one way: the demo consultant's own list keeps its fixed size and does
        // not gain the newcomer.
        QCOMPARE(partners->partnersOf(idOf(DemoAccounts::kDemoMobile)).size(),
                 sandbox::DemoPartners::kDemoPartnerCount);
    }
};

// The .moc file included below is needed because the Q_OBJECT class is defined in a .cpp file; Qt
// Test finds the test slots through the code in it.
BROKER_TEST_MAIN(TestDemoChat)
#include "tst_demochat.moc"
