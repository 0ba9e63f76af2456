#include <QJsonObject>
#include <QtTest>

#include "account/SignInSession.h"
#include "core/Session.h"
#include "core/SessionDefaults.h"
#include "platform/UserDefaults.h"
#include "support/TestEnvironment.h"

using account::ProfileStep;
using account::saveSignInSession;
using core::Session;
using core::SessionDefaults;

class TestSignInSession : public QObject {
    Q_OBJECT

private:
    int m_logins = 0;
    bool m_stateReadyAtLogin = false;

    static QJsonObject data(const QString& id, const QJsonValue& token, bool withRongyun = true) {
        QJsonObject user{{"userid", id}, {"nickname", "顾问" + id}, {"realnameverify", "1"}};
        if (withRongyun) {
            user.insert("rongyun", QJsonObject{{"token", "im-" + id}});
        }
        return {{"appuserid", id}, {"appusertoken", token}, {"userinfo", user}};
    }

private Q_SLOTS:
    void init() {
        Session::shared().reset();
        m_logins = 0;
        m_stateReadyAtLogin = false;
        account::setLoginHook([this] {
            ++m_logins;
            // login reads what the store wrote before it.
            m_stateReadyAtLogin = Session::shared().isLogin && SessionDefaults::login() &&
                                  !Session::shared().userHeaders.isEmpty();
        });
    }

    void storesEverything() {
        saveSignInSession(data("7", "tok-7"));
        QCOMPARE(m_logins, 1);
        QVERIFY(m_stateReadyAtLogin);
        const Session& s = Session::shared();
        QVERIFY(s.isLogin);
        QCOMPARE(s.userInfo.value("userid").toString(), QString("7"));
        QCOMPARE(s.profileInfo, s.userInfo);
        QCOMPARE(s.imTokenInfo.value("token").toString(), QString("im-7"));
        QCOMPARE(s.userHeaders, (QJsonObject{{"appuserid", "7"}, {"appusertoken", "tok-7"}}));
        QCOMPARE(s.messageCount, 0);
        QVERIFY(SessionDefaults::login());
        QCOMPARE(SessionDefaults::appUserId(), QString("7"));
        QCOMPARE(SessionDefaults::appUserToken(), QString("tok-7"));
        QCOMPARE(SessionDefaults::headerDe(), s.userHeaders);
        QCOMPARE(SessionDefaults::rcinfo().value("token").toString(), QString("im-7"));
        QCOMPARE(SessionDefaults::userInfo().value("nickname").toString(), QString("顾问7"));
        QCOMPARE(SessionDefaults::messageCount(), 0);
        // The token never reaches the settings file.
        QFile settings(platform::UserDefaults::standard().filePath());
        QVERIFY(settings.open(QIODevice::ReadOnly));
        const QByteArray text = settings.readAll();
        QVERIFY(!text.contains("tok-7"));
        QVERIFY(!text.contains("im-7"));
    }

    void secondConsultantReplacesTheFirst() {
        Session::shared().messageCount = 5;
        saveSignInSession(data("7", "tok-7"));
        saveSignInSession(data("8", 12345, false));  // a number where text is expected
        const Session& s = Session::shared();
        QCOMPARE(s.userHeaders, (QJsonObject{{"appuserid", "8"}, {"appusertoken", "12345"}}));
        QCOMPARE(SessionDefaults::appUserToken(), QString("12345"));
        // Without "rongyun" there is no IM token: login fetches one.
        QVERIFY(s.imTokenInfo.isEmpty());
        QVERIFY(SessionDefaults::rcinfo().isEmpty());
        QCOMPARE(SessionDefaults::userInfo().value("userid").toString(), QString("8"));
    }

    void profileKeptOnSomePaths() {
        Session::shared().profileInfo = QJsonObject{{"gender", "2"}};
        saveSignInSession(data("9", "tok-9"), ProfileStep::Keep);
        QCOMPARE(Session::shared().profileInfo, (QJsonObject{{"gender", "2"}}));
        QCOMPARE(Session::shared().userInfo.value("userid").toString(), QString("9"));
    }

    void missingValues_data() {
        QTest::addColumn<QJsonValue>("input");
        QTest::newRow("no token") << QJsonValue(QJsonObject{{"appuserid", "3"}});
        QTest::newRow("not an object") << QJsonValue("x");
        QTest::newRow("null user") << QJsonValue(QJsonObject{{"appuserid", "3"},
                                                             {"appusertoken", QJsonValue::Null},
                                                             {"userinfo", QJsonValue::Null}});
    }

    void missingValues() {
        QFETCH(QJsonValue, input);
        saveSignInSession(data("7", "tok-7"));
        saveSignInSession(input);
        const QJsonObject object = input.toObject();
        QVERIFY(!Session::shared().userHeaders.contains("appusertoken"));
        QVERIFY(SessionDefaults::appUserToken().isEmpty());
        QCOMPARE(Session::shared().userHeaders.contains("appuserid"), object.contains("appuserid"));
        QVERIFY(SessionDefaults::userInfo().isEmpty());
        QVERIFY(SessionDefaults::rcinfo().isEmpty());
        QVERIFY(Session::shared().isLogin);
        QCOMPARE(m_logins, 2);
    }
};

BROKER_TEST_MAIN(TestSignInSession)
#include "tst_signinsession.moc"
