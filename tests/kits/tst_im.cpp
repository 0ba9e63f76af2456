/*
 * Runs the messaging client RCIM against a relay in the same process and checks connecting,
 * statuses, delivery, reconnecting and the derivation of the relay address. init() starts a fresh
 * relay, points KitCloud at it and resets the shared client; a second RCIM on the stack plays
 * another user or device. Network traffic is real and is waited for with the QTRY macros, while
 * timeouts and backoff run on platform::Clock and move when a test advances it. Two tests replace
 * the relay with a bare WebSocket server to send frames of their own making.
 */
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QWebSocket>
#include <QWebSocketServer>
#include <memory>

#include "kits/KitCloud.h"
#include "kits/Reconnect.h"
#include "kits/im/RCIM.h"
#include "kits/im/RCTextMessage.h"
#include "kits/im/RCUnknownMessage.h"
#include "platform/Clock.h"
#include "sandbox/lib/KitRelay.h"
#include "support/TestEnvironment.h"

using kits::KitCloud;
using kits::im::RCIM;
using kits::im::RCMessage;

namespace {

// What one connect attempt ended with: "success:<user>", "error:<code>" or "tokenIncorrect".
struct Outcome {
    QStringList calls;
};

// Starts an attempt and returns at once; the result is written to the outcome later. The callbacks
// share ownership of the outcome, so one that comes late still writes to a live object. They are
// tied to the context, and destroying it silences them.
void connectRecording(RCIM* im, const QString& token, QObject* context,
                      std::shared_ptr<Outcome> outcome) {
    im->connectWithToken(
        token, context,
        [outcome](const QString& userId) { outcome->calls << QStringLiteral("success:") + userId; },
        [outcome](int code) { outcome->calls << QStringLiteral("error:%1").arg(code); },
        [outcome] { outcome->calls << QStringLiteral("tokenIncorrect"); });
}

// The QObject base lets the client notice that its delegate has been destroyed. Statuses are kept
// as plain numbers in the order they came, repeats included.
class StatusRecorder : public QObject, public kits::im::RCIMConnectionStatusDelegate {
public:
    QList<int> statuses;
    void onRCIMConnectionStatusChanged(int status) override { statuses << status; }
};

// The two lists grow together, so the same index in both belongs to one message. The second holds
// how many messages were still to come after it.
class MessageRecorder : public QObject, public kits::im::RCIMReceiveMessageDelegate {
public:
    QList<RCMessage> messages;
    QList<int> lefts;
    void onRCIMReceiveMessage(const RCMessage& message, int left) override {
        messages << message;
        lefts << left;
    }
};

}  // namespace

class TestIM : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void connectOutcomes_data();
    void connectOutcomes();
    void silentRelayTimesOutInVirtualTime();
    void destroyedContextGetsNoCallback();
    void newAttemptReplacesOldOne();
    void statusesReachTheDelegate();
    void destroyedDelegateIsNotCalled();
    void secondDeviceKicksTheFirst();
    void twoClientsExchangeTextMessages();
    void offlineTargetGetsMessagesOnConnecting();
    void sendingNeedsAConnection();
    void disconnectSignsOut();
    void relayLossIsReported();
    void closedConnectionComesBack_data();
    void closedConnectionComesBack();
    void oversizedMessageLeavesTheChannelOpen();
    void reconnectingEnds_data();
    void reconnectingEnds();
    void malformedFramesAreIgnored();
    void sameMessageIsTakenOnce();
    void relayAddressRules_data();
    void relayAddressRules();
    void launchSettingsAreRecorded();

private:
    bool connectAs(RCIM* im, const QString& userId);
    // Held by pointer so that a test can destroy the relay to close its port; code that runs after
    // that has to check it for null.
    std::unique_ptr<sandbox::KitRelay> relay;
};

// The relay is started first because its address is known only once it listens. KitCloud is reset
// before the address is set, since a reset forgets it, and the client gets its app key after its
// own reset.
void TestIM::init() {
    relay = std::make_unique<sandbox::KitRelay>();
    QVERIFY(relay->start());
    KitCloud::reset();
    KitCloud::setRelayBase(relay->baseUrl());
    RCIM::resetShared();
    RCIM::shared()->initWithAppKey(QStringLiteral("testappkey123"));
}

void TestIM::cleanup() {
    // The client is reset while the relay still runs; the other way round it would see its
    // connection lost and report that to a delegate.
    RCIM::resetShared();
    relay.reset();
    KitCloud::reset();
}

// Blocks for up to five seconds of real time until a callback arrives. The whole list is compared,
// so an error, a second callback or another user's id also gives false. For "alice" the token is
// "demo-token-alice" and the expected call "success:alice".
bool TestIM::connectAs(RCIM* im, const QString& userId) {
    auto outcome = std::make_shared<Outcome>();
    connectRecording(im, QStringLiteral("demo-token-") + userId, this, outcome);
    return QTest::qWaitFor([&] { return !outcome->calls.isEmpty(); }, 5000) &&
           outcome->calls == QStringList{QStringLiteral("success:") + userId};
}

