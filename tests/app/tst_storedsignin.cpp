// A sign-in kept across launches: through the screens against the demo service, relaunched with
// the secret store working, absent, locked, or missing the sign-in's secrets. Nothing secret and
// no ID number ever lands in a file of the config or data folders.
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "app/AppDelegate.h"
#include "app/PageController.h"
#include "core/DBHelper.h"
#include "core/MyKeyChainManager.h"
#include "core/Session.h"
#include "core/SessionDefaults.h"
#include "platform/AlertView.h"
#include "platform/Keychain.h"
#include "platform/Paths.h"
#include "platform/TabBar.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "sandbox/lib/DemoAccounts.h"
#include "sandbox/lib/DemoModules.h"
#include "sandbox/lib/DemoService.h"
#include "sandbox/lib/KitRelay.h"
#include "sandbox/lib/Server.h"
#include "support/AppFixture.h"
#include "support/NoSessionBus.h"
#include "support/TestEnvironment.h"
#include "support/TestKeyring.h"
#include "ui/SecretStoreNotice.h"

using app::AppDelegate;
using core::Session;
using core::SessionDefaults;
using platform::AlertView;
using platform::Keychain;
using testsupport::TestKeyring;

namespace {

constexpr QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadUser | QFileDevice::WriteUser;
constexpr QFileDevice::Permissions kOwnerFolder =
    kOwnerFile | QFileDevice::ExeOwner | QFileDevice::ExeUser;

using testsupport::NoSessionBus;

}  // namespace

class TestStoredSignIn : public QObject {
    Q_OBJECT

private:
    sandbox::Server m_server;
    sandbox::KitRelay m_relay;
    std::unique_ptr<sandbox::DemoService> m_demo;
    std::unique_ptr<AppDelegate> m_app;

    template <typename T>
    T* visible(const QString& name) const {
        for (T* widget : platform::Window::keyWindow()->findChildren<T*>(name)) {
            if (widget->isVisible()) {
                return widget;
            }
        }
        return nullptr;
    }

    static void type(QLineEdit* field, const QString& text) {
        QVERIFY(field);
        field->setFocus();
        for (const QChar c : text) {
            QTest::keyClick(field, c.toLatin1());
        }
    }

    static QStringList alertMessages() {
        QStringList texts;
        for (AlertView* alert : AlertView::visibleAlerts()) {
            texts << alert->message();
        }
        return texts;
    }

    static void dismissAlerts() {
        for (AlertView* alert : AlertView::visibleAlerts()) {
            alert->dismissWithClickedButtonIndex(0, false);
        }
    }

    void launch() {
        m_app = std::make_unique<AppDelegate>();
        QVERIFY(m_app->didFinishLaunchingWithOptions());
        QTRY_VERIFY(m_app->pageController());
        // The stored session is read once the first frame is on the screen.
        QTRY_VERIFY(m_app->isLaunchComplete());
    }

    // The application quits and starts again: memory goes, the files and the store stay.
    void relaunch() {
        m_app.reset();
        testsupport::resetProcess(m_server.baseUrl(), m_relay.baseUrl());
        launch();
    }

    // The demo consultant signs in from the "my" tab with a code, as a person would.
    void signInThroughTheScreens() {
        m_app->pageController()->tabBar()->buttonAt(4)->click();
        signInOnTheShownScreen();
    }

    // The same on a sign-in screen already up.
    void signInOnTheShownScreen() {
        app::PageController* page = m_app->pageController();
        QTRY_VERIFY(visible<QLineEdit>(QStringLiteral("phoneNum")));
        type(visible<QLineEdit>(QStringLiteral("phoneNum")), sandbox::DemoAccounts::kDemoMobile);
        QTest::mouseClick(visible<QPushButton>(QStringLiteral("getCodeBtn")), Qt::LeftButton);
        // The code's reply has arrived once the tip names the masked number.
        QTRY_VERIFY(
            visible<QLabel>(QStringLiteral("tips")) &&
            visible<QLabel>(QStringLiteral("tips"))->text().contains(QStringLiteral("****")));
        type(visible<QLineEdit>(QStringLiteral("codeNum")), sandbox::DemoAccounts::kDemoCode);
        QTest::mouseClick(visible<QPushButton>(QStringLiteral("nextBtn")), Qt::LeftButton);
        QTRY_VERIFY(Session::shared().isLogin);
        QTRY_VERIFY(!page->presentedViewController());
    }

    QString demoUserId() const {
        return m_demo->accounts().userIdForMobile(sandbox::DemoAccounts::kDemoMobile);
    }

