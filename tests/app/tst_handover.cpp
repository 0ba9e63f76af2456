// What a launch is asked to do, and how a second launch hands it to the running instance: a
// quick action, an address coming back from WeChat (openURL) or an opened notification
// (didReceiveLocalNotification), each bringing the window to the front.
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "app/AppDelegate.h"
#include "app/LaunchRequest.h"
#include "app/PageController.h"
#include "app/SingleInstance.h"
#include "core/Session.h"
#include "declarations/DeclarationHelpSheet.h"
#include "declarations/DeclarationViewController.h"
#include "kits/push/PushKit.h"
#include "kits/share/ShareKit.h"
#include "platform/Device.h"
#include "platform/Editing.h"
#include "platform/KeyboardAccessoryBar.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/TextField.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "support/AppFixture.h"
#include "support/TestEnvironment.h"

using app::LaunchRequest;
using app::SingleInstance;

namespace {
const QUrl kWeChatReturn(QStringLiteral("wxf31df747ea80dc82://oauth?code=0a1b&state=123"));
}

class HandOverTest : public QObject {
    Q_OBJECT

private:
    testsupport::AppFixture f;
    QTemporaryDir m_dir;
    int m_counter = 0;

    QString socketName() {
        return m_dir.filePath(QStringLiteral("handover-%1.sock").arg(++m_counter));
    }

private Q_SLOTS:
    void initTestCase() { f.start(); }
    void init() { f.reset(); }
    void cleanup() { f.delegate.reset(); }

