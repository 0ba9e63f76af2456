/*
 * Exercises a device identifier kept in a secret store, and the archive layer that wraps values as
 * bytes for that store. Tests work at three levels: the identifier calls, the item calls beneath
 * them, and raw writes to the store where damaged bytes have to be planted. The store is one
 * shared instance, so state carries over between tests unless init() clears it. relaunch() stands
 * in for a process restart, which separates what was really stored from what was just remembered.
 */
#include <QRegularExpression>
#include <QTest>

#include "core/MyKeyChainManager.h"
#include "core/MyUUIDManager.h"
#include "platform/Keychain.h"
#include "support/TestEnvironment.h"

using core::MyKeyChainManager;
using core::MyUUIDManager;
using platform::Keychain;
using LoadStatus = MyKeyChainManager::LoadStatus;

namespace {

// Accepts the 36-character 8-4-4-4-12 form in upper-case hex without braces, so the braced
// lower-case text of a plain QUuid::toString() fails.
bool isDeviceIdentifier(const QString& text) {
    static const QRegularExpression form(
        "^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
    return form.match(text).hasMatch();
}

// A new launch: nothing in memory, the item read again from the store.
void relaunch() {
    // Flushing comes before the resets, so that waiting writes are dealt with before the in-memory
    // state goes.
    Keychain::instance().flush();
    Keychain::instance().resetForTesting();
    MyUUIDManager::resetForTesting();
    Keychain::instance().preload({MyUUIDManager::kItemName});
}

}  // namespace

class TestKeychainUuid : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and again for each data row. The store is made
    // available first, because a test that failed midway may have left it simulated as
    // unavailable, and the delete is meant for a working store.
    void init() {
        Keychain::instance().setSimulateUnavailableForTesting(false);
        MyUUIDManager::deleteUUID();
        relaunch();
    }

    void cleanupTestCase() {
        Keychain::instance().setSimulateUnavailableForTesting(false);
        MyUUIDManager::deleteUUID();
        Keychain::instance().flush();
    }

    void query() {
        const QVariantMap query = MyKeyChainManager::getKeychainQuery("com.rbk.uuid");
        QCOMPARE(query.value("service").toString(), QStringLiteral("com.rbk.uuid"));
        QCOMPARE(query.value("account").toString(), QStringLiteral("com.rbk.uuid"));
        QVERIFY(!query.contains("data"));
    }

    void archiveRoundTrip_data() {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("text") << QVariant(QStringLiteral("文本 text"));
        // An empty text is still a value: it has to come back as Found, not be confused with a
        // missing item.
        QTest::newRow("empty text") << QVariant(QString(""));
        QTest::newRow("dictionary")
            << QVariant(QVariantMap{{"token", "abc"}, {"n", 3}, {"list", QVariantList{1, "x"}}});
        QTest::newRow("number") << QVariant(42);
    }

    void archiveRoundTrip() {
        QFETCH(QVariant, value);
        QVERIFY(MyKeyChainManager::save("tst.item", value));
        // Read here in the same run and below after relaunch(), so a value held just in memory
        // would pass this line and fail the later ones.
        QCOMPARE(MyKeyChainManager::load("tst.item"), value);
        relaunch();
        const MyKeyChainManager::Loaded loaded = MyKeyChainManager::loadItem("tst.item");
        QCOMPARE(loaded.status, LoadStatus::Found);
        QCOMPARE(loaded.value, value);

        MyKeyChainManager::deleteItem("tst.item");
        QCOMPARE(MyKeyChainManager::loadItem("tst.item").status, LoadStatus::NotFound);
        relaunch();
        QCOMPARE(MyKeyChainManager::loadItem("tst.item").status, LoadStatus::NotFound);
        QVERIFY(!MyKeyChainManager::load("tst.item").isValid());
    }

    void unreadableArchiveReadsAsMissingAndLogsNoData_data() {
        QTest::addColumn<QByteArray>("data");
        // The second escape ends at S, which is no hex digit, so the bytes are 1, 2 and then the
        // text.
        QTest::newRow("not JSON") << QByteArray("\x01\x02SECRETDATA");
        QTest::newRow("not a wrapped value") << QByteArray(R"({"SECRETDATA":1})");
        // A saved value is wrapped as a JSON array of one element, so an array of two is as
        // unreadable as an object.
        QTest::newRow("two values") << QByteArray(R"(["SECRETDATA","x"])");
    }