    // The files under the test's config and data folders holding any of the texts.
    static QStringList filesHoldingAnyOf(const QList<QByteArray>& texts) {
        QStringList found;
        QDirIterator it(testsupport::tempRoot(), QDir::Files | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly)) {
                continue;
            }
            const QByteArray content = file.readAll();
            for (const QByteArray& text : texts) {
                if (!text.isEmpty() && content.contains(text)) {
                    found << file.fileName() + QStringLiteral(": ") + QString::fromUtf8(text);
                }
            }
        }
        return found;
    }

    // What must never be in a file: the user's token, the IM token, the ID number and the name.
    QList<QByteArray> secretsOfTheSession() const {
        const Session& session = Session::shared();
        return {session.userHeaders.value(QStringLiteral("appusertoken")).toString().toUtf8(),
                session.imTokenInfo.value(QStringLiteral("token")).toString().toUtf8(),
                QByteArray("110101199003074518"), QStringLiteral("王演示").toUtf8()};
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_server.start());
        QVERIFY(m_relay.start());
        m_demo = std::make_unique<sandbox::DemoService>(&m_server);
        sandbox::addDemoModules(*m_demo);  // the screens a stored sign-in opens read them
        QVERIFY(m_demo->loadData());
        m_demo->install();
    }

    void init() {
        testsupport::resetApp(m_server.baseUrl(), m_relay.baseUrl());
        m_relay.setAcceptDemoTokens(true);
        m_server.clearRequests();
        Keychain::instance().flush();
    }

    void cleanup() {
        dismissAlerts();
        m_app.reset();
        if (TestKeyring::isLocked()) {
            QVERIFY(TestKeyring::unlock());
        }
    }

    // A consultant signs in, quits and starts again: still signed in, the IM service connects,
    // and the folders hold no secret, no ID number and no real name, for the owner only.
    void signedInAcrossARestartWithNothingSecretOnDisk() {
        launch();
        signInThroughTheScreens();
        QTRY_VERIFY(SessionDefaults::login());
        const QJsonObject headers = Session::shared().userHeaders;
        QCOMPARE(headers.value(QStringLiteral("appuserid")).toString(), demoUserId());
        const QList<QByteArray> secrets = secretsOfTheSession();
        QVERIFY(!secrets.first().isEmpty());

        relaunch();
        QVERIFY(Session::shared().isLogin);
        QCOMPARE(Session::shared().userHeaders, headers);
        QCOMPARE(Session::shared().userInfo.value(QStringLiteral("idnum")).toString(),
                 QStringLiteral("110101199003074518"));
        QTRY_VERIFY(m_relay.isImUserConnected(demoUserId()));
        QVERIFY(alertMessages().isEmpty());
        QCOMPARE(filesHoldingAnyOf(secrets), QStringList());

        const QString settings = platform::UserDefaults::standard().filePath();
        QCOMPARE(QFile::permissions(settings), kOwnerFile);
        QCOMPARE(QFile::permissions(platform::Paths::configDir()), kOwnerFolder);
        QCOMPARE(QFile::permissions(platform::Paths::dataDir()), kOwnerFolder);
        const QString database = core::DBHelper::databasePathForUser(demoUserId());
        QTRY_VERIFY(QFile::exists(database));
        QCOMPARE(QFile::permissions(database), kOwnerFile);
        QCOMPARE(QFile::permissions(platform::Paths::documentsDir()), kOwnerFolder);
    }

    // No secret store: the window says once that the sign-in lasts this run; the next launch
    // starts signed out; nothing of it is in a file.
    void withoutAStoreTheSignInLastsTheRun() {
        NoSessionBus noBus;
        testsupport::resetProcess(m_server.baseUrl(), m_relay.baseUrl());
        launch();
        QCOMPARE(alertMessages(), QStringList{ui::SecretStoreNotice::text()});
        dismissAlerts();

        signInThroughTheScreens();
        QVERIFY(!Session::shared().userHeaders.isEmpty());
        const QList<QByteArray> secrets = secretsOfTheSession();
        QCoreApplication::processEvents();
        QVERIFY(alertMessages().isEmpty());  // said once
        QVERIFY(!SessionDefaults::login());
        QCOMPARE(filesHoldingAnyOf(secrets), QStringList());

        relaunch();
        QVERIFY(!Session::shared().isLogin);
        QVERIFY(Session::shared().userHeaders.isEmpty());
        QCOMPARE(alertMessages(), QStringList{ui::SecretStoreNotice::text()});  // a new run
    }

    // "login" set but the user's header fields cannot be read back: a signed-out start, and the
    // broken sign-in is forgotten.
    void loginWithoutReadableHeadersStartsSignedOut_data() {
        QTest::addColumn<QString>("damage");
        QTest::newRow("headers missing") << QStringLiteral("missing");
        QTest::newRow("headers unreadable") << QStringLiteral("unreadable");
        QTest::newRow("no token") << QStringLiteral("no token");
        QTest::newRow("token not text") << QStringLiteral("number");
    }
    void loginWithoutReadableHeadersStartsSignedOut() {
        QFETCH(QString, damage);
        testsupport::storeSignedInSession(QStringLiteral("1001"),
                                          QStringLiteral("demo-token-1001"));
        const QString item = SessionDefaults::keychainItemName(SessionDefaults::kHeaderDe);
        if (damage == QLatin1String("missing")) {
            Keychain::instance().remove(item);
        } else if (damage == QLatin1String("unreadable")) {
            Keychain::instance().write(item, "{not an archive");
        } else if (damage == QLatin1String("no token")) {
            SessionDefaults::setHeaderDe({{QStringLiteral("appuserid"), QStringLiteral("1001")}});
        } else {
            SessionDefaults::setHeaderDe({{QStringLiteral("appuserid"), QStringLiteral("1001")},
                                          {QStringLiteral("appusertoken"), 4242}});
        }
        QVERIFY(Keychain::instance().flush());

        relaunch();
        QVERIFY(!Session::shared().isLogin);
        QVERIFY(Session::shared().userHeaders.isEmpty());
        QVERIFY(!SessionDefaults::login());
        QCOMPARE(platform::UserDefaults::standard().stringForKey(SessionDefaults::kAppUserId),
                 QString());
        QCOMPARE(m_relay.connectedImUsers(), QStringList());
        QCOMPARE(m_server.requestCount(QStringLiteral("/userbase/getrongyuntoken")), 0);
    }

    // A locked store whose unlock prompt is cancelled: signed out for this run, and the stored
    // sign-in is kept for the next launch with the store unlocked.
    void lockedStoreAtLaunchKeepsTheSignIn() {
        testsupport::storeSignedInSession(QStringLiteral("1001"),
                                          QStringLiteral("demo-token-1001"));
        QVERIFY(Keychain::instance().flush());
        QVERIFY(TestKeyring::lock());

        relaunch();
        QVERIFY(!Session::shared().isLogin);
        QVERIFY(Session::shared().userHeaders.isEmpty());
        QVERIFY(SessionDefaults::login());

        QVERIFY(TestKeyring::unlock());
        relaunch();
        QVERIFY(Session::shared().isLogin);
        QCOMPARE(Session::shared().userHeaders,
                 (QJsonObject{{QStringLiteral("appuserid"), QStringLiteral("1001")},
                              {QStringLiteral("appusertoken"), QStringLiteral("ut-1001")}}));
        QTRY_VERIFY(m_relay.isImUserConnected(QStringLiteral("1001")));
    }

    // A settings file an earlier version wrote loses the ID number and the real name at the
    // next launch; the consultant keeps them.
    void olderSettingsLoseThePersonalData() {
        testsupport::storeSignedInSession(QStringLiteral("1001"),
                                          QStringLiteral("demo-token-1001"));
        QVariantMap older =
            platform::UserDefaults::standard().dictionaryForKey(SessionDefaults::kUserInfo);
        older.insert(QStringLiteral("idnum"), QStringLiteral("110101199003074518"));
        older.insert(QStringLiteral("realname"), QStringLiteral("王演示"));
        platform::UserDefaults::standard().setObject(older, SessionDefaults::kUserInfo);
        QVERIFY(Keychain::instance().flush());

        relaunch();
        QVERIFY(Session::shared().isLogin);
        QCOMPARE(Session::shared().userInfo.value(QStringLiteral("idnum")).toString(),
                 QStringLiteral("110101199003074518"));
        QCOMPARE(Session::shared().userInfo.value(QStringLiteral("realname")).toString(),
                 QStringLiteral("王演示"));
        QVERIFY(Keychain::instance().flush());
        QCOMPARE(filesHoldingAnyOf(
                     {QByteArray("110101199003074518"), QStringLiteral("王演示").toUtf8()}),
                 QStringList());
        relaunch();
        QCOMPARE(Session::shared().userInfo.value(QStringLiteral("idnum")).toString(),
                 QStringLiteral("110101199003074518"));
    }

    // A stored sign-in the service no longer takes (it was restarted): 系统消息's first page
    // ends the session, and once the consultant has signed in again the page lists the
    // messages without a pull.
    void aRefusedStoredSignInListsTheMessagesAfterTheNewOne() {
        testsupport::storeSignedInSession(QStringLiteral("1001"),
                                          QStringLiteral("demo-token-1001"));
        QVERIFY(Keychain::instance().flush());
        relaunch();
        QVERIFY(Session::shared().isLogin);
        const QString listPath = QStringLiteral("/message/list");
        m_server.clearRequests();

        m_app->pageController()->tabBar()->buttonAt(3)->click();
        QTRY_VERIFY(visible<QPushButton>(QStringLiteral("systemMessageRow")));
        QTest::mouseClick(visible<QPushButton>(QStringLiteral("systemMessageRow")), Qt::LeftButton);
        QTRY_COMPARE(m_server.requestCount(listPath), 1);
        QTRY_VERIFY(m_app->pageController()->presentedViewController());  // the sign-in
        QVERIFY(!Session::shared().isLogin);
        dismissAlerts();

        signInOnTheShownScreen();
        QTRY_COMPARE(m_server.requestCount(listPath), 2);
        QCOMPARE(QString::fromUtf8(m_server.requests(listPath).last().header("appusertoken")),
                 Session::shared().signInToken());
        QTRY_VERIFY(visible<QWidget>(QStringLiteral("systemMsgTableViewCell")));
        QVERIFY(alertMessages().isEmpty());
    }

    void cleanupTestCase() {
        dismissAlerts();
        m_app.reset();
        m_demo.reset();
    }
};

BROKER_TEST_MAIN(TestStoredSignIn)
#include "tst_storedsignin.moc"