void TestIM::connectOutcomes_data() {
    QTest::addColumn<QString>("token");
    QTest::addColumn<bool>("initialised");
    QTest::addColumn<QString>("relayMode");  // "up", "error", "down", "none"
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QList<int>>("statuses");

    // 10 is connecting, 0 connected and 11 unconnected. An attempt refused before it starts
    // reports no status, hence the empty lists further down.
    const QList<int> connected{10, 0};
    const QList<int> failed{10, 11};
    QTest::newRow("demo token") << "demo-token-u1" << true << "up"
                                << "success:u1" << connected;
    QTest::newRow("registered token") << "tok-registered" << true << "up"
                                      << "success:u77" << connected;
    QTest::newRow("unknown token") << "bad-token" << true << "up"
                                   << "tokenIncorrect" << failed;
    // What follows "demo-token-" is taken as the user id, and an id with path characters is turned
    // down like an unknown token.
    QTest::newRow("demo token with a path in the id") << "demo-token-../u1" << true << "up"
                                                      << "tokenIncorrect" << failed;
    QTest::newRow("demo token without id") << "demo-token-" << true << "up"
                                           << "tokenIncorrect" << failed;
    QTest::newRow("relay answers an error") << "demo-token-u1" << true << "error"
                                            << "error:31003" << failed;
    QTest::newRow("relay not running") << "demo-token-u1" << true << "down"
                                       << "error:30002" << failed;
    // The error code is the same as for a relay that is not running, but here there is nothing to
    // connect to, so no connecting status appears.
    QTest::newRow("no relay address") << "demo-token-u1" << true << "none"
                                      << "error:30002" << QList<int>{};
    QTest::newRow("not initialised") << "demo-token-u1" << false << "up"
                                     << "error:33001" << QList<int>{};
    QTest::newRow("empty token") << "" << true << "up"
                                 << "error:33003" << QList<int>{};
}

void TestIM::connectOutcomes() {
    QFETCH(QString, token);
    QFETCH(bool, initialised);
    QFETCH(QString, relayMode);
    QFETCH(QString, expected);
    QFETCH(QList<int>, statuses);

    // Done for every row, though it matters just to the one that uses this token; the user id then
    // comes from the registration and not from the token's text.
    relay->registerToken(QStringLiteral("tok-registered"), QStringLiteral("u77"));
    if (relayMode == QLatin1String("error")) {
        relay->setConnectError(31003);
    } else if (relayMode == QLatin1String("down")) {
        // The address is copied before the relay is destroyed, so the client still aims at a port
        // where nobody listens any more.
        const QUrl address = relay->baseUrl();
        relay.reset();  // the port is closed now
        KitCloud::setRelayBase(address);
    } else if (relayMode == QLatin1String("none")) {
        KitCloud::reset();
    }
    if (!initialised) {
        // An empty app key puts the client back into the state before initialisation.
        RCIM::shared()->initWithAppKey(QString());
    }
    StatusRecorder recorder;
    RCIM::shared()->setConnectionStatusDelegate(&recorder);

    auto outcome = std::make_shared<Outcome>();
    connectRecording(RCIM::shared(), token, this, outcome);
    QVERIFY(outcome->calls.isEmpty());  // never called back before returning
    QTRY_VERIFY(!outcome->calls.isEmpty());
    // One more round of events gives a surplus callback the chance to show up in the comparison of
    // the whole list.
    QCoreApplication::processEvents();
    QCOMPARE(outcome->calls, QStringList{expected});
    QCOMPARE(recorder.statuses, statuses);
    const bool success = expected.startsWith(QLatin1String("success:"));
    // "success:" has 8 characters, so mid(8) turns "success:u77" into "u77".
    QCOMPARE(RCIM::shared()->connectedUserId(), success ? expected.mid(8) : QString());
    // The row with the relay down has destroyed it, so there is nothing to ask.
    if (relay) {
        QCOMPARE(relay->connectedImUsers(), success ? QStringList{expected.mid(8)} : QStringList());
    }
}

void TestIM::silentRelayTimesOutInVirtualTime() {
    // Accepts the TCP connection and never answers the WebSocket handshake.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    KitCloud::setRelayBase(QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(silent.serverPort())));
    auto outcome = std::make_shared<Outcome>();
    connectRecording(RCIM::shared(), QStringLiteral("demo-token-u1"), this, outcome);
    // The TCP connection is awaited in real time first, so the attempt is known to be under way
    // when the virtual clock moves.
    QTRY_VERIFY(silent.hasPendingConnections());
    // Stops one millisecond short of the limit to pin it down: nothing may happen yet, and the
    // next millisecond ends the attempt.
    platform::Clock::advance(RCIM::kConnectTimeoutMs - 1);
    QVERIFY(outcome->calls.isEmpty());
    platform::Clock::advance(1);
    // Compared without waiting, because the timeout fires inside advance().
    QCOMPARE(outcome->calls, QStringList{QStringLiteral("error:30003")});
    QCOMPARE(RCIM::shared()->connectionStatus(), int(kits::im::ConnectionStatus_Unconnected));
}

void TestIM::destroyedContextGetsNoCallback() {
    auto outcome = std::make_shared<Outcome>();
    auto* context = new QObject;
    connectRecording(RCIM::shared(), QStringLiteral("demo-token-u1"), context, outcome);
    // The context goes away before the event loop has run, so no callback can have been delivered
    // yet. The attempt itself carries on and the client still ends up connected.
    delete context;
    QTRY_COMPARE(relay->connectedImUsers(), QStringList{QStringLiteral("u1")});
    QTRY_COMPARE(RCIM::shared()->connectionStatus(), int(kits::im::ConnectionStatus_Connected));
    QCoreApplication::processEvents();
    QVERIFY(outcome->calls.isEmpty());
}