    void unreadableArchiveReadsAsMissingAndLogsNoData() {
        QFETCH(QByteArray, data);
        QVERIFY(Keychain::instance().write("tst.bad", data));
        // Has to be set before the load that warns; the test fails if no matching message arrives.
        // The negative lookahead rejects a message with SECRETDATA after the prefix, so a leak
        // shows up as the expected warning missing.
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression("^Unarchive of tst\\.bad failed: (?!.*SECRETDATA)"));
        const MyKeyChainManager::Loaded loaded = MyKeyChainManager::loadItem("tst.bad");
        QCOMPARE(loaded.status, LoadStatus::Unreadable);
        QVERIFY(!loaded.value.isValid());
        // init() deletes the identifier's item but not this one, so the test removes it itself.
        MyKeyChainManager::deleteItem("tst.bad");
    }

    void firstUseCreatesAndStoresTheIdentifier() {
        QCOMPARE(MyKeyChainManager::loadItem(MyUUIDManager::kItemName).status,
                 LoadStatus::NotFound);
        const QString id = MyUUIDManager::getUUID();
        QVERIFY2(isDeviceIdentifier(id), qPrintable(id));
        QCOMPARE(MyUUIDManager::getUUID(), id);
        // Reads the item without the identifier manager, to show that the identifier was stored
        // and not just remembered.
        QCOMPARE(MyKeyChainManager::load(MyUUIDManager::kItemName).toString(), id);

        relaunch();
        QCOMPARE(MyUUIDManager::getUUID(), id);
        relaunch();
        QCOMPARE(MyUUIDManager::getUUID(), id);
    }

    void badStoredIdentifierIsReplacedOnce_data() {
        QTest::addColumn<QByteArray>("stored");
        // The first three rows unwrap properly but hold no usable text; the last does not parse at
        // all.
        QTest::newRow("empty string") << QByteArray(R"([""])");
        QTest::newRow("not a string") << QByteArray("[12]");
        QTest::newRow("null") << QByteArray("[null]");
        QTest::newRow("unreadable") << QByteArray("garbage");
    }

    void badStoredIdentifierIsReplacedOnce() {
        QFETCH(QByteArray, stored);
        QVERIFY(Keychain::instance().write(MyUUIDManager::kItemName, stored));
        // Makes the next getUUID() read the planted bytes instead of anything remembered.
        relaunch();
        if (stored == "garbage") {
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression("^Unarchive of com\\.rbk\\.uuid failed"));
        } else {
            QTest::failOnWarning(QRegularExpression("^Unarchive"));  // only garbage is logged
        }
        const QString fresh = MyUUIDManager::getUUID();
        QVERIFY(isDeviceIdentifier(fresh));
        // Stored at once, so later calls and launches agree instead of regenerating.
        QCOMPARE(MyUUIDManager::getUUID(), fresh);
        relaunch();
        QCOMPARE(MyUUIDManager::getUUID(), fresh);
    }

    void unavailableStoreNeverReplacesTheIdentifier() {
        const QString stored = MyUUIDManager::getUUID();
        relaunch();

        // The resets are done by hand because relaunch() would also preload. The manager then
        // meets the failing store with nothing remembered.
        Keychain::instance().resetForTesting();
        Keychain::instance().setSimulateUnavailableForTesting(true);
        MyUUIDManager::resetForTesting();
        const QString forThisRun = MyUUIDManager::getUUID();
        QVERIFY(isDeviceIdentifier(forThisRun));
        QVERIFY(forThisRun != stored);
        // One identifier for the whole run, not a new one per call.
        QCOMPARE(MyUUIDManager::getUUID(), forThisRun);
        QCOMPARE(MyUUIDManager::getUUID(), forThisRun);

        Keychain::instance().setSimulateUnavailableForTesting(false);
        relaunch();
        // The temporary identifier must not have been written over the stored one, neither during
        // the outage nor by the flush in relaunch().
        QCOMPARE(MyKeyChainManager::load(MyUUIDManager::kItemName).toString(), stored);
        QCOMPARE(MyUUIDManager::getUUID(), stored);
    }

    void saveUUID() {
        QVERIFY(!MyUUIDManager::saveUUID(QString()));
        QCOMPARE(MyKeyChainManager::loadItem(MyUUIDManager::kItemName).status,
                 LoadStatus::NotFound);
        const QString chosen = QStringLiteral("11111111-2222-3333-4444-555555555555");
        QVERIFY(MyUUIDManager::saveUUID(chosen));
        // Refused after a good save as well, and the refusal leaves the chosen identifier in
        // place.
        QVERIFY(!MyUUIDManager::saveUUID(QString("")));
        relaunch();
        QCOMPARE(MyUUIDManager::getUUID(), chosen);
    }

    void deleteUUIDStartsOver() {
        const QString first = MyUUIDManager::getUUID();
        MyUUIDManager::deleteUUID();
        relaunch();
        QCOMPARE(MyKeyChainManager::loadItem(MyUUIDManager::kItemName).status,
                 LoadStatus::NotFound);
        const QString second = MyUUIDManager::getUUID();
        QVERIFY(isDeviceIdentifier(second));
        QVERIFY(second != first);
    }

    // Without a secret store the identifier lasts the run; the store's own is left alone.
    void withoutAStoreTheIdentifierLastsTheRun() {
        const QString stored = MyUUIDManager::getUUID();
        Keychain::instance().setForceNoStoreForTesting(true);
        relaunch();
        const QString id = MyUUIDManager::getUUID();
        QVERIFY(isDeviceIdentifier(id));
        QVERIFY(id != stored);
        QCOMPARE(MyUUIDManager::getUUID(), id);
        relaunch();
        // Nothing was kept, so a second launch without a store makes yet another identifier.
        QVERIFY(MyUUIDManager::getUUID() != id);
        // Switched off before the relaunch, so that the relaunch reads the real store again.
        Keychain::instance().setForceNoStoreForTesting(false);
        relaunch();
        QCOMPARE(MyUUIDManager::getUUID(), stored);
    }
};

BROKER_TEST_MAIN(TestKeychainUuid)
#include "tst_keychain_uuid.moc"
