// The application killed while it writes: a child copy of this test signs in and out, saves
// settings, writes the local database and the IM message store in a loop (directly, and through the
// IM kit: bursts from the relay and its own sends) and is killed at a random step; a second child
// then starts on the same files. Every file opens, nothing half-written is read, a sign-in is
// there whole or not at all, and every message the kit reported as sent is stored as sent.
#include <sqlite3.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "account/SignInSession.h"
#include "core/RCDataBaseManager.h"
#include "core/Session.h"
#include "core/SessionDefaults.h"
#include "kits/KitCloud.h"
#include "kits/im/RCIM.h"
#include "kits/im/RCMessage.h"
#include "kits/im/RCMessageStore.h"
#include "kits/im/RCTextMessage.h"
#include "kits/im/RCUserInfo.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "sandbox/lib/KitRelay.h"
#include "support/TestEnvironment.h"

using core::SessionDefaults;

namespace {

const char* const kRole = "BROKER_KILL_ROLE";
// The file where the parent lists the ids the killed writers reported as sent.
const char* const kSentIds = "BROKER_KILL_SENT_IDS";
const QString kKitUser = QStringLiteral("UKIT");
constexpr int kRounds = 8;
constexpr int kStepTimeoutMs = 30000;

QString stepUser(int i) {
    return QStringLiteral("U%1").arg(i);
}

// The sign-in reply of step i: its id and token carry the same number, so a mix of two steps
// shows.
QJsonObject signInData(int i) {
    QJsonObject user{{"userid", stepUser(i)},
                     {"nickname", QStringLiteral("顾问%1").arg(i)},
                     {"mobile", "13800138000"},
                     {"avatar", ""},
                     {"about", QString(2000, QChar(u'文'))}};
    return QJsonObject{{"appuserid", stepUser(i)},
                       {"appusertoken", QStringLiteral("T%1").arg(i)},
                       {"userinfo", user}};
}

// sqlite's own check of a whole file, opened as the next start opens it (a journal left by the
// killed writer is rolled back first).
QString integrity(const QString& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        return QStringLiteral("cannot open");
    }
    sqlite3_stmt* statement = nullptr;
    QString result = QStringLiteral("no answer");
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        result =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}

}  // namespace

class TestKillWrites : public QObject {
    Q_OBJECT

    // The child's writes, step after step, until it is killed.
    void write() {
        QTextStream out(stdout);
        std::unique_ptr<kits::im::RCMessageStore> store;
        // The IM kit over a relay of its own, signed in as kKitUser: what a sent message shows
        // is told to the parent as soon as the kit reports it.
        sandbox::KitRelay relay;
        QVERIFY(relay.start());
        kits::KitCloud::setRelayBase(relay.baseUrl());
        kits::im::RCIM* im = kits::im::RCIM::shared();
        im->initWithAppKey(QStringLiteral("killtest"));
        bool connected = false;
        im->connectWithToken(
            QStringLiteral("demo-token-") + kKitUser, this,
            [&](const QString&) { connected = true; }, [](int) {}, [] {});
        QTRY_VERIFY_WITH_TIMEOUT(connected, kStepTimeoutMs);
        int sent = 0;
        connect(im, &kits::im::RCIM::messageSent, this, [&](qint64 id) {
            ++sent;
            out << "sent " << id << Qt::endl;
        });
        for (int i = 1;; ++i) {
            // A sign-in as the sign-in screens store it, and now and then a sign-out.
            bool stored = false;
            if (i % 5 == 0) {
                SessionDefaults::setLogin(false);
                SessionDefaults::clearUserInfo();
                stored = true;
            } else {
                QVERIFY(account::saveSignInSession(signInData(i)));
                QTRY_VERIFY_WITH_TIMEOUT(SessionDefaults::storedSignIn().state !=
                                             SessionDefaults::StoredState::SignedOut,
                                         kStepTimeoutMs);
                stored = true;
            }
            QVERIFY(stored);
            // Settings.
            platform::UserDefaults::standard().setObject(
                QJsonObject{{"step", i}, {"filler", QString(4000, QChar(u'设'))}}.toVariantMap(),
                QStringLiteral("killtest"));
            // The signed-in user's database.
            for (int k = 0; k < 20; ++k) {
                core::RCDataBaseManager::shareInstance().insertUserToDB(
                    kits::im::RCUserInfo(QStringLiteral("P%1-%2").arg(i).arg(k),
                                         QStringLiteral("联系人%1").arg(k), QStringLiteral("add")));
            }
            // The IM message store, as received messages arrive.
            if (!store) {
                store = kits::im::RCMessageStore::open(platform::Paths::documentsDir(),
                                                       QStringLiteral("UIM"));
                QVERIFY(store);
            }
            for (int k = 0; k < 20; ++k) {
                kits::im::RCMessage message;
                message.targetId = QStringLiteral("P%1").arg(k);
                message.senderUserId = message.targetId;
                message.objectName = QStringLiteral("RC:TxtMsg");
                message.messageDirection = kits::im::MessageDirection_Receive;
                message.sentTime = i * 1000 + k;
                QVERIFY(store->insert(message,
                                      QStringLiteral("{\"content\":\"第%1条\"}").arg(k).toUtf8(),
                                      true) > 0);
            }
            // Through the kit: a burst from the relay, then sends the relay answers.
            for (int k = 0; k < 20; ++k) {
                relay.sendAs(QStringLiteral("P%1").arg(k % 3), kKitUser,
                             QStringLiteral("RC:TxtMsg"),
                             QStringLiteral("{\"content\":\"第%1条\"}").arg(k).toUtf8());
            }
            const int before = sent;
            for (int k = 0; k < 5; ++k) {
                QVERIFY(im->sendTextMessage(QStringLiteral("P%1").arg(k % 3),
                                            QStringLiteral("回复%1-%2").arg(i).arg(k)) > 0);
            }
            QTRY_VERIFY_WITH_TIMEOUT(sent == before + 5, kStepTimeoutMs);
            out << "step " << i << Qt::endl;
        }
    }