void TestIM::newAttemptReplacesOldOne() {
    auto first = std::make_shared<Outcome>();
    auto second = std::make_shared<Outcome>();
    connectRecording(RCIM::shared(), QStringLiteral("demo-token-u1"), this, first);
    // Started before any event is processed, so the first attempt is still open. It is dropped
    // without success or error, and the relay ends up knowing u2 alone.
    connectRecording(RCIM::shared(), QStringLiteral("demo-token-u2"), this, second);
    QTRY_COMPARE(second->calls, QStringList{QStringLiteral("success:u2")});
    QTRY_COMPARE(relay->connectedImUsers(), QStringList{QStringLiteral("u2")});
    QVERIFY(first->calls.isEmpty());
}

void TestIM::statusesReachTheDelegate() {
    StatusRecorder recorder;
    RCIM::shared()->setConnectionStatusDelegate(&recorder);
    QSignalSpy spy(RCIM::shared(), &RCIM::connectionStatusChanged);
    // Repeats are passed on: telling them apart is the delegate's business.
    for (int status : {2, 5, 5, 6, 31004}) {
        RCIM::shared()->simulateConnectionStatus(status);
    }
    QCOMPARE(recorder.statuses, (QList<int>{2, 5, 5, 6, 31004}));
    QCOMPARE(spy.count(), 5);
    QCOMPARE(RCIM::shared()->connectionStatus(), 31004);

    // The relay can report a status over a live connection too.
    QVERIFY(connectAs(RCIM::shared(), QStringLiteral("u1")));
    // Connecting has added its own statuses to the recorder, so they are removed before the
    // relay's one is awaited.
    recorder.statuses.clear();
    relay->sendStatus(QStringLiteral("u1"), 8);
    QTRY_COMPARE(recorder.statuses, QList<int>{8});
}

void TestIM::destroyedDelegateIsNotCalled() {
    auto* recorder = new StatusRecorder;
    RCIM::shared()->setConnectionStatusDelegate(recorder);
    QCOMPARE(RCIM::shared()->connectionStatusDelegate(), recorder);
    delete recorder;
    // The client tracks its delegate's lifetime, so the getter gives null after the deletion
    // without the delegate having been unset.
    QCOMPARE(RCIM::shared()->connectionStatusDelegate(), nullptr);
    RCIM::shared()->simulateConnectionStatus(6);  // must not touch the dead delegate
    QCOMPARE(RCIM::shared()->connectionStatus(), 6);
}

void TestIM::secondDeviceKicksTheFirst() {
    StatusRecorder recorder;
    RCIM::shared()->setConnectionStatusDelegate(&recorder);
    QVERIFY(connectAs(RCIM::shared(), QStringLiteral("u1")));
    // A separate client object with the same app key and user stands for the second device, since
    // the shared one can hold just one connection.
    RCIM otherDevice;
    otherDevice.initWithAppKey(QStringLiteral("testappkey123"));
    QVERIFY(connectAs(&otherDevice, QStringLiteral("u1")));
    QTRY_COMPARE(RCIM::shared()->connectionStatus(),
                 int(kits::im::ConnectionStatus_KickedOfflineByOtherClient));
    QCOMPARE(recorder.statuses.last(), 6);
    // The kick is reported once. The relay then still lists u1, but this is the newer connection.
    QCOMPARE(recorder.statuses.count(6), 1);
    QCOMPARE(RCIM::shared()->connectedUserId(), QString());
    QCOMPARE(relay->connectedImUsers(), QStringList{QStringLiteral("u1")});
    QCOMPARE(otherDevice.connectedUserId(), QStringLiteral("u1"));
}