    void launchArguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("action");
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QString>("notificationBody");  // "-": none
        QTest::addColumn<QByteArray>("messageStart");
        QTest::newRow("nothing") << QStringList{"brokerapp"} << 0 << QUrl() << "-"
                                 << QByteArray("activate");
        QTest::newRow("quick action") << QStringList{"brokerapp", "--action=3"} << 3 << QUrl()
                                      << "-" << QByteArray("action 3");
        QTest::newRow("address as %u") << QStringList{"brokerapp", kWeChatReturn.toString()} << 0
                                       << kWeChatReturn << "-" << QByteArray("url ");
        QTest::newRow("--url=") << QStringList{"brokerapp", "--url=" + kWeChatReturn.toString()}
                                << 0 << kWeChatReturn << "-" << QByteArray("url ");
        QTest::newRow("notification")
            << QStringList{"brokerapp", R"(--notification={"alertBody":"还款提醒"})"} << 0 << QUrl()
            << "还款提醒" << QByteArray("notification ");
        QTest::newRow("notification that is not an object")
            << QStringList{"brokerapp", "--notification=[1,2]"} << 0 << QUrl() << "-"
            << QByteArray("activate");
        QTest::newRow("a file path is no address") << QStringList{"brokerapp", "/tmp/x.txt"} << 0
                                                   << QUrl() << "-" << QByteArray("activate");
    }
    void launchArguments() {
        QFETCH(QStringList, arguments);
        QFETCH(int, action);
        QFETCH(QUrl, url);
        QFETCH(QString, notificationBody);
        QFETCH(QByteArray, messageStart);
        const LaunchRequest request = LaunchRequest::fromArguments(arguments);
        QCOMPARE(request.action.value_or(0), action);
        QCOMPARE(request.url, url);
        QCOMPARE(request.notification.has_value(), notificationBody != "-");
        if (request.notification) {
            QCOMPARE(request.notification->value("alertBody").toString(), notificationBody);
        }
        QVERIFY(request.message().startsWith(messageStart));
        QVERIFY(SingleInstance::isMessage(request.message()));
    }

    // Messages that are not well formed are neither sent nor acted on.
    void malformedHandOvers_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("url, not base64") << QByteArray("url %%%");
        QTest::newRow("url without a scheme") << "url " + QByteArray("no scheme").toBase64();
        QTest::newRow("notification, an array") << "notification " + QByteArray("[1]").toBase64();
        QTest::newRow("notification, not JSON") << "notification " + QByteArray("{").toBase64();
        QTest::newRow("too long") << "url " + QByteArray(3000, 'A');
    }
    void malformedHandOvers() {
        QFETCH(QByteArray, line);
        QVERIFY(!SingleInstance::isMessage(line));
        const QString name = socketName();
        SingleInstance first(name);
        QCOMPARE(first.start(), SingleInstance::Role::Primary);
        QSignalSpy urls(&first, &SingleInstance::urlRequested);
        QSignalSpy notifications(&first, &SingleInstance::notificationRequested);
        QVERIFY(!SingleInstance::sendMessage(name, line));
        QLocalSocket client;  // written by hand, as another program might
        client.connectToServer(name);
        QVERIFY(client.waitForConnected(1000));
        client.write(line + '\n');
        QVERIFY(client.waitForBytesWritten(1000) || client.bytesToWrite() == 0);
        QTRY_COMPARE(client.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(urls.size(), 0);
        QCOMPARE(notifications.size(), 0);
    }

    // The running application: each hand-over brings the window back and reaches its callback.
    void handOverReachesTheDelegate() {
        f.launch();
        const QString name = socketName();
        SingleInstance instance(name);
        QCOMPARE(instance.start(), SingleInstance::Role::Primary);
        f.delegate->listenTo(&instance);
        platform::Window* window = f.delegate->window();

        window->setWindowState(Qt::WindowMinimized);
        QVERIFY(f.delegate->isInBackground());
        QVERIFY(SingleInstance::sendMessage(name, SingleInstance::urlMessage(kWeChatReturn)));
        QTRY_COMPARE(kits::share::ShareKit::shared().openedURLs(), QList<QUrl>{kWeChatReturn});
        QVERIFY(!(window->windowState() & Qt::WindowMinimized));
        QVERIFY(!f.delegate->isInBackground());

        const QVariantMap opened{{"alertBody", "还款提醒"}, {"id", 7}};
        QVERIFY(SingleInstance::sendMessage(name, SingleInstance::notificationMessage(opened)));
        QTRY_COMPARE(kits::push::PushKit::shared()->shownLocalNotifications().size(), 1);
        QCOMPARE(kits::push::PushKit::shared()->shownLocalNotifications().first().toMap().value(
                     "alertBody"),
                 QVariant("还款提醒"));
    }

    // A quick action handed over while a field is being typed in: the window is inactive until
    // the second start's request has been done, so no focus change tells the field; the new form
    // ends that typing all the same, through the field's own end, as a person's press before a
    // push does. The keyboard bar goes, keys reach no field, and back on the first form its field
    // is no longer in an edit.
    void aHandedOverActionEndsTheTyping() {
        platform::Device::setSystemVersion("10.3");
        for (int i = 0; i < 3; ++i) {
            f.launch();  // from the third start on, the actions act
        }
        QVERIFY(!core::Session::shared().isNewVersion);
        const QString name = socketName();
        SingleInstance instance(name);
        QCOMPARE(instance.start(), SingleInstance::Role::Primary);
        f.delegate->listenTo(&instance);
        auto* stack =
            qobject_cast<platform::NavigationController*>(f.page()->viewControllers().value(0));
        QVERIFY(stack);
        const auto formOnTop = [stack] {
            return qobject_cast<declarations::DeclarationViewController*>(
                stack->topViewController());
        };

        // The form asks for the loan types as it opens.
        f.server.replyEnvelope("/quick2/getproducttype", 0, QJsonObject{{"list", QJsonArray()}});
        QVERIFY(SingleInstance::sendMessage(name, SingleInstance::actionMessage(1)));
        QTRY_VERIFY(formOnTop());
        QTRY_VERIFY(f.screen.overlaysClear());
        declarations::DeclarationViewController* first = formOnTop();
        auto* amount = first->findChild<platform::TextField*>("moneyD");
        QVERIFY(amount);
        f.screen.click(amount);
        f.screen.typeKeys("12");
        QVERIFY(platform::isEditingInProgress(amount));
        platform::KeyboardAccessoryBar* bar = amount->inputAccessoryView();
        QVERIFY(bar && bar->isVisible());

        f.screen.deactivateWindow();  // the person is at the shell that starts the action
        QVERIFY(SingleInstance::sendMessage(name, SingleInstance::actionMessage(1)));
        QTRY_VERIFY(formOnTop() && formOnTop() != first);
        declarations::DeclarationViewController* second = formOnTop();
        f.screen.activateWindow();  // as the window manager does once the action is done
        QTRY_VERIFY(f.screen.overlaysClear());
        QVERIFY(!platform::isEditingInProgress(amount));
        QCOMPARE(amount->text(), QStringLiteral("12.00"));  // its end's own rule
        QVERIFY(!bar->isVisible());
        f.screen.typeKeys("34");
        QCOMPARE(amount->text(), QStringLiteral("12.00"));
        QCOMPARE(second->findChild<platform::TextField*>("moneyD")->text(), QString());

        f.screen.click(stack->navigationBar()->backButton());
        QTRY_COMPARE(formOnTop(), first);
        QVERIFY(!bar->isVisible());
        QVERIFY(!platform::isEditingInProgress(amount));
        // A click into the field begins a new edit, with its bar.
        f.screen.click(amount);
        QVERIFY(platform::isEditingInProgress(amount));
        QVERIFY(bar->isVisible());
    }

    // The first launch's own request is handled the same way.
    void firstLaunchRequest() {
        f.launch();
        f.delegate->handleLaunchRequest(LaunchRequest::fromArguments(
            {"brokerapp", kWeChatReturn.toString(), R"(--notification={"alertBody":"a"})"}));
        QCOMPARE(kits::share::ShareKit::shared().openedURLs(), QList<QUrl>{kWeChatReturn});
        QCOMPARE(kits::push::PushKit::shared()->shownLocalNotifications().size(), 1);
    }

    // Window activation is the application becoming active.
    void activationTellsTheShareKit() {
        f.launch();
        platform::Window* window = f.delegate->window();
        const int before = kits::share::ShareKit::shared().becameActiveCount();
        QEvent deactivate(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(window, &deactivate);
        window->activateWindow();
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(window, &activate);
        QTRY_VERIFY(kits::share::ShareKit::shared().becameActiveCount() > before);
    }

    // The application binary, launched a second time with an address, hands it over and ends.
    void secondLaunchOfTheBinaryHandsOverTheAddress() {
        const QString binary = QCoreApplication::applicationDirPath() + "/../app/brokerapp";
        if (!QFileInfo(binary).isExecutable()) {
            QSKIP("the application binary is not built");
        }
        // The binary's settings file decides its socket: the default one under its own names.
        const QString organization = QCoreApplication::organizationName();
        const QString application = QCoreApplication::applicationName();
        const QString testDefaults = platform::UserDefaults::standard().filePath();
        QCoreApplication::setOrganizationName("LoanBroker");
        QCoreApplication::setApplicationName("LoanBroker");
        platform::UserDefaults::standard().setFilePath(QString());
        const QString name = SingleInstance::applicationServerName();
        platform::UserDefaults::standard().setFilePath(testDefaults);
        QCoreApplication::setOrganizationName(organization);
        QCoreApplication::setApplicationName(application);

        SingleInstance first(name);
        QCOMPARE(first.start(), SingleInstance::Role::Primary);
        QSignalSpy urls(&first, &SingleInstance::urlRequested);
        QProcess second;
        second.setProcessChannelMode(QProcess::ForwardedChannels);
        second.start(binary, {kWeChatReturn.toString()});
        QVERIFY(second.waitForStarted(10000));
        QTRY_COMPARE_WITH_TIMEOUT(urls.size(), 1, 20000);
        QCOMPARE(urls.first().first().toUrl(), kWeChatReturn);
        QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 20000);
        QCOMPARE(second.exitCode(), 0);
    }
};

BROKER_TEST_MAIN(HandOverTest)
#include "tst_handover.moc"
