// The IM kit's message store and send reports: history in pages, unread counts, the received
// status the application owns, per-user files, and what a send reports.
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWebSocket>
#include <QWebSocketServer>

#include "kits/KitCloud.h"
#include "kits/im/RCIM.h"
#include "kits/im/RCMessageStore.h"
#include "kits/im/RCTextMessage.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "sandbox/lib/KitRelay.h"
#include "support/SqliteFile.h"
#include "support/TestEnvironment.h"

using kits::im::RCIM;
using kits::im::RCMessage;
using kits::im::RCMessageStore;
using kits::im::RCTextMessage;

namespace {
RCMessage textMessage(const QString& target, int direction, const QString& text) {
    RCMessage m;
    m.targetId = target;
    m.senderUserId = direction == kits::im::MessageDirection_Send ? QStringLiteral("me") : target;
    m.objectName = RCTextMessage::getObjectName();
    m.messageDirection = direction;
    m.content = std::make_shared<RCTextMessage>(text);
    return m;
}

bool connectAs(RCIM* im, const QString& userId) {
    bool done = false;
    bool ok = false;
    im->connectWithToken(
        QStringLiteral("demo-token-") + userId, nullptr, [&](const QString&) { ok = done = true; },
        [&](int) { done = true; }, [&] { done = true; });
    return QTest::qWaitFor([&] { return done; }, 5000) && ok;
}

class ChatReceiver : public QObject, public kits::im::RCIMReceiveMessageDelegate {
public:
    QStringList texts;
    void onRCIMReceiveMessage(const RCMessage& message, int) override {
        texts << message.contentAs<RCTextMessage>()->content;
    }
};
}  // namespace

class TestIMStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fileNames_data() {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<bool>("opens");
        QTest::newRow("digits") << "1001" << true;
        QTest::newRow("letters, dash, underscore") << "a_b-C9" << true;
        QTest::newRow("path") << "../x" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blank") << "a b" << false;
        QTest::newRow("too long") << QString(65, 'a') << false;
    }
    void fileNames() {
        QFETCH(QString, userId);
        QFETCH(bool, opens);
        const QString folder = testsupport::tempRoot() + QStringLiteral("/stores");
        auto store = RCMessageStore::open(folder, userId);
        QCOMPARE(store != nullptr, opens);
        if (store) {
            QCOMPARE(QFileInfo(store->path()).dir().absolutePath(), QDir(folder).absolutePath());
            QCOMPARE(QFile(store->path()).permissions() &
                         (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                          QFileDevice::WriteGroup | QFileDevice::WriteOther),
                     QFileDevice::Permissions());
        }
    }

    void historyPagesAndUnread() {
        const QString folder = testsupport::tempRoot() + QStringLiteral("/history");
        QDir(folder).removeRecursively();
        auto store = RCMessageStore::open(folder, QStringLiteral("me"));
        QVERIFY(store);
        QList<qint64> ids;
        for (int i = 0; i < 25; ++i) {
            const RCMessage m = textMessage(
                QStringLiteral("bob"),
                i % 2 ? kits::im::MessageDirection_Receive : kits::im::MessageDirection_Send,
                QString::number(i));
            ids << store->insert(m, m.content->encode(), i % 2 == 1);
        }
        const RCMessage other =
            textMessage(QStringLiteral("carol"), kits::im::MessageDirection_Receive, "c");
        store->insert(other, other.content->encode(), true);

        const auto latest = store->history(1, QStringLiteral("bob"), 0, 10);
        QCOMPARE(latest.size(), 10);
        QCOMPARE(latest.first().message.messageId, ids.at(15));  // oldest first
        QCOMPARE(latest.last().message.messageId, ids.at(24));
        const auto older = store->history(1, QStringLiteral("bob"), ids.at(15), 10);
        QCOMPARE(older.last().message.messageId, ids.at(14));
        QCOMPARE(store->history(1, QStringLiteral("bob"), ids.at(0), 10).size(), 0);
        QCOMPARE(store->history(1, QStringLiteral("nobody' OR '1'='1"), 0, 10).size(), 0);

        QCOMPARE(store->unreadCount(1, QStringLiteral("bob")), 12);
        QCOMPARE(store->unreadCount(QList<int>{1, 3}), 13);
        QCOMPARE(store->unreadCount(QList<int>{3}), 0);
        // The received status is the application's: reading clears only the unread mark.
        QVERIFY(store->setReceivedStatus(ids.at(1), kits::im::ReceivedStatus_READ));
        QVERIFY(store->clearUnread(1, QStringLiteral("bob")));
        QCOMPARE(store->unreadCount(1, QStringLiteral("bob")), 0);
        QCOMPARE(store->message(ids.at(1))->message.receivedStatus, 1);
        QCOMPARE(store->message(ids.at(3))->message.receivedStatus, 0);

        const auto list = store->conversations({1});
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0).targetId, QStringLiteral("carol"));  // newest first
        QCOMPARE(list.at(0).unread, 1);
        QCOMPARE(list.at(1).last.message.messageId, ids.at(24));

        QVERIFY(store->deleteConversation(1, QStringLiteral("bob")));
        QCOMPARE(store->history(1, QStringLiteral("bob"), 0, 10).size(), 0);
        QCOMPARE(store->conversations({1}).size(), 1);
    }

    // Through the client: received messages are stored and counted, the chat screen's
    // receiver is told too, sign-out closes the store and the next sign-in finds the history.
    void clientStoresAndReopens() {
        sandbox::KitRelay relay;
        QVERIFY(relay.start());
        kits::KitCloud::reset();
        kits::KitCloud::setRelayBase(relay.baseUrl());
        RCIM alice;
        RCIM bob;
        alice.initWithAppKey(QStringLiteral("k"));
        bob.initWithAppKey(QStringLiteral("k"));
        ChatReceiver chat;
        bob.setChatReceiveMessageDelegate(&chat);
        QVERIFY(connectAs(&alice, QStringLiteral("alice")));
        QVERIFY(connectAs(&bob, QStringLiteral("bob")));
        bob.clearMessages(1, QStringLiteral("alice"));
        alice.sendTextMessage(QStringLiteral("bob"), QStringLiteral("one"));
        alice.sendTextMessage(QStringLiteral("bob"), QStringLiteral("two"));
        QTRY_COMPARE(chat.texts, (QStringList{"one", "two"}));
        QCOMPARE(bob.unreadCount(QStringLiteral("alice")), 2);
        QVERIFY(bob.store());

        bob.disconnect(false);
        QVERIFY(!bob.store());
        QCOMPARE(bob.totalUnreadPrivateCount(), 0);
        QVERIFY(bob.getLatestMessages(1, QStringLiteral("alice"), 10).isEmpty());

        QVERIFY(connectAs(&bob, QStringLiteral("bob")));
        QCOMPARE(bob.unreadCount(QStringLiteral("alice")), 2);
        const QList<RCMessage> history = bob.getLatestMessages(1, QStringLiteral("alice"), 10);
        QCOMPARE(history.size(), 2);
        QCOMPARE(history.at(1).contentAs<RCTextMessage>()->content, QStringLiteral("two"));
        QCOMPARE(history.at(1).messageDirection, int(kits::im::MessageDirection_Receive));
        // Alice's copies are stored as sent.
        const QList<RCMessage> sent = alice.getLatestMessages(1, QStringLiteral("bob"), 10);
        QCOMPARE(sent.size() >= 2, true);
        QCOMPARE(sent.last().sentStatus, int(kits::im::SentStatus_SENT));
        bob.clearMessages(1, QStringLiteral("alice"));
        alice.clearMessages(1, QStringLiteral("bob"));
        kits::KitCloud::reset();
    }

    // Exactly one block of a send runs: success, or the error for a refused or unanswered send.
    void sendReports() {
        sandbox::KitRelay relay;
        QVERIFY(relay.start());
        kits::KitCloud::reset();
        kits::KitCloud::setRelayBase(relay.baseUrl());
        RCIM alice;
        alice.initWithAppKey(QStringLiteral("k"));
        QStringList outcomes;
        auto send = [&](const QString& target) {
            alice.sendMessage(
                1, target, std::make_shared<RCTextMessage>(QStringLiteral("x")), QString(), this,
                [&](const RCMessage& m) { outcomes << QStringLiteral("ok:%1").arg(m.sentStatus); },
                [&](int code, const RCMessage& m) {
                    outcomes << QStringLiteral("error:%1:%2").arg(code).arg(m.sentStatus);
                });
        };
        send(QStringLiteral("bob"));  // not connected yet
        QTRY_COMPARE(outcomes, QStringList{"error:32001:20"});
        QVERIFY(connectAs(&alice, QStringLiteral("alice")));
        outcomes.clear();
        send(QStringLiteral("bob"));
        QTRY_COMPARE(outcomes, QStringList{"ok:30"});
        outcomes.clear();
        send(QStringLiteral("../bob"));  // the relay refuses the target
        QTRY_COMPARE(outcomes, QStringList{"error:33003:20"});
        outcomes.clear();
        // The relay gone: the send tries to connect at once and waits, sending, until its
        // time-out; it never reached a connection, so it was not connected.
        relay.stop();
        QTRY_VERIFY(alice.connectedUserId().isEmpty());
        QSignalSpy statuses(&alice, &RCIM::connectionStatusChanged);
        send(QStringLiteral("bob"));
        QTRY_VERIFY(!statuses.isEmpty());
        QCOMPARE(statuses.at(0).at(0).toInt(), int(kits::im::ConnectionStatus_Connecting));
        QTRY_COMPARE(alice.connectionStatus(), int(kits::im::ConnectionStatus_Unconnected));
        QCOMPARE(alice.getLatestMessages(1, QStringLiteral("bob"), 1).at(0).sentStatus,
                 int(kits::im::SentStatus_SENDING));
        platform::Clock::advance(RCIM::kSendTimeoutMs - 1);
        QVERIFY(outcomes.isEmpty());
        platform::Clock::advance(1);
        QTRY_COMPARE(outcomes, QStringList{"error:32001:20"});
        outcomes.clear();
        // A sign-out fails a waiting send at once.
        send(QStringLiteral("bob"));
        alice.disconnect(false);
        QTRY_COMPARE(outcomes, QStringList{"error:32001:20"});
        QVERIFY(alice.openStore(QStringLiteral("alice")));
        alice.clearMessages(1, QStringLiteral("bob"));
        alice.clearMessages(1, QStringLiteral("../bob"));
        kits::KitCloud::reset();
    }

    // A file of the first layout (no messageUId column) is brought up to date when it opens:
    // its messages stay, and messages stored from then on keep their own id.
    void olderFileIsMigrated() {
        const QString folder = platform::Paths::documentsDir();
        const QString path = folder + QLatin1Char('/') + RCMessageStore::fileNameFor("olduser");
        QFile::remove(path);
        {
            QVERIFY(QDir().mkpath(folder));
            testsupport::RawDb db(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            QVERIFY(db.exec(
                "CREATE TABLE messages (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                "conversationType INTEGER NOT NULL, targetId TEXT NOT NULL, senderUserId TEXT, "
                "objectName TEXT NOT NULL, direction INTEGER NOT NULL, sentStatus INTEGER NOT "
                "NULL, receivedStatus INTEGER NOT NULL, sentTime INTEGER NOT NULL, body BLOB, "
                "unread INTEGER NOT NULL DEFAULT 0);"
                "INSERT INTO messages (conversationType, targetId, senderUserId, objectName, "
                "direction, sentStatus, receivedStatus, sentTime, body) VALUES (1, 'peer', "
                "'olduser', 'RC:TxtMsg', 1, 20, 1, 5, '{\"content\":\"旧\"}');"));
        }
        for (int round = 0; round < 2; ++round) {  // the second opening finds it migrated
            auto store = RCMessageStore::open(folder, QStringLiteral("olduser"));
            QVERIFY(store);
            const auto rows = store->history(1, QStringLiteral("peer"), 0, 10);
            QCOMPARE(rows.size(), 1 + round);
            QCOMPARE(rows.at(0).message.sentStatus, int(kits::im::SentStatus_FAILED));
            if (round == 0) {
                QCOMPARE(rows.at(0).message.messageUId, QString());
                RCMessage m = textMessage(QStringLiteral("peer"), kits::im::MessageDirection_Send,
                                          QStringLiteral("新"));
                m.messageUId = QStringLiteral("uid-1");
                QVERIFY(store->insert(m, m.content->encode(), false) > 0);
                QVERIFY(store->setMessageUId(rows.at(0).message.messageId, "uid-0"));
            } else {
                QCOMPARE(rows.at(0).message.messageUId, QStringLiteral("uid-0"));
                QCOMPARE(rows.at(1).message.messageUId, QStringLiteral("uid-1"));
            }
        }
        QFile::remove(path);
    }

    // A message still sending when the application quits shows as failed at the next start (so
    // it can be sent again); a send still waiting for the relay in this run stays sending when
    // the store is opened again, and other messages keep their status.
    void unfinishedSendsFailAtNextStart() {
        // A relay that signs in and never answers a send.
        QWebSocketServer silent(QStringLiteral("silent"), QWebSocketServer::NonSecureMode);
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        QList<QPointer<QWebSocket>> peers;
        connect(&silent, &QWebSocketServer::newConnection, this, [&] {
            QWebSocket* peer = silent.nextPendingConnection();
            peers << peer;
            connect(peer, &QWebSocket::textMessageReceived, peer, [peer](const QString& text) {
                if (text.contains(QLatin1String("\"connect\""))) {
                    peer->sendTextMessage(
                        QStringLiteral(R"({"type":"connected","userId":"quitter"})"));
                }
            });
        });
        kits::KitCloud::reset();
        kits::KitCloud::setRelayBase(
            QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(silent.serverPort())));
        const QString peer = QStringLiteral("peer");
        qint64 quitId = 0;
        {
            RCIM app;
            app.initWithAppKey(QStringLiteral("k"));
            QVERIFY(connectAs(&app, QStringLiteral("quitter")));
            app.clearMessages(1, peer);
            app.insertMessage(1, peer, peer, kits::im::MessageDirection_Receive,
                              kits::im::SentStatus_RECEIVED,
                              std::make_shared<RCTextMessage>(QStringLiteral("收到")));
            app.insertMessage(1, peer, QStringLiteral("quitter"), kits::im::MessageDirection_Send,
                              kits::im::SentStatus_SENT,
                              std::make_shared<RCTextMessage>(QStringLiteral("已发")));
            quitId = app.sendTextMessage(peer, QStringLiteral("发送中"));
            QVERIFY(quitId > 0);
            QCOMPARE(app.getLatestMessages(1, peer, 10).last().sentStatus,
                     int(kits::im::SentStatus_SENDING));
            // The application quits with the send unanswered.
        }
        RCIM next;
        next.initWithAppKey(QStringLiteral("k"));
        QVERIFY(next.openStore(QStringLiteral("quitter")));
        QList<RCMessage> history = next.getLatestMessages(1, peer, 10);
        QCOMPARE(history.size(), 3);
        QCOMPARE(history.at(0).sentStatus, int(kits::im::SentStatus_RECEIVED));
        QCOMPARE(history.at(1).sentStatus, int(kits::im::SentStatus_SENT));
        QCOMPARE(history.at(2).messageId, quitId);
        QCOMPARE(history.at(2).sentStatus, int(kits::im::SentStatus_FAILED));

        // In this run: the store opened again leaves a send that still waits alone.
        QVERIFY(connectAs(&next, QStringLiteral("quitter")));
        const qint64 waiting = next.sendTextMessage(peer, QStringLiteral("还在等"));
        QVERIFY(next.openStore(QStringLiteral("quitter")));
        history = next.getLatestMessages(1, peer, 10);
        QCOMPARE(history.last().messageId, waiting);
        QCOMPARE(history.last().sentStatus, int(kits::im::SentStatus_SENDING));
        // Its time-out then marks it failed.
        platform::Clock::advance(RCIM::kSendTimeoutMs);
        QCOMPARE(next.getLatestMessages(1, peer, 10).last().sentStatus,
                 int(kits::im::SentStatus_FAILED));
        next.clearMessages(1, peer);
        kits::KitCloud::reset();
    }
};

BROKER_TEST_MAIN(TestIMStore)
#include "tst_imstore.moc"