void TestIM::twoClientsExchangeTextMessages() {
    RCIM* alice = RCIM::shared();
    RCIM bob;
    bob.initWithAppKey(QStringLiteral("testappkey123"));
    MessageRecorder bobsDelegate;
    bob.setReceiveMessageDelegate(&bobsDelegate);
    QVERIFY(connectAs(alice, QStringLiteral("alice")));
    QVERIFY(connectAs(&bob, QStringLiteral("bob")));

    QSignalSpy sent(alice, &RCIM::messageSent);
    QSignalSpy bobReceived(&bob, &RCIM::messageReceived);
    const QString text = QStringLiteral("你好 <b>not bold</b>");
    // The id is returned at once, before the relay has answered. The messageSent signal comes
    // later and carries the same id, which is how a caller matches the two.
    const qint64 id = alice->sendTextMessage(QStringLiteral("bob"), text);
    QVERIFY(id > 0);
    QTRY_COMPARE(bobReceived.count(), 1);
    QTRY_COMPARE(sent.count(), 1);
    QCOMPARE(sent.at(0).at(0).toLongLong(), id);

    const auto message = bobReceived.at(0).at(0).value<RCMessage>();
    QCOMPARE(message.senderUserId, QStringLiteral("alice"));
    // On the receiving side the target is the other party of the conversation, so it equals the
    // sender; in the sender's own copy it is "bob".
    QCOMPARE(message.targetId, QStringLiteral("alice"));
    QCOMPARE(message.objectName, QStringLiteral("RC:TxtMsg"));
    QCOMPARE(message.contentAs<kits::im::RCTextMessage>()->content, text);
    QCOMPARE(message.messageDirection, int(kits::im::MessageDirection_Receive));
    QVERIFY(message.sentTime > 0);
    QCOMPARE(bobsDelegate.messages.size(), 1);
    QCOMPARE(bobsDelegate.lefts, QList<int>{0});
    QCOMPARE(bob.unreadCount(QStringLiteral("alice")), 1);
    QCOMPARE(bob.totalUnreadPrivateCount(), 1);
    QCOMPARE(alice->sentMessages().size(), 1);
    QCOMPARE(alice->sentMessages().at(0).targetId, QStringLiteral("bob"));

    // And back, with a type alice never registered: kept with its body unchanged.
    QSignalSpy aliceReceived(alice, &RCIM::messageReceived);
    // These bytes are compared exactly after the round trip, so the body has to be carried along
    // without being parsed and written anew.
    const QByteArray custom = R"({"KEY_TXTMSG_CONTENT":"13800138000"})";
    // Type 1 is the private conversation, the same number that the unread counts below use.
    QVERIFY(bob.sendMessage(1, QStringLiteral("alice"),
                            std::make_shared<kits::im::RCUnknownMessage>(
                                QStringLiteral("RBK:PhoneMsg"), custom),
                            QStringLiteral("push"))
                .messageId > 0);
    QTRY_COMPARE(aliceReceived.count(), 1);
    const auto reply = aliceReceived.at(0).at(0).value<RCMessage>();
    QCOMPARE(reply.objectName, QStringLiteral("RBK:PhoneMsg"));
    QVERIFY(reply.contentAs<kits::im::RCUnknownMessage>());
    QCOMPARE(reply.content->encode(), custom);
    QCOMPARE(relay->relayedMessages().last().pushContent, QStringLiteral("push"));
    QCOMPARE(relay->relayedMessages().size(), 2);

    // Over a set of conversation types only the private ones count; the others have none.
    bob.setUnreadCount(QStringLiteral("carol"), 4);
    // One unread message from alice and the 4 set for carol make 5. Naming type 1 twice does not
    // count them twice, and an empty set gives 0.
    QCOMPARE(bob.getUnreadCount({1, 2, 4, 3, 7, 6}), 5);
    QCOMPARE(bob.getUnreadCount({2, 3}), 0);
    QCOMPARE(bob.getUnreadCount({1, 1}), 5);
    QCOMPARE(bob.getUnreadCount({}), 0);
    // Set back to zero so that the total after clearing alice's messages can be checked against 0.
    bob.setUnreadCount(QStringLiteral("carol"), 0);

    bob.clearMessagesUnreadStatus(QStringLiteral("alice"));
    QCOMPARE(bob.totalUnreadPrivateCount(), 0);
}

void TestIM::offlineTargetGetsMessagesOnConnecting() {
    QVERIFY(connectAs(RCIM::shared(), QStringLiteral("alice")));
    QSignalSpy sent(RCIM::shared(), &RCIM::messageSent);
    RCIM::shared()->sendTextMessage(QStringLiteral("bob"), QStringLiteral("one"));
    RCIM::shared()->sendTextMessage(QStringLiteral("bob"), QStringLiteral("two"));
    QTRY_COMPARE(sent.count(), 2);
    // Both messages count as sent although bob is not connected: the relay accepts them and keeps
    // them for him.
    QCOMPARE(relay->queuedMessageCount(QStringLiteral("bob")), 2);

    RCIM bob;
    bob.initWithAppKey(QStringLiteral("testappkey123"));
    MessageRecorder recorder;
    // The delegate is set before connecting, because the queued messages come in as soon as the
    // connection stands.
    bob.setReceiveMessageDelegate(&recorder);
    QVERIFY(connectAs(&bob, QStringLiteral("bob")));
    QTRY_COMPARE(recorder.messages.size(), 2);
    QCOMPARE(recorder.messages.at(0).contentAs<kits::im::RCTextMessage>()->content,
             QStringLiteral("one"));
    // The second number counts the messages still waiting behind the current one, so two queued
    // messages give 1 and then 0.
    QCOMPARE(recorder.lefts, (QList<int>{1, 0}));
    QCOMPARE(bob.unreadCount(QStringLiteral("alice")), 2);
    QCOMPARE(relay->queuedMessageCount(QStringLiteral("bob")), 0);
}

void TestIM::sendingNeedsAConnection() {
    // An id of 0 means the message was not accepted: here for lack of a connection, and below for
    // an empty target. Neither attempt is added to the sent messages.
    QCOMPARE(RCIM::shared()->sendTextMessage(QStringLiteral("bob"), QStringLiteral("x")), 0);
    QVERIFY(connectAs(RCIM::shared(), QStringLiteral("alice")));
    QCOMPARE(RCIM::shared()->sendTextMessage(QString(), QStringLiteral("x")), 0);
    QVERIFY(RCIM::shared()->sentMessages().isEmpty());

    // A target id the relay cannot route is refused by it.
    QSignalSpy failed(RCIM::shared(), &RCIM::messageSendFailed);
    // This target passes the client's own check and gets an id; the refusal comes back from the
    // relay later, under that id.
    const qint64 id =
        RCIM::shared()->sendTextMessage(QStringLiteral("../bob"), QStringLiteral("x"));
    QVERIFY(id > 0);
    QTRY_COMPARE(failed.count(), 1);
    QCOMPARE(failed.at(0).at(0).toLongLong(), id);
    QCOMPARE(failed.at(0).at(1).toInt(), int(kits::im::Error_InvalidParameter));
}

