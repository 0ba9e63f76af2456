/*
 * Checks how session values are divided between the plain settings file and the keychain, and that
 * both come back as one set of values after a simulated restart. The tests write through
 * SessionDefaults, then read through it again or look into a store directly to see where a value
 * ended up. Both stores are shared by the whole process, so init() clears the keys before each
 * test. A read proves persistence only after relaunch(), which makes the stores load their
 * contents afresh.
 */
#include <QFile>
#include <QJsonArray>
#include <QTest>

#include "core/MyKeyChainManager.h"
#include "core/SessionDefaults.h"
#include "platform/Keychain.h"
#include "platform/UserDefaults.h"
#include "support/TestEnvironment.h"

using core::SessionDefaults;
using platform::Keychain;
using platform::UserDefaults;

namespace {

// Returns the raw bytes on disk. A file that cannot be opened gives an empty array, so a caller
// that checks for absent text must first check for text that has to be there.
QByteArray settingsFile() {
    QFile file(UserDefaults::standard().filePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A new launch: settings and keychain read again from disk and from the store.
void relaunch() {
    // Flushing comes first: a write still pending when the keychain is reset would be missing from
    // what preload() reads next.
    Keychain::instance().flush();
    Keychain::instance().resetForTesting();
    Keychain::instance().preload(SessionDefaults::keychainItemNames());
    UserDefaults::standard().reload();
}

// Holds both kinds of data in one object, plain profile fields and the nested rongyun token, so
// storing it has to use both stores.
const QJsonObject kUser{{"userid", "10086"},
                        {"nickname", "小王"},
                        {"rongyun", QJsonObject{{"token", "IMTOKEN-SECRET"}}}};

}  // namespace

class TestSessionDefaults : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        // A key that a test writes must be in this list, or its value carries over into the next
        // test and missingValuesReadAsEmpty() comes to depend on the order of the tests.
        for (const QString& key : {SessionDefaults::kLogin, SessionDefaults::kUserInfo,
                                   SessionDefaults::kRcInfo, SessionDefaults::kHeaderDe,
                                   SessionDefaults::kAppUserId, SessionDefaults::kAppUserToken,
                                   SessionDefaults::kMessageCount, SessionDefaults::kCityCode,
                                   SessionDefaults::kCityName, SessionDefaults::kUserCookies}) {
            SessionDefaults::removeObjectForKey(key);
        }
        relaunch();
    }

    void secretsNeverReachTheSettingsFile() {
        SessionDefaults::setLogin(true);
        SessionDefaults::setUserInfo(kUser);
        SessionDefaults::setRcinfo({{"token", "RCTOKEN-SECRET"}});
        SessionDefaults::setHeaderDe({{"appuserid", "10086"}, {"appusertoken", "HDR-SECRET"}});
        SessionDefaults::setAppUserId("10086");
        SessionDefaults::setAppUserToken("USERTOKEN-SECRET");
        SessionDefaults::setUserCookies("sid=COOKIE-SECRET");
        SessionDefaults::setMessageCount(3);
        SessionDefaults::setCityCode("310000");
        SessionDefaults::setCityName("上海市");
        Keychain::instance().flush();

        const QByteArray file = settingsFile();
        // These two show that the file was read and has the plain values. Without them the absence
        // checks below would also pass on an empty array.
        QVERIFY(file.contains("小王"));
        QVERIFY(file.contains("10086"));
        // The five secret values all contain SECRET, so one search covers them. The other entries
        // are key names, which must not show up in the file even without a value.
        for (const char* secret :
             {"SECRET", "rongyun", "rcinfo", "headerDe", "appusertoken", "UserCookies"}) {
            QVERIFY2(!file.contains(secret), secret);
        }

        relaunch();
        QVERIFY(SessionDefaults::login());
        QCOMPARE(SessionDefaults::userInfo(), kUser);
        QCOMPARE(SessionDefaults::rcinfo(), (QJsonObject{{"token", "RCTOKEN-SECRET"}}));
        QCOMPARE(SessionDefaults::headerDe().value("appusertoken").toString(),
                 QStringLiteral("HDR-SECRET"));
        QCOMPARE(SessionDefaults::appUserId(), QStringLiteral("10086"));
        QCOMPARE(SessionDefaults::appUserToken(), QStringLiteral("USERTOKEN-SECRET"));
        QCOMPARE(SessionDefaults::userCookies(), QByteArray("sid=COOKIE-SECRET"));
        QCOMPARE(SessionDefaults::messageCount(), qint64(3));
        QVERIFY(SessionDefaults::hasCityCode());
        QCOMPARE(SessionDefaults::cityCode(), QStringLiteral("310000"));
        QCOMPARE(SessionDefaults::cityName(), QStringLiteral("上海市"));
    }