    // The next start on the same files: what must hold.
    void verify() {
        QTextStream out(stdout);
        // The settings file is whole JSON or absent, and it reads.
        const QString defaults = platform::UserDefaults::standard().filePath();
        if (QFile::exists(defaults)) {
            QFile file(defaults);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QJsonParseError error{};
            QJsonDocument::fromJson(file.readAll(), &error);
            QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(defaults));
        }
        // A sign-in is whole (id and token of one step, the user that goes with them) or absent.
        const SessionDefaults::StoredSignIn signIn = SessionDefaults::storedSignIn();
        if (signIn.state == SessionDefaults::StoredState::SignedIn) {
            const QString id = signIn.headers.value("appuserid").toString();
            const QString token = signIn.headers.value("appusertoken").toString();
            QVERIFY2(id.startsWith(u'U') && token == QStringLiteral("T") + id.mid(1),
                     qPrintable(id + QLatin1Char(' ') + token));
            QCOMPARE(SessionDefaults::userInfo().value("userid").toString(), id);
            out << "signed in " << id << Qt::endl;
        } else {
            QVERIFY(signIn.state != SessionDefaults::StoredState::Unavailable);
            out << "signed out" << Qt::endl;
        }
        // Every database file (the user's and the IM message store) passes sqlite's check, and
        // the message store opens.
        QDirIterator files(platform::Paths::documentsDir(),
                           {QStringLiteral("QXFNDB*"), QStringLiteral("RCIM_*.sqlite")},
                           QDir::Files);
        while (files.hasNext()) {
            const QString path = files.next();
            if (path.endsWith(QLatin1String("-journal")) || path.endsWith(QLatin1String("-wal")) ||
                path.endsWith(QLatin1String("-shm"))) {
                continue;
            }
            QCOMPARE(integrity(path), QStringLiteral("ok"));
        }
        if (QFile::exists(
                QDir(platform::Paths::documentsDir())
                    .filePath(kits::im::RCMessageStore::fileNameFor(QStringLiteral("UIM"))))) {
            QVERIFY(kits::im::RCMessageStore::open(platform::Paths::documentsDir(),
                                                   QStringLiteral("UIM")));
        }
        // The kit's store: every message reported as sent is there as sent; none is left
        // sending once the store is open.
        QFile sentIds(qEnvironmentVariable(kSentIds));
        QVERIFY(sentIds.open(QIODevice::ReadOnly));
        const QList<QByteArray> ids = sentIds.readAll().split('\n');
        kits::im::RCIM* im = kits::im::RCIM::shared();
        if (QFile::exists(QDir(platform::Paths::documentsDir())
                              .filePath(kits::im::RCMessageStore::fileNameFor(kKitUser)))) {
            QVERIFY(im->openStore(kKitUser));
            int found = 0;
            for (const QByteArray& id : ids) {
                if (id.isEmpty()) {
                    continue;
                }
                const auto row = im->store()->message(id.toLongLong());
                QVERIFY2(row && row->message.sentStatus == kits::im::SentStatus_SENT,
                         id.constData());
                ++found;
            }
            for (const QString& peer :
                 {QStringLiteral("P0"), QStringLiteral("P1"), QStringLiteral("P2")}) {
                for (const auto& m : im->getLatestMessages(1, peer, 200)) {
                    QVERIFY(m.sentStatus != kits::im::SentStatus_SENDING);
                }
            }
            out << "sent messages found " << found << Qt::endl;
        } else {
            QVERIFY(ids.join().isEmpty());
        }
    }