void TestIM::disconnectSignsOut() {
    StatusRecorder recorder;
    RCIM::shared()->setConnectionStatusDelegate(&recorder);
    QVERIFY(connectAs(RCIM::shared(), QStringLiteral("u1")));
    recorder.statuses.clear();
    RCIM::shared()->disconnect(false);
    // The status is reported before disconnect() returns, so it is compared without waiting. The
    // relay learns of it over the network and is polled below.
    QCOMPARE(recorder.statuses, QList<int>{kits::im::ConnectionStatus_SignOut});
    QCOMPARE(RCIM::shared()->disconnectCount(), 1);
    QVERIFY(!RCIM::shared()->lastDisconnectKeptPush());
    QCOMPARE(RCIM::shared()->connectedUserId(), QString());
    QTRY_VERIFY(relay->connectedImUsers().isEmpty());

    // Disconnecting during an attempt drops its callbacks.
    auto outcome = std::make_shared<Outcome>();
    connectRecording(RCIM::shared(), QStringLiteral("demo-token-u1"), this, outcome);
    RCIM::shared()->disconnect(true);
    QVERIFY(RCIM::shared()->lastDisconnectKeptPush());
    // There is no event to wait for when nothing is supposed to happen, so the loop runs several
    // rounds to let a leftover callback come through.
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
    }
    QVERIFY(outcome->calls.isEmpty());
}

void TestIM::relayLossIsReported() {
    StatusRecorder recorder;
    RCIM::shared()->setConnectionStatusDelegate(&recorder);
    QVERIFY(connectAs(RCIM::shared(), QStringLiteral("u1")));
    // The relay closes the connection from its side, so the client reports a lost network and not
    // a sign-out, and it no longer has a connected user.
    relay->stop();
    QTRY_COMPARE(RCIM::shared()->connectionStatus(),
                 int(kits::im::ConnectionStatus_NetworkUnavailable));
    QCOMPARE(RCIM::shared()->connectedUserId(), QString());
}

// However the connection closes, the kit connects again on its own after the backoff, in virtual
// time, and a message sent meanwhile arrives.
void TestIM::closedConnectionComesBack_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QList<int>>("statuses");  // from the close on
    QTest::newRow("dropped by the relay") << "drop" << QList<int>{1, 10, 0};
    QTest::newRow("frame over the socket's limit") << "huge" << QList<int>{1, 10, 0};
    // The first try still finds the relay stopped, which adds a 10 and an 11 before the second try
    // connects.
    QTest::newRow("relay restarted") << "restart" << QList<int>{1, 10, 11, 10, 0};
}

void TestIM::closedConnectionComesBack() {
    QFETCH(QString, how);
    QFETCH(QList<int>, statuses);
    using kits::relay::Reconnect;
    StatusRecorder recorder;
    MessageRecorder messages;
    RCIM* alice = RCIM::shared();
    alice->setConnectionStatusDelegate(&recorder);
    alice->setReceiveMessageDelegate(&messages);
    QVERIFY(connectAs(alice, QStringLiteral("alice")));
    recorder.statuses.clear();
    // Builds the body of a text message as it travels inside a frame: a JSON object with the text
    // under "content".
    const auto text = [](const QString& t) {
        return QJsonDocument(QJsonObject{{QStringLiteral("content"), t}}).toJson();
    };
    // Remembered because the relay has to come back on the same port; the client goes on trying
    // the address it has.
    const quint16 port = relay->port();

    if (how == QLatin1String("drop")) {
        QCOMPARE(relay->dropConnections(sandbox::KitRelay::Channel::Im, QStringLiteral("alice")),
                 1);
    } else if (how == QLatin1String("huge")) {
        // A relay that forwards more than the socket takes (3 MB): the socket closes.
        relay->setMessageFilter([](sandbox::KitRelay::Channel, const QJsonObject&) {
            return QString(1000000, QChar(u'长'));
        });
        QVERIFY(relay->sendAs(QStringLiteral("bob"), QStringLiteral("alice"),
                              QStringLiteral("RC:TxtMsg"), text(QStringLiteral("x"))));
    } else {
        relay->stop();
    }
    QTRY_COMPARE(alice->connectionStatus(), int(kits::im::ConnectionStatus_NetworkUnavailable));
    // The filter is removed here, or it would replace the text of the message sent next as well.
    relay->setMessageFilter({});
    // Waits until the relay has noticed the loss too. Before that it could send the next message
    // into the closing connection instead of keeping it for alice.
    QTRY_VERIFY(!relay->isImUserConnected(QStringLiteral("alice")));
    QVERIFY(alice->isReconnectScheduled());
    // Nobody is connected now, so the message is kept until alice returns. In the restart case it
    // is handed over while the relay is stopped and has to outlast the restart.
    QVERIFY(relay->sendAs(QStringLiteral("bob"), QStringLiteral("alice"),
                          QStringLiteral("RC:TxtMsg"), text(QStringLiteral("later"))));

    platform::Clock::advance(Reconnect::kFirstDelayMs - 1);
    // One millisecond before the first delay has passed no try has begun, so the loss is still the
    // single status.
    QCOMPARE(recorder.statuses, QList<int>{1});
    if (how == QLatin1String("restart")) {
        // Completes the first delay. The try runs into the stopped relay and fails, and only then
        // is the relay started again.
        platform::Clock::advance(1);
        QTRY_COMPARE(alice->connectionStatus(), int(kits::im::ConnectionStatus_Unconnected));
        QVERIFY(relay->start(port));
        // The next try waits twice as long.
        platform::Clock::advance(2 * Reconnect::kFirstDelayMs - 1);
        QCOMPARE(alice->connectionStatus(), int(kits::im::ConnectionStatus_Unconnected));
    }
    // The last missing millisecond for both paths: of the first delay, or after a restart of the
    // doubled one.
    platform::Clock::advance(1);
    QTRY_COMPARE(alice->connectionStatus(), int(kits::im::ConnectionStatus_Connected));
    QCOMPARE(recorder.statuses, statuses);
    QCOMPARE(alice->connectedUserId(), QStringLiteral("alice"));
    QTRY_VERIFY(!messages.messages.isEmpty());
    // The last message is looked at because other messages may have come before it; what matters
    // is that the one sent during the gap arrived.
    QCOMPARE(messages.messages.last().contentAs<kits::im::RCTextMessage>()->content,
             QStringLiteral("later"));
    QVERIFY(!alice->isReconnectScheduled());
}

