#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTest>

#include "platform/Keychain.h"
#include "support/TestEnvironment.h"

using platform::Keychain;
using Status = platform::Keychain::Status;

namespace {
// Names are unique to this executable: the keyring daemon is shared by the whole test run.
QString itemName(const char* name) {
    return QStringLiteral("tst_keychain.") + QString::fromLatin1(name);
}

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadUser | QFileDevice::WriteUser;
}  // namespace

class TestKeychain : public QObject {
    Q_OBJECT

private:
    Keychain& keychain() { return Keychain::instance(); }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"),
                 "run the tests through tools/with-keyring.sh");
    }
    void init() {
        keychain().setForceFallbackForTesting(false);
        keychain().setSimulateUnavailableForTesting(false);
        keychain().resetForTesting();
    }
    void cleanup() {
        keychain().setForceFallbackForTesting(false);
        keychain().setSimulateUnavailableForTesting(false);
        QFile::remove(keychain().fallbackFilePath());
    }

    void storeRoundTrip_data() {
        QTest::addColumn<bool>("fallback");
        QTest::addColumn<QByteArray>("data");
        const QByteArray binary("\x00\x01\xff\n\"{}\x00", 8);
        const QByteArray large(8192, 'u');
        for (bool fallback : {false, true}) {
            const char* where = fallback ? "file" : "store";
            QTest::addRow("%s: text", where) << fallback << QByteArray("550e8400-e29b-41d4");
            QTest::addRow("%s: utf-8", where) << fallback << QStringLiteral("令牌").toUtf8();
            QTest::addRow("%s: binary", where) << fallback << binary;
            QTest::addRow("%s: large", where) << fallback << large;
        }
    }
    void storeRoundTrip() {
        QFETCH(bool, fallback);
        QFETCH(QByteArray, data);
        keychain().setForceFallbackForTesting(fallback);
        const QString name = itemName(QTest::currentDataTag());

        QVERIFY(keychain().write(name, data));
        QCOMPARE(keychain().usingFallbackFile(), fallback);
        QCOMPARE(keychain().read(name).status, Status::Ok);  // from memory at once
        QVERIFY(keychain().flush());

        keychain().resetForTesting();  // memory forgotten: the answer comes from the store
        Keychain::Item item = keychain().read(name);
        QCOMPARE(item.status, Status::Ok);
        QCOMPARE(item.data, data);

        keychain().write(name, QByteArray("second"));
        QVERIFY(keychain().flush());
        keychain().resetForTesting();
        QCOMPARE(keychain().read(name).data, QByteArray("second"));

        keychain().remove(name);
        QCOMPARE(keychain().read(name).status, Status::NotFound);
        QVERIFY(keychain().flush());
        keychain().resetForTesting();
        item = keychain().read(name);
        QCOMPARE(item.status, Status::NotFound);
        QVERIFY(item.data.isEmpty());
    }

    void realStoreIsUsedWhenItAnswers() {
        QCOMPARE(keychain().read(itemName("never.written")).status, Status::NotFound);
        QVERIFY(!keychain().usingFallbackFile());
        QVERIFY(!QFile::exists(keychain().fallbackFilePath()));
    }

    void removingAMissingItemIsNotAFailure() {
        keychain().remove(itemName("never.existed"));
        QVERIFY(keychain().flush());
    }

    void preloadKeepsAnswersInMemory() {
        keychain().write(itemName("pre.a"), "A");
        keychain().write(itemName("pre.b"), "B");
        keychain().remove(itemName("pre.missing"));
        QVERIFY(keychain().flush());
        keychain().resetForTesting();

        keychain().preload({itemName("pre.a"), itemName("pre.b"), itemName("pre.missing")});
        // The store stops answering: preloaded answers, "missing" included, still stand.
        keychain().setSimulateUnavailableForTesting(true);
        QCOMPARE(keychain().read(itemName("pre.a")).data, QByteArray("A"));
        QCOMPARE(keychain().read(itemName("pre.b")).data, QByteArray("B"));
        QCOMPARE(keychain().read(itemName("pre.missing")).status, Status::NotFound);
        QCOMPARE(keychain().read(itemName("pre.other")).status, Status::Unavailable);
    }

    void unavailableIsNotNotFound_data() {
        QTest::addColumn<bool>("fallback");
        QTest::newRow("store") << false;
        QTest::newRow("file") << true;
    }
    void unavailableIsNotNotFound() {
        QFETCH(bool, fallback);
        keychain().setForceFallbackForTesting(fallback);
        const QString stored = itemName("unavail.stored");
        const QString missing = itemName("unavail.missing");
        keychain().write(stored, "device-id");
        keychain().remove(missing);
        QVERIFY(keychain().flush());
        keychain().resetForTesting();

        keychain().setSimulateUnavailableForTesting(true);
        keychain().preload({stored, missing});
        for (const QString& name : {stored, missing}) {
            const Keychain::Item item = keychain().read(name);
            QCOMPARE(item.status, Status::Unavailable);
            QVERIFY(item.data.isEmpty());
        }

        // A passing fault is not remembered: the next read asks again.
        keychain().setSimulateUnavailableForTesting(false);
        QCOMPARE(keychain().read(stored).data, QByteArray("device-id"));
        QCOMPARE(keychain().read(missing).status, Status::NotFound);
        keychain().remove(stored);
        keychain().flush();
    }

    void fallbackFileIsPrivateAndHoldsNoPlainText() {
        keychain().setForceFallbackForTesting(true);
        const QString path = keychain().fallbackFilePath();
        QCOMPARE(
            QFileInfo(path).dir().absolutePath(),
            QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).absolutePath());
        QVERIFY(path.endsWith(QStringLiteral("/keychain-fallback.json")));

        QVERIFY(keychain().write(itemName("file.token"), "secret-token-value"));
        QVERIFY(keychain().usingFallbackFile());
        QCOMPARE(QFile::permissions(path), kOwnerOnly);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        QVERIFY(!content.contains("secret-token-value"));
        const QJsonObject items = QJsonDocument::fromJson(content).object();
        QCOMPARE(QByteArray::fromBase64(items.value(itemName("file.token")).toString().toLatin1()),
                 QByteArray("secret-token-value"));

        // Nothing went to the real store.
        keychain().setForceFallbackForTesting(false);
        QCOMPARE(keychain().read(itemName("file.token")).status, Status::NotFound);
    }

    void fallbackWithoutSessionBus() {
        const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qunsetenv("XDG_RUNTIME_DIR");
        keychain().resetForTesting();
        const bool written = keychain().write(itemName("nobus"), "x");
        const bool fallback = keychain().usingFallbackFile();
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
        qputenv("XDG_RUNTIME_DIR", runtime);
        QVERIFY(written);
        QVERIFY(fallback);
        QVERIFY(QFile::exists(keychain().fallbackFilePath()));
    }

    void corruptFallbackFileIsKeptAside() {
        const QString path = keychain().fallbackFilePath();
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("{not json");
        }
        keychain().setForceFallbackForTesting(true);
        QCOMPARE(keychain().read(itemName("corrupt")).status, Status::NotFound);
        const QStringList aside =
            QFileInfo(path).dir().entryList({QStringLiteral("keychain-fallback.json.corrupt-*")});
        QCOMPARE(aside.size(), 1);
        QFile::remove(QFileInfo(path).dir().filePath(aside[0]));
    }
};

BROKER_TEST_MAIN(TestKeychain)
#include "tst_keychain.moc"
