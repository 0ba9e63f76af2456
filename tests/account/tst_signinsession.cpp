/*
 * Checks that saving a sign-in fills the in-memory session at once, sends the secrets to the
 * secret store, and marks the settings as signed in only after the store has taken them. The tests
 * read the shared session first, then wait for the stored flag, then call relaunch() to see what a
 * fresh start would find. Freezing or locking the keyring opens up the moments in between. The
 * executable has two roles: with BROKER_SIGNIN_CHILD in its environment it acts as the child
 * process that one test starts and kills, otherwise it runs the tests.
 */
#include <QAbstractButton>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <iostream>
#include <string>

#include "account/SignInSession.h"
#include "core/Session.h"
#include "core/SessionDefaults.h"
#include "platform/AlertView.h"
#include "platform/Keychain.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "support/TestEnvironment.h"
#include "support/TestKeyring.h"
#include "ui/SecretStoreNotice.h"

using account::ProfileStep;
using account::saveSignInSession;
using core::Session;
using core::SessionDefaults;
using platform::Keychain;
using platform::UserDefaults;

namespace {

// Builds a sign-in reply whose values all derive from the id, so a test can tell whose data it
// finds. data("7", "tok-7") gives nickname 顾问7, idnum 110101199003074517 and IM token im-7. The
// token is a QJsonValue, so other JSON types can be passed as well as text.
QJsonObject data(const QString& id, const QJsonValue& token, bool withRongyun = true) {
    QJsonObject user{{"userid", id},
                     {"nickname", "顾问" + id},
                     {"realnameverify", "1"},
                     {"realname", "王实名" + id},
                     {"idnum", "11010119900307451" + id.right(1)}};
    // With false the key is left out altogether, not inserted as an empty object.
    if (withRongyun) {
        user.insert("rongyun", QJsonObject{{"token", "im-" + id}});
    }
    return {{"appuserid", id}, {"appusertoken", token}, {"userinfo", user}};
}

// Gives the raw bytes on disk, past the cached settings, or an empty array when the file cannot be
// opened.
QByteArray settingsText() {
    QFile file(UserDefaults::standard().filePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A new launch: settings and secrets read again from disk and from the store.
void relaunch() {
    // The flush goes first so that writes still under way are finished before the in-memory copy
    // is dropped and read again. Session::shared() is left as it is, so callers can compare
    // restored values with it.
    Keychain::instance().flush();
    Keychain::instance().resetForTesting();
    Keychain::instance().preload(SessionDefaults::keychainItemNames());
    UserDefaults::standard().reload();
}

// The child process of killedHalfWayLeavesNoSignIn: opens the secret store, says "ready", and on
// "go" signs in with the data in BROKER_SIGNIN_CHILD into the settings file
// BROKER_SIGNIN_SETTINGS, says "signed-in" and waits to be killed.
int signInChild() {
    UserDefaults::standard().setFilePath(qEnvironmentVariable("BROKER_SIGNIN_SETTINGS"));
    // The parent freezes the keyring once it has read "ready", so the store has to be opened
    // before that line goes out.
    Keychain::instance().hasStore();
    // std::endl also flushes. Standard output is a pipe here, and a line left in the buffer would
    // keep the parent waiting until its timeout.
    std::cout << "ready" << std::endl;
    std::string line;
    // Blocks until the parent writes its line, which it does only once the keyring is frozen.
    std::getline(std::cin, line);
    const QJsonObject signIn = QJsonDocument::fromJson(qgetenv("BROKER_SIGNIN_CHILD")).object();
    saveSignInSession(signIn, ProfileStep::Set);
    std::cout << "signed-in" << std::endl;
    // The event loop keeps the process alive and able to handle an answer from the store, so what
    // ends the sign-in is the parent's kill and not a normal exit.
    return QCoreApplication::exec();
}

}  // namespace

class TestSignInSession : public QObject {
    Q_OBJECT

private:
    // Calls of the login hook since init(), so a refused sign-in must leave it unchanged.
    int m_logins = 0;
    // Taken inside the hook, so it shows the session as login sees it, not as it looks after
    // saveSignInSession has returned.
    bool m_stateReadyAtLogin = false;
    platform::Window* m_window = nullptr;
    // Not set back in init(): it numbers the settings files, so each test and each data row starts
    // with a path of its own, from settings-1.json on.
    int m_settingsFiles = 0;

    // Waits until the sign-in store has written its settings.
    static bool stored() {
        // The login flag is the mark of a finished save. qWaitFor runs the event loop while it
        // polls, for up to 10 seconds, so the store's answer can be handled meanwhile.
        return QTest::qWaitFor([] { return SessionDefaults::login(); }, 10000);
    }

private Q_SLOTS:
    void init() {
        // The session is shared by the whole process, and without this a test would start with the
        // consultant of the one before.
        Session::shared().reset();
        UserDefaults::standard().setFilePath(
            QDir(testsupport::tempRoot())
                .filePath(QStringLiteral("settings-%1.json").arg(++m_settingsFiles)));
        // The notice appears once per run, and all tests share one run. Without the reset, a
        // notice shown in one test would use up the turn of the next.
        ui::SecretStoreNotice::resetForTesting();
        Keychain::instance().hasStore();  // asked before any test stops the store
        m_window = new platform::Window;
        m_window->makeKeyAndVisible();
        m_logins = 0;
        m_stateReadyAtLogin = false;
        // The hook keeps a pointer to this object, which main() holds until qExec has returned.
        // Each init() sets the hook anew.
        account::setLoginHook([this] {
            ++m_logins;
            // login works from the session state, which is complete before it runs.
            const Session& s = Session::shared();
            m_stateReadyAtLogin = s.isLogin && !s.userHeaders.isEmpty() && !s.userInfo.isEmpty();
        });
    }
    void cleanup() {
        // A failed check leaves a test at once, perhaps between lock() and unlock(). Unlocking
        // here keeps that failure from spreading to the tests after it.
        if (testsupport::TestKeyring::isLocked()) {
            QVERIFY(testsupport::TestKeyring::unlock());
        }
        delete m_window;
        m_window = nullptr;
        // Finishes this test's writes to the store before the next init() points the settings at
        // another file.
        Keychain::instance().flush();
    }

    void storesEverything() {
        QVERIFY(saveSignInSession(data("7", "tok-7")));
        QCOMPARE(m_logins, 1);
        QVERIFY(m_stateReadyAtLogin);
        const Session& s = Session::shared();
        QVERIFY(s.isLogin);
        QCOMPARE(s.userInfo.value("userid").toString(), QString("7"));
        QCOMPARE(s.profileInfo, s.userInfo);
        QCOMPARE(s.imTokenInfo.value("token").toString(), QString("im-7"));
        QCOMPARE(s.userHeaders, (QJsonObject{{"appuserid", "7"}, {"appusertoken", "tok-7"}}));
        QCOMPARE(s.messageCount, 0);
        QVERIFY(stored());

        relaunch();
        QVERIFY(SessionDefaults::login());
        const SessionDefaults::StoredSignIn restored = SessionDefaults::storedSignIn();
        QCOMPARE(restored.state, SessionDefaults::StoredState::SignedIn);
        // s still refers to the live session, which relaunch() does not touch, so this compares
        // what came back from storage with what was signed in.
        QCOMPARE(restored.headers, s.userHeaders);
        QCOMPARE(SessionDefaults::appUserId(), QString("7"));
        QCOMPARE(SessionDefaults::appUserToken(), QString("tok-7"));
        QCOMPARE(SessionDefaults::headerDe(), s.userHeaders);
        QCOMPARE(SessionDefaults::rcinfo().value("token").toString(), QString("im-7"));
        QCOMPARE(SessionDefaults::userInfo(), s.userInfo);
        QCOMPARE(SessionDefaults::messageCount(), 0);
        // Neither the tokens nor the consultant's name and ID number reach the settings file.
        const QByteArray text = settingsText();
        // The nickname has to be present: it shows that the file was read and holds the profile,
        // which gives the absences checked below their meaning.
        QVERIFY(text.contains("顾问7"));
        // The last entry keeps its closing quote so that it matches the key "realname" but not
        // "realnameverify", which begins with the same letters.
        for (const QByteArray& kept :
             {QByteArray("tok-7"), QByteArray("im-7"), QByteArray("110101199003074517"),
              QStringLiteral("王实名").toUtf8(), QByteArray("idnum"), QByteArray("realname\"")}) {
            QVERIFY2(!text.contains(kept), kept.constData());
        }
        QVERIFY(platform::AlertView::visibleAlerts().isEmpty());  // no notice
    }

    // The second reply carries no "rongyun", so an im-7 left over from the first consultant would
    // show up in the session or, after the relaunch, in rcinfo().
    void secondConsultantReplacesTheFirst() {
        Session::shared().messageCount = 5;
        QVERIFY(saveSignInSession(data("7", "tok-7")));
        QVERIFY(saveSignInSession(data("8", "tok-8", false)));
        const Session& s = Session::shared();
        QCOMPARE(s.userHeaders, (QJsonObject{{"appuserid", "8"}, {"appusertoken", "tok-8"}}));
        // Without "rongyun" there is no IM token: login fetches one.
        QVERIFY(s.imTokenInfo.isEmpty());
        QVERIFY(stored());
        relaunch();
        QCOMPARE(SessionDefaults::appUserToken(), QString("tok-8"));
        QVERIFY(SessionDefaults::rcinfo().isEmpty());
        QCOMPARE(SessionDefaults::userInfo().value("userid").toString(), QString("8"));
        QCOMPARE(SessionDefaults::storedSignIn().headers.value("appuserid").toString(),
                 QString("8"));
    }

    // With Keep, userInfo is replaced while profileInfo stays. In storesEverything, which passes
    // no step, both end up equal.
    void profileKeptOnSomePaths() {
        Session::shared().profileInfo = QJsonObject{{"gender", "2"}};
        QVERIFY(saveSignInSession(data("9", "tok-9"), ProfileStep::Keep));
        QCOMPARE(Session::shared().profileInfo, (QJsonObject{{"gender", "2"}}));
        QCOMPARE(Session::shared().userInfo.value("userid").toString(), QString("9"));
    }

    // A reply no one can sign in with: refused whole, nothing of it written or kept.
    void malformedDataSignsNoOneIn_data() {
        // The column is a QJsonValue because a reply need not be an object. The first rows get the
        // whole value wrong; the later ones start from id "3", token "t" and a user, and spoil or
        // drop one of the three.
        QTest::addColumn<QJsonValue>("input");
        const QJsonObject user{{"userid", "3"}};
        QTest::newRow("null") << QJsonValue(QJsonValue::Null);
        QTest::newRow("text") << QJsonValue("ok");
        QTest::newRow("number") << QJsonValue(0);
        // The object inside is a complete sign-in, so it is the array around it that gets the
        // reply refused.
        QTest::newRow("array") << QJsonValue(QJsonArray{data("3", "t")});
        QTest::newRow("empty object") << QJsonValue(QJsonObject());
        QTest::newRow("no id") << QJsonValue(
            QJsonObject{{"appusertoken", "t"}, {"userinfo", user}});
        QTest::newRow("number id")
            << QJsonValue(QJsonObject{{"appuserid", 3}, {"appusertoken", "t"}, {"userinfo", user}});
        QTest::newRow("empty id") << QJsonValue(
            QJsonObject{{"appuserid", ""}, {"appusertoken", "t"}, {"userinfo", user}});
        QTest::newRow("no token") << QJsonValue(
            QJsonObject{{"appuserid", "3"}, {"userinfo", user}});
        QTest::newRow("null token") << QJsonValue(QJsonObject{
            {"appuserid", "3"}, {"appusertoken", QJsonValue::Null}, {"userinfo", user}});
        QTest::newRow("number token") << QJsonValue(
            QJsonObject{{"appuserid", "3"}, {"appusertoken", 12345}, {"userinfo", user}});
        QTest::newRow("object token") << QJsonValue(QJsonObject{
            {"appuserid", "3"}, {"appusertoken", QJsonObject{{"t", 1}}}, {"userinfo", user}});
        QTest::newRow("no user") << QJsonValue(
            QJsonObject{{"appuserid", "3"}, {"appusertoken", "t"}});
        QTest::newRow("null user") << QJsonValue(
            QJsonObject{{"appuserid", "3"}, {"appusertoken", "t"}, {"userinfo", QJsonValue::Null}});
        QTest::newRow("text user") << QJsonValue(
            QJsonObject{{"appuserid", "3"}, {"appusertoken", "t"}, {"userinfo", "x"}});
        QTest::newRow("list user") << QJsonValue(
            QJsonObject{{"appuserid", "3"}, {"appusertoken", "t"}, {"userinfo", QJsonArray{}}});
    }
    // Runs each row twice: first with nobody signed in, then over a stored consultant, where a
    // partial write would damage something that already exists.
    void malformedDataSignsNoOneIn() {
        QFETCH(QJsonValue, input);
        QVERIFY(!account::isSignInData(input));
        QVERIFY(!saveSignInSession(input));
        QVERIFY(!Session::shared().isLogin);
        QVERIFY(Session::shared().userHeaders.isEmpty());
        QCOMPARE(m_logins, 0);
        QVERIFY(!QFile::exists(UserDefaults::standard().filePath()));  // nothing written

        // Over a signed-in consultant, the consultant stays as stored.
        QVERIFY(saveSignInSession(data("7", "tok-7")));
        QVERIFY(stored());
        // Taken after stored(), when the save is complete, so a later difference can come only
        // from the refused reply.
        const QByteArray before = settingsText();
        QVERIFY(!saveSignInSession(input));
        QCOMPARE(Session::shared().userHeaders.value("appuserid").toString(), QString("7"));
        QCOMPARE(m_logins, 1);
        // relaunch() flushes first, so a write that the refused reply had started would be in the
        // file before the bytes are compared.
        relaunch();
        QCOMPARE(settingsText(), before);
        QCOMPARE(SessionDefaults::storedSignIn().headers.value("appusertoken").toString(),
                 QString("tok-7"));
    }

    // The settings follow the secrets: while the store has not taken them, no "login".
    void settingsWaitForTheSecrets() {
        {
            // The block sets how long the freeze lasts: frozen is destroyed at its closing brace,
            // and only after that can stored() succeed.
            testsupport::FrozenKeyring frozen;
            QVERIFY(frozen.isFrozen());
            QVERIFY(saveSignInSession(data("5", "tok-5")));
            QVERIFY(Session::shared().isLogin);
            // Gives a settings write that did not wait for the store its chance to happen, so that
            // the next two checks would catch it.
            QCoreApplication::processEvents();
            QVERIFY(!SessionDefaults::login());
            QVERIFY(!QFile::exists(UserDefaults::standard().filePath()));
        }
        QVERIFY(stored());
        relaunch();
        QCOMPARE(SessionDefaults::storedSignIn().state, SessionDefaults::StoredState::SignedIn);
    }

    // Signed out before the store answered: the late answer writes nothing.
    void signOutBeforeTheStoreAnswersWins() {
        {
            testsupport::FrozenKeyring frozen;
            QVERIFY(frozen.isFrozen());
            QVERIFY(saveSignInSession(data("6", "tok-6")));
            // Comes while the secrets of consultant 6 are still waiting for the frozen store, so
            // the answer arrives after the sign-out.
            SessionDefaults::setLogin(false);
        }
        // A true result means the store did take the secrets. Together with the event processing
        // that follows, the late answer has had its turn before the settings are looked at.
        QVERIFY(Keychain::instance().flush());
        QCoreApplication::processEvents();
        relaunch();
        QVERIFY(!SessionDefaults::login());
        QVERIFY(!UserDefaults::standard().contains(SessionDefaults::kAppUserId));
    }

    // A store that refuses (locked): signed in for this run only, said once in the window.
    void refusedSecretsLastTheRunOnly() {
        // Puts a complete sign-in on disk first, so the test can show that a refused one removes
        // it instead of leaving consultant 7 for the next launch.
        QVERIFY(saveSignInSession(data("7", "tok-7")));
        QVERIFY(stored());
        QVERIFY(testsupport::TestKeyring::lock());

        // True although the keyring is locked: the result covers the sign-in of this run, and the
        // store's refusal comes later.
        QVERIFY(saveSignInSession(data("8", "tok-8")));
        QVERIFY(Session::shared().isLogin);
        QCOMPARE(Session::shared().userHeaders.value("appuserid").toString(), QString("8"));
        QTRY_COMPARE(platform::AlertView::visibleAlerts().size(), 1);
        platform::AlertView* notice = platform::AlertView::visibleAlerts().first();
        QCOMPARE(notice->title(), QStringLiteral("提示"));
        QCOMPARE(notice->message(), ui::SecretStoreNotice::text());
        QCOMPARE(notice->buttonTitleAtIndex(0), QStringLiteral("确定"));
        // The last sign-in is not stored, so neither is the one before it: the next launch
        // starts signed out.
        QVERIFY(!SessionDefaults::login());
        QCOMPARE(UserDefaults::standard().stringForKey(SessionDefaults::kAppUserId), QString());
        // Both nicknames, 顾问7 and 顾问8, begin with this text, so one check covers the old profile
        // and the new.
        QVERIFY(!settingsText().contains("顾问"));

        notice->buttonAt(0)->click();
        QVERIFY(saveSignInSession(data("9", "tok-9")));
        // A false result confirms that the store refused again, so the missing alert below is not
        // just an answer that has yet to come.
        QVERIFY(!Keychain::instance().flush());
        QCoreApplication::processEvents();
        QVERIFY(platform::AlertView::visibleAlerts().isEmpty());  // once per run

        // Unlocked before the relaunch, so that the signed-out state reflects what is stored and
        // not a keyring that cannot be read.
        QVERIFY(testsupport::TestKeyring::unlock());
        relaunch();
        QCOMPARE(SessionDefaults::storedSignIn().state, SessionDefaults::StoredState::SignedOut);
    }

    // A sign-in killed half-way (the store still busy with its secrets) leaves no "login" for
    // the next launch.
    void killedHalfWayLeavesNoSignIn() {
        const QString settings = UserDefaults::standard().filePath();
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // This variable is both the child's data and the switch that makes main() run
        // signInChild() instead of the tests.
        environment.insert(QStringLiteral("BROKER_SIGNIN_CHILD"),
                           QString::fromUtf8(QJsonDocument(data("4", "tok-4")).toJson()));
        environment.insert(QStringLiteral("BROKER_SIGNIN_SETTINGS"), settings);
        child.setProcessEnvironment(environment);
        // Only the error output is passed through. Standard output stays readable here, as it
        // carries the two lines the parent waits for.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForStarted());
        QVERIFY(child.waitForReadyRead(20000));
        QCOMPARE(child.readLine().trimmed(), QByteArray("ready"));
        {
            testsupport::FrozenKeyring frozen;
            QVERIFY(frozen.isFrozen());
            child.write("go\n");
            // The line arrives while the keyring is frozen, which also shows that
            // saveSignInSession returns without waiting for the store.
            QVERIFY(child.waitForReadyRead(20000));
            QCOMPARE(child.readLine().trimmed(), QByteArray("signed-in"));
            // Killed and waited for inside the block, so the child is gone before the keyring
            // answers again and cannot finish its save.
            child.kill();
            QVERIFY(child.waitForFinished());
        }
        // The child wrote, if at all, from another process, so the file must be read again before
        // this process's settings say anything about it.
        UserDefaults::standard().reload();
        QVERIFY(!SessionDefaults::login());
        relaunch();
        QCOMPARE(SessionDefaults::storedSignIn().state, SessionDefaults::StoredState::SignedOut);
    }
};

int main(int argc, char** argv) {
    testsupport::initEnvironment();
    QApplication app(argc, argv);
    // Placed after the QApplication because signInChild() ends in exec(), which needs an
    // application object.
    if (qEnvironmentVariableIsSet("BROKER_SIGNIN_CHILD")) {
        return signInChild();
    }
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestSignInSession tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_signinsession.moc"