// A peer's text far over the frame limit is refused by the relay instead of closing the
// receiver's socket; the next message arrives over the same connection.
void TestIM::oversizedMessageLeavesTheChannelOpen() {
    StatusRecorder recorder;
    MessageRecorder messages;
    RCIM* alice = RCIM::shared();
    alice->setConnectionStatusDelegate(&recorder);
    alice->setReceiveMessageDelegate(&messages);
    QVERIFY(connectAs(alice, QStringLiteral("alice")));
    RCIM bob;
    bob.initWithAppKey(QStringLiteral("testappkey123"));
    QVERIFY(connectAs(&bob, QStringLiteral("bob")));
    recorder.statuses.clear();

    // This character takes three bytes in UTF-8, so a million of them make 3,000,000 bytes on the
    // wire although the string's length is 1,000,000.
    const QString huge(1000000, QChar(u'长'));
    QVERIFY(!relay->sendAs(QStringLiteral("bob"), QStringLiteral("alice"),
                           QStringLiteral("RC:TxtMsg"),
                           QJsonDocument(QJsonObject{{QStringLiteral("content"), huge}}).toJson()));
    // Sent through the kit, it is refused before it leaves.
    QSignalSpy failed(&bob, &RCIM::messageSendFailed);
    bob.sendTextMessage(QStringLiteral("alice"), huge);
    QTRY_COMPARE(failed.size(), 1);
    QCOMPARE(failed.at(0).at(1).toInt(), int(kits::im::Error_InvalidParameter));

    QVERIFY(bob.sendTextMessage(QStringLiteral("alice"), QStringLiteral("normal")) > 0);
    QTRY_COMPARE(messages.messages.size(), 1);
    QCOMPARE(messages.messages.at(0).contentAs<kits::im::RCTextMessage>()->content,
             QStringLiteral("normal"));
    // No status since the list was cleared means that alice's connection was never closed and
    // reopened on the way.
    QVERIFY(recorder.statuses.isEmpty());
    QCOMPARE(alice->connectionStatus(), int(kits::im::ConnectionStatus_Connected));
}

// No more tries after a sign-out, a kick by another device of the same user (which would
// otherwise kick that one back), or a token the relay refuses on a try.
void TestIM::reconnectingEnds_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("status");
    QTest::newRow("sign-out") << "signout" << int(kits::im::ConnectionStatus_SignOut);
    QTest::newRow("kicked") << "kicked"
                            << int(kits::im::ConnectionStatus_KickedOfflineByOtherClient);
    QTest::newRow("token refused on a try") << "refused" << 31004;
}

void TestIM::reconnectingEnds() {
    QFETCH(QString, how);
    QFETCH(int, status);
    RCIM* alice = RCIM::shared();
    QVERIFY(connectAs(alice, QStringLiteral("alice")));
    // Created for every row but connected only in the kicked one. It lives to the end of the test,
    // so its connection is still there for the last checks.
    RCIM otherDevice;
    otherDevice.initWithAppKey(QStringLiteral("testappkey123"));
    if (how == QLatin1String("signout")) {
        relay->dropConnections(sandbox::KitRelay::Channel::Im, QStringLiteral("alice"));
        // The sign-out has to find a scheduled try that it can cancel, so the loss must have been
        // noticed first.
        QTRY_VERIFY(alice->isReconnectScheduled());
        alice->disconnect(false);
    } else if (how == QLatin1String("kicked")) {
        QVERIFY(connectAs(&otherDevice, QStringLiteral("alice")));
    } else {
        // Set while alice is already connected, so it does not touch her present connection; it
        // makes the relay refuse the same token on the next try.
        relay->setAcceptDemoTokens(false);
        relay->dropConnections(sandbox::KitRelay::Channel::Im, QStringLiteral("alice"));
        QTRY_VERIFY(alice->isReconnectScheduled());
        // Lets the first try run. It reaches the relay and is refused, which ends the
        // reconnecting, unlike a relay that cannot be reached.
        platform::Clock::advance(kits::relay::Reconnect::kFirstDelayMs);
    }
    QTRY_COMPARE(alice->connectionStatus(), status);
    QVERIFY(!alice->isReconnectScheduled());
    // Five times the longest delay passes, so a try that was still pending would have come due and
    // changed the status.
    for (int i = 0; i < 5; ++i) {
        platform::Clock::advance(kits::relay::Reconnect::kMaxDelayMs);
        QCoreApplication::processEvents();
    }
    QCOMPARE(alice->connectionStatus(), status);
    QCOMPARE(alice->connectedUserId(), QString());
    // After the kick alice is still listed because the other device holds that connection; in the
    // other two cases nobody is left.
    QCOMPARE(relay->connectedImUsers(),
             how == QLatin1String("kicked") ? QStringList{QStringLiteral("alice")} : QStringList());
    if (how == QLatin1String("kicked")) {
        QCOMPARE(otherDevice.connectedUserId(), QStringLiteral("alice"));
    }
}

