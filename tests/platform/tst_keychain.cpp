/*
 * Checks the keychain against a real secret store: what it answers from memory, what reaches the
 * store, and how it tells a missing item from a store that cannot answer. A test typically writes,
 * waits with flush(), then calls resetForTesting() so that the next read has to come from the
 * store; without the reset it could pass on memory alone. All tests share one Keychain instance,
 * so init() and cleanup() put it back to a known state around each test and each data row.
 */
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>

#include "platform/Keychain.h"
#include "support/TestEnvironment.h"
#include "support/TestKeyring.h"

using platform::Keychain;
using Status = platform::Keychain::Status;
using testsupport::TestKeyring;

namespace {
// Names are unique to this executable: the keyring daemon is shared by the whole test run.
QString itemName(const char* name) {
    return QStringLiteral("tst_keychain.") + QString::fromLatin1(name);
}

// The files under the test's config, data and cache folders that hold text.
QStringList filesHolding(const QByteArray& text) {
    // Hidden files and subfolders are searched too, and each file is read whole, so binary files
    // count as well. A file that cannot be opened is passed over and does not show up in the
    // result.
    QStringList found;
    QDirIterator it(testsupport::tempRoot(), QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text)) {
            found << file.fileName();
        }
    }
    return found;
}

// No session bus while it lives: no secret store answers.
class NoSessionBus {
public:
    // The members take the old values first, in the initializer list; the body then unsets both
    // variables. The other order would save empty values, and the destructor could not bring the
    // bus back.
    NoSessionBus()
        : m_bus(qgetenv("DBUS_SESSION_BUS_ADDRESS")), m_runtime(qgetenv("XDG_RUNTIME_DIR")) {
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qunsetenv("XDG_RUNTIME_DIR");
    }
    // Restoring happens on scope exit, also when a failed QVERIFY returns early from the test, so
    // later tests find the bus again.
    ~NoSessionBus() {
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus);
        qputenv("XDG_RUNTIME_DIR", m_runtime);
    }

private:
    QByteArray m_bus;
    QByteArray m_runtime;
};
}  // namespace

class TestKeychain : public QObject {
    Q_OBJECT

private:
    Keychain& keychain() { return Keychain::instance(); }