private Q_SLOTS:
    // Run only as a child: the role says which half.
    void child() {
        const QByteArray role = qgetenv(kRole);
        if (role.isEmpty()) {
            QSKIP("only run as a child of killsDuringWrites");
        }
        if (role == "write") {
            write();
        } else {
            verify();
        }
    }

    void killsDuringWrites() {
        if (!qEnvironmentVariableIsEmpty(kRole)) {
            QSKIP("the child runs one role only");
        }
        QTemporaryDir root;
        QVERIFY(root.isValid());
        for (const char* sub : {"config", "data", "cache"}) {
            QDir(root.path()).mkpath(QString::fromLatin1(sub));
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("BROKER_TEST_ROOT"), root.path());
        auto start = [&](QProcess& process, const char* role) {
            QProcessEnvironment roleEnv = env;
            roleEnv.insert(QLatin1String(kRole), QLatin1String(role));
            process.setProcessEnvironment(roleEnv);
            process.setProgram(QCoreApplication::applicationFilePath());
            process.setArguments({QStringLiteral("child")});
            process.start();
            QVERIFY(process.waitForStarted());
        };
        QRandomGenerator rng(20261214);
        int signedIn = 0;
        // Every id a writer reported as sent, over all rounds (the store lives on).
        QByteArray sentIds;
        const QString sentIdsPath = QDir(root.path()).filePath(QStringLiteral("sent-ids"));
        env.insert(QLatin1String(kSentIds), sentIdsPath);
        const auto collect = [&](const QByteArray& line) {
            if (line.startsWith("sent ")) {
                sentIds += line.mid(5).trimmed() + '\n';
            }
        };
        for (int round = 0; round < kRounds; ++round) {
            // Killed somewhere after a random number of whole steps, in the middle of the next.
            const int after = 1 + rng.bounded(6);
            QProcess writer;
            start(writer, "write");
            int steps = 0;
            while (steps < after) {
                QVERIFY2(writer.waitForReadyRead(kStepTimeoutMs),
                         qPrintable(writer.readAllStandardError()));
                while (writer.canReadLine()) {
                    const QByteArray line = writer.readLine();
                    collect(line);
                    if (line.startsWith("step ")) {
                        ++steps;
                    }
                }
            }
            // Let it get into the next writes by a random amount of work, then kill.
            for (int spin = rng.bounded(3); spin > 0 && writer.waitForReadyRead(50);) {
                --spin;
            }
            writer.kill();
            QVERIFY(writer.waitForFinished());
            // What it wrote out before it died counts too: those were shown as sent.
            for (const QByteArray& line : writer.readAllStandardOutput().split('\n')) {
                collect(line);
            }
            {
                QFile file(sentIdsPath);
                QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                file.write(sentIds);
            }

            QProcess checker;
            start(checker, "verify");
            QVERIFY(checker.waitForFinished(kStepTimeoutMs));
            const QString output = QString::fromUtf8(checker.readAllStandardOutput());
            QVERIFY2(checker.exitStatus() == QProcess::NormalExit && checker.exitCode() == 0,
                     qPrintable(QStringLiteral("round %1 after %2 steps:\n%3")
                                    .arg(round)
                                    .arg(after)
                                    .arg(output)));
            signedIn += output.contains(QLatin1String("signed in ")) ? 1 : 0;
        }
        qInfo("%d of %d restarts found a sign-in; %d messages reported as sent were found sent",
              signedIn, kRounds, int(sentIds.count('\n')));
    }
};

BROKER_TEST_MAIN(TestKillWrites)
#include "tst_killwrites.moc"