void TestIM::malformedFramesAreIgnored() {
    // A relay stand-in that answers with broken frames first, then a user id as a number.
    QWebSocketServer fake(QStringLiteral("fake"), QWebSocketServer::NonSecureMode);
    QVERIFY(fake.listen(QHostAddress::LocalHost));
    QPointer<QWebSocket> peer;
    connect(&fake, &QWebSocketServer::newConnection, this, [&] {
        peer = fake.nextPendingConnection();
        // The answers are sent when the client's first text frame arrives, so the handshake is
        // complete by then.
        connect(peer, &QWebSocket::textMessageReceived, this, [&](const QString&) {
            peer->sendTextMessage(QStringLiteral("not json"));
            peer->sendTextMessage(QStringLiteral("[1,2]"));
            peer->sendTextMessage(QStringLiteral(R"({"type":null})"));
            // Without a user id this does not complete the attempt; the later frame with the
            // number 1234 does, and the number is taken as the text "1234".
            peer->sendTextMessage(QStringLiteral(R"({"type":"connected"})"));
            peer->sendTextMessage(QStringLiteral(R"({"type":"message","objectName":"RC:TxtMsg"})"));
            peer->sendTextMessage(QStringLiteral(R"({"type":"status","status":"x"})"));
            peer->sendTextMessage(QStringLiteral(R"({"type":"connected","userId":1234})"));
            // The content "s" is not a JSON body, so the message is taken with an empty text, and
            // the string "3" is read as the number 3.
            peer->sendTextMessage(QStringLiteral(
                R"({"type":"message","senderUserId":"9","objectName":"RC:TxtMsg","content":"s","left":"3"})"));
        });
    });
    KitCloud::setRelayBase(QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(fake.serverPort())));
    MessageRecorder messages;
    RCIM::shared()->setReceiveMessageDelegate(&messages);
    auto outcome = std::make_shared<Outcome>();
    connectRecording(RCIM::shared(), QStringLiteral("demo-token-u1"), this, outcome);
    QTRY_COMPARE(outcome->calls, QStringList{QStringLiteral("success:1234")});
    // Of the two message frames one is taken: the earlier has no sender and came before the client
    // was connected.
    QTRY_COMPARE(messages.messages.size(), 1);
    QVERIFY(messages.messages.at(0).contentAs<kits::im::RCTextMessage>()->content.isEmpty());
    QCOMPARE(messages.lefts, QList<int>{3});
    QCOMPARE(RCIM::shared()->connectionStatus(), int(kits::im::ConnectionStatus_Connected));
}

// A message that arrives twice with the same sender and messageUId (a relay that delivers a
// resend whose first try had arrived) is taken once; messages without one are all taken.
void TestIM::sameMessageIsTakenOnce() {
    QWebSocketServer fake(QStringLiteral("fake"), QWebSocketServer::NonSecureMode);
    QVERIFY(fake.listen(QHostAddress::LocalHost));
    QPointer<QWebSocket> peer;
    connect(&fake, &QWebSocketServer::newConnection, this, [&] {
        peer = fake.nextPendingConnection();
        connect(peer, &QWebSocket::textMessageReceived, this, [&](const QString&) {
            peer->sendTextMessage(QStringLiteral(R"({"type":"connected","userId":"u1"})"));
            const auto message = [&](const QString& sender, const QString& uid,
                                     const QString& text) {
                QJsonObject frame{{"type", "message"},
                                  {"senderUserId", sender},
                                  {"objectName", "RC:TxtMsg"},
                                  {"content", QStringLiteral(R"({"content":"%1"})").arg(text)}};
                // The key is left out altogether for an empty id, so these frames have no id at
                // all and not an empty one.
                if (!uid.isEmpty()) {
                    frame.insert(QStringLiteral("messageUId"), uid);
                }
                peer->sendTextMessage(QString::fromUtf8(QJsonDocument(frame).toJson()));
            };
            message("bob", "m-1", "a");
            message("bob", "m-1", "a again");
            message("carol", "m-1", "b");  // another sender's id may be the same
            message("bob", "", "c");
            message("bob", "", "c");
            message("bob", "m-2", "d");
        });
    });
    KitCloud::setRelayBase(QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(fake.serverPort())));
    MessageRecorder messages;
    RCIM::shared()->setReceiveMessageDelegate(&messages);
    auto outcome = std::make_shared<Outcome>();
    connectRecording(RCIM::shared(), QStringLiteral("demo-token-u1"), this, outcome);
    // Six messages are sent and five are taken. The second one repeats both sender and id of the
    // first and is dropped, while the two equal ones without an id both stay.
    QTRY_COMPARE(messages.messages.size(), 5);
    QStringList texts;
    for (const RCMessage& message : messages.messages) {
        texts << message.contentAs<kits::im::RCTextMessage>()->content;
    }
    QCOMPARE(texts, (QStringList{"a", "b", "c", "c", "d"}));
    QCOMPARE(messages.messages.at(0).messageUId, QStringLiteral("m-1"));
    const auto stored = RCIM::shared()->getLatestMessages(1, QStringLiteral("bob"), 10);
    // From bob these are a, c, c and d, the oldest first. Carol's message belongs to a
    // conversation of its own.
    QCOMPARE(stored.size(), 4);
    QCOMPARE(stored.at(0).messageUId, QStringLiteral("m-1"));
    RCIM::shared()->clearMessages(1, QStringLiteral("bob"));
    RCIM::shared()->clearMessages(1, QStringLiteral("carol"));
}