    void genericAccessRoutesByKey_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("secret");
        QTest::newRow("appusertoken") << "appusertoken" << QVariant("T-1") << true;
        QTest::newRow("headerDe") << "headerDe" << QVariant(QVariantMap{{"appuserid", "1"}})
                                  << true;
        QTest::newRow("rcinfo") << "rcinfo" << QVariant(QVariantMap{{"token", "x"}}) << true;
        QTest::newRow("appuserid") << "appuserid" << QVariant("1") << false;
        QTest::newRow("citycode") << "citycode" << QVariant("110000") << false;
    }

    void genericAccessRoutesByKey() {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(bool, secret);
        QCOMPARE(SessionDefaults::isSecretKey(key), secret);
        SessionDefaults::setObject(value, key);
        QCOMPARE(SessionDefaults::objectForKey(key), value);
        // The key is in the settings exactly when it is not secret: citycode must be found there,
        // rcinfo must not.
        QCOMPARE(UserDefaults::standard().contains(key), !secret);
        relaunch();
        QCOMPARE(SessionDefaults::objectForKey(key), value);

        // Sign-out writes the empty string: a secret's item goes away.
        SessionDefaults::setObject(QString(""), key);
        relaunch();
        if (secret) {
            QVERIFY(!SessionDefaults::objectForKey(key).isValid());
            QVERIFY(!Keychain::instance().read(SessionDefaults::keychainItemName(key)).data.size());
        } else {
            QCOMPARE(SessionDefaults::objectForKey(key).toString(), QString(""));
        }
    }

    void userInfoViaGenericAccessStripsTheImToken() {
        SessionDefaults::setObject(kUser.toVariantMap(), SessionDefaults::kUserInfo);
        // Reads the settings directly, past SessionDefaults, to see only the plain half;
        // objectForKey() below must join the token back in.
        const QVariantMap plain = UserDefaults::standard().dictionaryForKey("userinfo");
        QVERIFY(!plain.contains("rongyun"));
        QCOMPARE(plain.value("nickname").toString(), QStringLiteral("小王"));
        QCOMPARE(SessionDefaults::objectForKey(SessionDefaults::kUserInfo).toMap(),
                 kUser.toVariantMap());
    }

    void clearingTheUserRemovesTheImTokenToo() {
        SessionDefaults::setUserInfo(kUser);
        SessionDefaults::clearUserInfo();
        relaunch();
        QCOMPARE(UserDefaults::standard().stringForKey("userinfo"), QString(""));
        QVERIFY(SessionDefaults::userInfo().isEmpty());
        // A later user without an IM part does not inherit the previous one's.
        SessionDefaults::setUserInfo({{"userid", "2"}});
        relaunch();
        // Comparing the whole object catches a leftover token: userInfo() joining one in would
        // give a second key, rongyun, beside userid.
        QCOMPARE(SessionDefaults::userInfo(), (QJsonObject{{"userid", "2"}}));
    }

    // Nothing is written here: the empty stores come from init().
    void missingValuesReadAsEmpty() {
        QVERIFY(!SessionDefaults::login());
        QVERIFY(SessionDefaults::userInfo().isEmpty());
        QVERIFY(SessionDefaults::rcinfo().isEmpty());
        QVERIFY(SessionDefaults::headerDe().isEmpty());
        QVERIFY(SessionDefaults::appUserToken().isEmpty());
        QVERIFY(SessionDefaults::userCookies().isEmpty());
        QCOMPARE(SessionDefaults::messageCount(), qint64(0));
        QVERIFY(!SessionDefaults::hasCityCode());
    }
};

BROKER_TEST_MAIN(TestSessionDefaults)
#include "tst_session_defaults.moc"
