// One running application per user: a second launch hands its quick action (or a plain
// activation) to the first over the user's local socket.
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "app/SingleInstance.h"
#include "support/TestEnvironment.h"

using app::SingleInstance;

// Starts SingleInstance objects on socket paths in a temporary folder and checks who becomes
// primary, which messages get through and what happens to the socket file. Sender and receiver
// mostly share this process and its event loop, so results are awaited with QTRY macros, which
// keep events running while a QSignalSpy on the primary collects its signals. One test launches
// the real application binary as the sender instead. The last works on server names alone,
// steering them through XDG_RUNTIME_DIR and the settings path.
class SingleInstanceTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_name;
    // Raised before use, so the first path ends in -1.sock and no two tests share a socket.
    int m_counter = 0;

private Q_SLOTS:
    // Qt Test calls this before each test function and again for each data row, so every row of a
    // data-driven test also gets a fresh path.
    void init() {
        QVERIFY(m_dir.isValid());
        m_name = m_dir.filePath(QStringLiteral("brokerapp-test-%1.sock").arg(++m_counter));
    }

    void secondLaunchHandsItsActionToTheFirst() {
        SingleInstance first(m_name);
        QCOMPARE(first.start(), SingleInstance::Role::Primary);
        // A spy records only what is emitted after it is built, so it has to exist before the
        // message is sent.
        QSignalSpy actions(&first, &SingleInstance::actionRequested);

        SingleInstance second(m_name);
        QCOMPARE(second.start(), SingleInstance::Role::Secondary);
        QVERIFY(SingleInstance::sendMessage(m_name, SingleInstance::actionMessage(3)));
        QTRY_COMPARE(actions.size(), 1);
        QCOMPARE(actions.first().first().toInt(), 3);

        // A plain second launch brings the first to the front.
        QSignalSpy activations(&first, &SingleInstance::activationRequested);
        QVERIFY(SingleInstance::sendMessage(m_name, SingleInstance::activateMessage()));
        QTRY_COMPARE(activations.size(), 1);
        // Still 1 from the earlier message: the activation was not reported as an action too.
        QCOMPARE(actions.size(), 1);
    }

    // Anything but the two message forms is ignored.
    void strangeMessagesAreIgnored_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("action 0") << QByteArray("action 0\n");
        QTest::newRow("action 12") << QByteArray("action 12\n");
        QTest::newRow("action word") << QByteArray("action 我要报单\n");
        QTest::newRow("command") << QByteArray("rm -rf /\n");
        // With no newline to end it and 100 bytes over the limit, this can never become a complete
        // message.
        QTest::newRow("no newline, too long")
            << QByteArray(SingleInstance::kMaxMessageBytes + 100, 'a');
        // The length is given because the text starts with a zero byte; without it QByteArray
        // would stop there and be empty.
        QTest::newRow("binary") << QByteArray("\x00\x01\x02\n", 4);
    }
    void strangeMessagesAreIgnored() {
        QFETCH(QByteArray, bytes);
        SingleInstance first(m_name);
        QCOMPARE(first.start(), SingleInstance::Role::Primary);
        QSignalSpy actions(&first, &SingleInstance::actionRequested);
        QSignalSpy activations(&first, &SingleInstance::activationRequested);

        // A raw socket is used because sendMessage checks its input and would refuse such bytes
        // before they reached the server.
        QLocalSocket client;
        client.connectToServer(m_name);
        QVERIFY(client.waitForConnected(1000));
        client.write(bytes);
        // waitForBytesWritten also returns false when nothing is left to write, so an already
        // empty buffer counts as success.
        QVERIFY(client.waitForBytesWritten(1000) || client.bytesToWrite() == 0);
        // The server answers by closing the connection.
        QTRY_COMPARE(client.state(), QLocalSocket::UnconnectedState);
        // A good message afterwards still arrives, so nothing was pending from the bad one.
        QVERIFY(SingleInstance::sendMessage(m_name, SingleInstance::actionMessage(1)));
        // Had "action 12" been accepted, for example, the spy would hold two entries and the first
        // would be 12, not 1.
        QTRY_COMPARE(actions.size(), 1);
        QCOMPARE(actions.first().first().toInt(), 1);
        QCOMPARE(activations.size(), 0);
    }

    // The primary is listening here, so a false result comes from the message and not from a
    // failed connection.
    void sendMessageRefusesBadMessages() {
        SingleInstance first(m_name);
        QCOMPARE(first.start(), SingleInstance::Role::Primary);
        QVERIFY(!SingleInstance::sendMessage(m_name, "action 1\naction 2"));
        QVERIFY(!SingleInstance::sendMessage(m_name, QByteArray(100, 'x')));
    }

    void nobodyListening() {
        QVERIFY(!SingleInstance::sendMessage(m_name, SingleInstance::actionMessage(1), 200));
    }

    // A socket file left behind by a crashed instance is replaced.
    void leftoverSocketIsReplaced() {
        // An ordinary empty file is enough to occupy the path: binding a local socket to an
        // existing name fails until that name is removed.
        QFile leftover(m_name);
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        leftover.close();
        SingleInstance first(m_name);
        QCOMPARE(first.start(), SingleInstance::Role::Primary);
        QSignalSpy actions(&first, &SingleInstance::actionRequested);
        QVERIFY(SingleInstance::sendMessage(m_name, SingleInstance::actionMessage(2)));
        QTRY_COMPARE(actions.size(), 1);
    }

    // The socket is the user's alone, and it goes with the instance.
    void socketIsPrivate() {
        {
            SingleInstance first(m_name);
            QCOMPARE(first.start(), SingleInstance::Role::Primary);
            struct stat info {};
            QCOMPARE(::stat(QFile::encodeName(m_name).constData(), &info), 0);
            QVERIFY(S_ISSOCK(info.st_mode));
            // Keeps only the group and other bits: 0700 leaves 0 and passes, while 0755 would
            // leave 055 and fail.
            QCOMPARE(info.st_mode & (S_IRWXG | S_IRWXO), mode_t(0));
            QCOMPARE(info.st_uid, getuid());
        }
        QVERIFY(!QFileInfo::exists(m_name));
        SingleInstance again(m_name);
        QCOMPARE(again.start(), SingleInstance::Role::Primary);
    }

    void peerCheck() {
        SingleInstance first(m_name);
        QCOMPARE(first.start(), SingleInstance::Role::Primary);
        QLocalSocket client;
        client.connectToServer(m_name);
        QVERIFY(client.waitForConnected(1000));
        // Both ends of this connection belong to the test process, so the peer has the same user;
        // -1 is no descriptor and must be turned down.
        QVERIFY(app::isPeerOfThisUser(client.socketDescriptor()));
        QVERIFY(!app::isPeerOfThisUser(-1));
    }

    // The application binary launched a second time hands its action over and ends.
    void secondLaunchOfTheBinary_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("action");  // 0: a plain activation
        QTest::newRow("quick action 2") << QStringList{"--action=2"} << 2;
        QTest::newRow("no action") << QStringList() << 0;
    }
    void secondLaunchOfTheBinary() {
        QFETCH(QStringList, arguments);
        QFETCH(int, action);
        const QString binary = QCoreApplication::applicationDirPath() + "/../app/brokerapp";
        if (!QFileInfo(binary).isExecutable()) {
            QSKIP("the application binary is not built");
        }
        // The names the application gives itself decide its settings file, hence its socket.
        const QString organization = QCoreApplication::organizationName();
        const QString application = QCoreApplication::applicationName();
        // The names are process-wide, so they are swapped just for this one call and put back
        // before anything that can end the test early.
        QCoreApplication::setOrganizationName("LoanBroker");
        QCoreApplication::setApplicationName("LoanBroker");
        const QString name = SingleInstance::applicationServerName();
        QCoreApplication::setOrganizationName(organization);
        QCoreApplication::setApplicationName(application);

        // The test process takes the primary role first, so the launched binary finds the socket
        // taken.
        SingleInstance first(name);
        QCOMPARE(first.start(), SingleInstance::Role::Primary);
        QSignalSpy actions(&first, &SingleInstance::actionRequested);
        QSignalSpy activations(&first, &SingleInstance::activationRequested);
        QProcess second;
        second.setProcessChannelMode(QProcess::ForwardedChannels);
        second.start(binary, arguments);
        QVERIFY(second.waitForStarted(10000));
        if (action) {
            // The long limit leaves room for a whole application to start up.
            QTRY_COMPARE_WITH_TIMEOUT(actions.size(), 1, 20000);
            QCOMPARE(actions.first().first().toInt(), action);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(activations.size(), 1, 20000);
        }
        QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 20000);
        // Checked apart from the exit code, since a crashed process has no meaningful code.
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
    }

    // Named per user, in the user's runtime folder when there is one.
    void defaultName() {
        // A null result means the variable was unset, an empty one that it was set to nothing; the
        // restore at the end relies on the difference.
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        QFile::setPermissions(runtime.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        QCOMPARE(SingleInstance::defaultServerName(),
                 runtime.filePath(QStringLiteral("brokerapp-%1.sock").arg(getuid())));
        qputenv("XDG_RUNTIME_DIR", "/nonexistent-runtime-dir");
        // Only the file name is fixed for the fallback, plus the fact that the missing folder is
        // not used.
        QVERIFY(SingleInstance::defaultServerName().endsWith(
            QStringLiteral("/brokerapp-%1.sock").arg(getuid())));
        QVERIFY(!SingleInstance::defaultServerName().startsWith("/nonexistent"));
        // Another settings file is another profile with its own instance.
        const QString a = SingleInstance::defaultServerName("/home/u/.config/a/userdefaults.json");
        const QString b = SingleInstance::defaultServerName("/home/u/.config/b/userdefaults.json");
        QVERIFY(a != b);
        // For user 1000 the name holds "/brokerapp-1000-" and then a part that depends on the
        // settings path. The same path must give the same name again, or a second launch would not
        // find the first.
        QVERIFY(a.contains(QStringLiteral("/brokerapp-%1-").arg(getuid())));
        QCOMPARE(a, SingleInstance::defaultServerName("/home/u/.config/a/userdefaults.json"));
        if (saved.isNull()) {
            qunsetenv("XDG_RUNTIME_DIR");
        } else {
            qputenv("XDG_RUNTIME_DIR", saved);
        }
    }
};

BROKER_TEST_MAIN(SingleInstanceTest)
#include "tst_singleinstance.moc"