void TestIM::relayAddressRules_data() {
    QTest::addColumn<QString>("apiBase");
    QTest::addColumn<QString>("explicitRelay");
    QTest::addColumn<QString>("expected");
    // The relay is expected one port above the API, so 8765 becomes 8766. http turns into ws and
    // https into wss, and the service name becomes the path.
    QTest::newRow("sandbox http") << "http://127.0.0.1:8765/"
                                  << ""
                                  << "ws://127.0.0.1:8766/im";
    QTest::newRow("sandbox https") << "https://127.0.0.1:8765/"
                                   << ""
                                   << "wss://127.0.0.1:8766/im";
    // With no port in the address the default for https applies, so 443 + 1 gives 444.
    QTest::newRow("production default port") << "https://api.loanbroker.example/"
                                             << ""
                                             << "wss://api.loanbroker.example:444/im";
    QTest::newRow("plain http elsewhere is not used") << "http://api.loanbroker.example:80/"
                                                      << ""
                                                      << "";
    // Host and port of an explicit address are kept, while its own path and query give way to the
    // service name.
    QTest::newRow("explicit wins") << "http://127.0.0.1:8765/"
                                   << "ws://localhost:9000/x?y"
                                   << "ws://localhost:9000/im";
    // Plain ws is accepted for the local machine but not for another host. The refused address is
    // ignored, and the result is derived from the API base as if none had been given.
    QTest::newRow("explicit plain ws elsewhere is refused") << "http://127.0.0.1:8765/"
                                                            << "ws://example.com:9000/"
                                                            << "ws://127.0.0.1:8766/im";
    QTest::newRow("no api base") << ""
                                 << ""
                                 << "";
}

void TestIM::relayAddressRules() {
    QFETCH(QString, apiBase);
    QFETCH(QString, explicitRelay);
    QFETCH(QString, expected);
    // init() has set an explicit relay address, which would win over the derived one, so it is
    // forgotten first.
    KitCloud::reset();
    KitCloud::setApiBase(QUrl(apiBase));
    if (!explicitRelay.isEmpty()) {
        KitCloud::setRelayBase(QUrl(explicitRelay));
    }
    QCOMPARE(KitCloud::endpoint(QStringLiteral("im")).toString(), expected);
}

void TestIM::launchSettingsAreRecorded() {
    RCIM* im = RCIM::shared();
    // One type is named twice on purpose of the check below: it is listed once, at the place of
    // its first registration.
    for (const char* type : {"RBK:ProductMessage", "RBK:PhoneMsg", "RBK:PhoneAgree",
                             "RBK:PhoneReject", "RBK:PhoneMsg"}) {
        const QString name = QString::fromLatin1(type);
        im->registerMessageType(
            {name, 3,
             [name] { return std::make_shared<kits::im::RCUnknownMessage>(name, QByteArray()); }});
    }
    QCOMPARE(im->registeredMessageTypes(), (QStringList{"RBK:ProductMessage", "RBK:PhoneMsg",
                                                        "RBK:PhoneAgree", "RBK:PhoneReject"}));
    im->globalConversationPortraitSize = QSize(56, 56);
    im->enableReadReceipt = true;
    im->setDeviceToken(QStringLiteral("abcdef"));
    im->setCurrentUserInfo({QStringLiteral("7"), QStringLiteral("张三"), QStringLiteral("add")});
    QCOMPARE(im->currentUserInfo().portraitUri, QStringLiteral("add"));
    im->setUnreadCount(QStringLiteral("a"), 2);
    im->setUnreadCount(QStringLiteral("b"), 3);
    QCOMPARE(im->totalUnreadPrivateCount(), 5);

    // The reset works on the same object and does not replace it, so the pointer taken at the
    // start stays valid and can be asked for the restored defaults.
    RCIM::resetShared();
    QCOMPARE(im->globalConversationPortraitSize, QSize(46, 46));
    QVERIFY(!im->enableReadReceipt);
    QVERIFY(im->registeredMessageTypes().isEmpty());
    QCOMPARE(im->totalUnreadPrivateCount(), 0);
    QCOMPARE(im->deviceToken(), QString());
    QCOMPARE(im->appKey(), QString());
}

BROKER_TEST_MAIN(TestIM)
#include "tst_im.moc"