    // What store() reports, once it does.
    std::optional<bool> storeAndWait(const Keychain::Writes& writes, const QStringList& removals) {
        // Stays empty until the callback runs, so three outcomes differ: true, false and no
        // answer. Callers compare with an optional that holds a value, which a missing answer can
        // never equal.
        std::optional<bool> result;
        QObject context;
        keychain().store(writes, removals, &context, [&result](bool ok) { result = ok; });
        // An answer inside the call counts as a fault even when its value is right: the callback
        // has to come later, from the event loop.
        if (result) {
            qWarning("store() answered inside the call");
            return std::nullopt;
        }
        // qWaitFor keeps the event loop running, which the answer needs to arrive, and gives up
        // after 10 seconds; the result is then still empty.
        if (!QTest::qWaitFor([&result] { return result.has_value(); }, 10000)) {
            qWarning("store() did not answer");
        }
        return result;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"),
                 "run the tests through tools/with-keyring.sh");
    }
    void init() {
        keychain().setForceNoStoreForTesting(false);
        keychain().setSimulateUnavailableForTesting(false);
        keychain().resetForTesting();
    }
    void cleanup() {
        // A failed check leaves the test function at once, so the locked store test may end before
        // its own unlock. Left locked, the store would spoil the tests that follow.
        if (TestKeyring::isLocked()) {
            QVERIFY(TestKeyring::unlock());
        }
        keychain().setSimulateUnavailableForTesting(false);
        keychain().resetForTesting();
    }

    void storeRoundTrip_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("text") << QByteArray("550e8400-e29b-41d4");
        QTest::newRow("utf-8") << QStringLiteral("令牌").toUtf8();
        // The explicit length 8 keeps the zero bytes at both ends; without it QByteArray would
        // stop at the first one and the row would test empty data.
        QTest::newRow("binary") << QByteArray("\x00\x01\xff\n\"{}\x00", 8);
        QTest::newRow("large") << QByteArray(8192, 'u');
    }
    void storeRoundTrip() {
        QFETCH(QByteArray, data);
        const QString name = itemName(QTest::currentDataTag());

        QVERIFY(keychain().write(name, data));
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
        // Before the flush: the removal already shows in reads, whether or not the store has
        // carried it out yet.
        QCOMPARE(keychain().read(name).status, Status::NotFound);
        QVERIFY(keychain().flush());
        keychain().resetForTesting();
        item = keychain().read(name);
        QCOMPARE(item.status, Status::NotFound);
        QVERIFY(item.data.isEmpty());
    }

    void realStoreIsUsedWhenItAnswers() {
        QVERIFY(keychain().hasStore());
        QCOMPARE(keychain().read(itemName("never.written")).status, Status::NotFound);
        QVERIFY(!QFile::exists(Keychain::legacyFallbackFilePath()));
    }

    void removingAMissingItemIsNotAFailure() {
        keychain().remove(itemName("never.existed"));
        QVERIFY(keychain().flush());
    }

    void storeWritesAndRemovesTogether() {
        keychain().write(itemName("batch.gone"), "old");
        // The old item has to be in the store before the batch, or its removal would prove
        // nothing.
        QVERIFY(keychain().flush());
        const auto stored = storeAndWait({{itemName("batch.a"), "A"}, {itemName("batch.b"), "B"}},
                                         {itemName("batch.gone")});
        QCOMPARE(stored, std::optional<bool>(true));
        keychain().resetForTesting();
        QCOMPARE(keychain().read(itemName("batch.a")).data, QByteArray("A"));
        QCOMPARE(keychain().read(itemName("batch.b")).data, QByteArray("B"));
        QCOMPARE(keychain().read(itemName("batch.gone")).status, Status::NotFound);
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
        // Never preloaded, so it has to ask the store. This also proves that the simulated fault
        // is in force and that the three answers above came from memory.
        QCOMPARE(keychain().read(itemName("pre.other")).status, Status::Unavailable);
    }

    void unavailableIsNotNotFound() {
        const QString stored = itemName("unavail.stored");
        const QString missing = itemName("unavail.missing");
        keychain().write(stored, "device-id");
        keychain().remove(missing);
        QVERIFY(keychain().flush());
        keychain().resetForTesting();

        keychain().setSimulateUnavailableForTesting(true);
        // Preloading during the fault must not record the two names as missing; the later reads
        // depend on it.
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

    // A locked store answers "not found" through QtKeychain once its unlock prompt is cancelled
    // (here it cannot open at all); that must not pass for a missing item, and writes fail.
    void lockedStoreIsUnavailableAndKeepsItsItems() {
        const QString kept = itemName("locked.kept");
        const QString missing = itemName("locked.missing");
        keychain().write(kept, "secret-kept");
        keychain().remove(missing);
        QVERIFY(keychain().flush());
        keychain().resetForTesting();
        QVERIFY(TestKeyring::lock());

        keychain().preload({kept, missing});
        QCOMPARE(keychain().read(kept).status, Status::Unavailable);
        QCOMPARE(keychain().read(missing).status, Status::Unavailable);
        QCOMPARE(storeAndWait({{itemName("locked.new"), "x"}}, {}), std::optional<bool>(false));
        // Locked is not absent: the store still counts as there, unlike in the run without a bus.
        QVERIFY(keychain().hasStore());

        QVERIFY(TestKeyring::unlock());
        keychain().resetForTesting();
        QCOMPARE(keychain().read(kept).data, QByteArray("secret-kept"));
        QCOMPARE(keychain().read(itemName("locked.new")).status, Status::NotFound);
        keychain().remove(kept);
        keychain().flush();
    }

    // No session bus: secrets live in memory for this run, and in no file.
    void withoutAStoreSecretsStayInMemoryForTheRun() {
        const QString name = itemName("nobus.token");
        {
            NoSessionBus noBus;
            // The reset comes after the variables are gone, so that the keychain looks for a store
            // again and finds none.
            keychain().resetForTesting();
            QVERIFY(!keychain().hasStore());
            // write() returns false since nothing can be kept beyond this run, yet the value is
            // readable at once.
            QVERIFY(!keychain().write(name, "nobus-secret-token"));
            QCOMPARE(keychain().read(name).data, QByteArray("nobus-secret-token"));
            QCOMPARE(storeAndWait({{itemName("nobus.other"), "nobus-secret-other"}}, {}),
                     std::optional<bool>(false));
            QCOMPARE(keychain().read(itemName("nobus.other")).status, Status::Ok);
            QVERIFY(keychain().flush());
            // Both secrets begin with nobus-secret, so one search covers the written and the
            // batched one.
            QCOMPARE(filesHolding("nobus-secret"), QStringList());

            // The next run has nothing of it, and says it cannot tell rather than "not found".
            keychain().resetForTesting();
            QCOMPARE(keychain().read(name).status, Status::Unavailable);
        }
        keychain().resetForTesting();
        QVERIFY(keychain().hasStore());
        QCOMPARE(keychain().read(name).status, Status::NotFound);
    }

    // What an earlier version wrote without a store is deleted by the first use.
    void legacyFallbackFileIsDeleted() {
        const QString path = Keychain::legacyFallbackFilePath();
        {
            // The inner block destroys the QFile, which closes it and writes out its bytes before
            // the keychain looks.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(R"({"com.rbk.defaults.appusertoken":"dG9rZW4="})");
        }
        keychain().resetForTesting();
        // The value read does not matter; the call is only there to be the first use after the
        // reset.
        keychain().read(itemName("legacy"));
        QVERIFY(!QFile::exists(path));
    }
};

BROKER_TEST_MAIN(TestKeychain)
#include "tst_keychain.moc"
