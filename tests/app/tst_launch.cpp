/*
 * Starts the application delegate against a local server and relay and checks what a launch leaves
 * behind: the order of kit calls, the restored session, the version flag, the quick actions and
 * the reactions to background and foreground. The kits, the session and the user defaults are
 * process-wide objects, so the tests read results from them rather than from the delegate alone.
 * What a launch has to find, such as a stored session, a device model or a configuration file,
 * must be put in place after the reset in init() and before the launch. Tests that look at the
 * time before the first frame build the delegate themselves; the others go through the fixture's
 * launch().
 */
#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "app/AppDelegate.h"
#include "app/AppKits.h"
#include "app/AppScenes.h"
#include "app/PageController.h"
#include "core/Global.h"
#include "core/MyUUIDManager.h"
#include "core/Session.h"
#include "core/SessionDefaults.h"
#include "home/HomeViewController.h"
#include "kits/analytics/Analytics.h"
#include "kits/hotpatch/HotPatch.h"
#include "kits/im/RCIM.h"
#include "kits/location/LocationKit.h"
#include "kits/location/MapKit.h"
#include "kits/push/PushKit.h"
#include "kits/share/ShareKit.h"
#include "kits/supportchat/SupportChat.h"
#include "platform/AlertView.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/NavigationBar.h"
#include "platform/Paths.h"
#include "platform/QtTexts.h"
#include "platform/SceneRegistry.h"
#include "platform/StatusBarNotice.h"
#include "platform/TabBar.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "sandbox/lib/KitRelay.h"
#include "sandbox/lib/Server.h"
#include "support/AppFixture.h"
#include "support/TestEnvironment.h"

using app::AppDelegate;
using app::AppKits;
using app::PageController;
using core::Session;

class LaunchTest : public QObject {
    Q_OBJECT

private:
    // Shared by all tests. The server and relay are started once and stay up, while the delegate
    // is replaced by each launch and dropped in cleanup().
    testsupport::AppFixture f;

private Q_SLOTS:
    void initTestCase() { f.start(); }

    // Qt Test calls this before each test function and before each row of a data-driven one, so
    // whatever a test body stores comes after the reset and is still there for its launch.
    void init() { f.reset(); }

    // Runs after a failed check too, because a failing QVERIFY or QCOMPARE only returns from the
    // test function. The delegate is therefore gone before the next reset.
    void cleanup() { f.delegate.reset(); }

    // Every kit is configured, in the launch's order, before the restored session connects.
    void kitsAreConfiguredInOrder() {
        testsupport::storeSignedInSession(QStringLiteral("1001"),
                                          QStringLiteral("demo-token-1001"));
        f.launch();

        // The whole list is compared, so an added, missing, repeated or moved call fails the test.
        // A new kit call in the launch needs its entry here, at its exact place. The four equal
        // registerMessageType entries stand for the four message types checked below.
        const QStringList expected{
            "hotpatch.run", "map.setApiKey", "location.setApiKey",
            "supportchat.setLinkCardsEnabled", "supportchat.init", "im.init", "share.setAppKey",
            "share.setWeChat", "analytics.start", "im.setConnectionStatusDelegate",
            "im.setPortraitSize", "im.registerMessageType", "im.registerMessageType",
            "im.registerMessageType", "im.registerMessageType", "im.setDataSources",
            "im.setReceiveMessageDelegate", "push.registerForRemoteNotificationTypes", "push.setup",
            // the restored session
            "push.setAlias", "supportchat.login", "im.connect"};
        QCOMPARE(AppKits::calls(), expected);

        QCOMPARE(kits::hotpatch::HotPatch::shared().ranScripts(),
                 QStringList{kits::hotpatch::HotPatch::kBundledScript});
        QCOMPARE(kits::location::MapKit::shared().apiKey(), "c5dc0152b1b3d773f8c56eb61d8100ff");
        QCOMPARE(kits::location::LocationKit::shared().apiKey(),
                 "c5dc0152b1b3d773f8c56eb61d8100ff");
        const auto& chat = kits::supportchat::SupportChat::shared();
        QVERIFY(!chat.linkCardsEnabled());
        QCOMPARE(chat.siteId(), "kf_4068");
        QCOMPARE(chat.sdkKey(), "F44554D7-37AE-4ED5-A6E2-57EC166AC39E");
        QCOMPARE(chat.userId(), "1001");
        QCOMPARE(chat.userLevel(), "0");
        auto* im = kits::im::RCIM::shared();
        QCOMPARE(im->appKey(), "rurflvnwjvq19");
        // The order counts here as well, since two lists are compared and not two sets.
        QCOMPARE(im->registeredMessageTypes(), (QStringList{"RBK:ProductMessage", "RBK:PhoneMsg",
                                                            "RBK:PhoneAgree", "RBK:PhoneReject"}));
        QCOMPARE(im->globalConversationAvatarStyle, int(kits::im::AvatarStyle_Cycle));
        QCOMPARE(im->globalMessageAvatarStyle, int(kits::im::AvatarStyle_Cycle));
        QVERIFY(im->enableTypingStatus && im->enableReadReceipt && im->showUnknownMessage);
        QVERIFY(im->disableMessageNotification);
        // Both delegates are compared by address, which shows that the shared kit points to the
        // delegate of this launch and not to one from an earlier test.
        QVERIFY(im->connectionStatusDelegate() == f.delegate.get());
        QVERIFY(im->receiveMessageDelegate() == f.delegate.get());
        QVERIFY(im->userInfoDataSource() != nullptr);
        QCOMPARE(kits::share::ShareKit::shared().appKey(), "5552fdbcc9aaceb7177c81fb");
        QCOMPARE(kits::share::ShareKit::shared().weChatAppId(), "wxf31df747ea80dc82");
        QCOMPARE(kits::share::ShareKit::shared().weChatUrl(), "https://www.loanbroker.example");
        QCOMPARE(kits::analytics::Analytics::shared().appKey(), "5552fdbcc9aaceb7177c81fb");
        auto* push = kits::push::PushKit::shared();
        QCOMPARE(push->registeredTypes(), kits::push::PushKit::Badge | kits::push::PushKit::Sound |
                                              kits::push::PushKit::Alert);
        QCOMPARE(push->appKey(), "30f7950e0b0ea558739c5c18   ");
        QCOMPARE(push->channel(), "Publish channel");
        QVERIFY(push->isProduction());
        // One identifier serves both sides: the push kit and the deviceid header of the API
        // requests must carry the same value.
        QCOMPARE(push->advertisingIdentifier(), core::MyUUIDManager::getUUID());
        QCOMPARE(Session::shared().deviceHeaders.value("deviceid").toString(),
                 push->advertisingIdentifier());
        QCOMPARE(push->alias(), "1001");
        QCOMPARE(Session::shared().apiBaseURL, f.server.baseUrl());
        QVERIFY(!Session::shared().cityList.isEmpty());

        // The restored session reaches the relay with the stored token.
        QTRY_VERIFY(f.relay.isImUserConnected(QStringLiteral("1001")));
        // The relay seeing the user and the session noting the status are separate events, so each
        // gets a wait of its own.
        QTRY_COMPARE(Session::shared().imConnectionStatus,
                     int(kits::im::ConnectionStatus_Connected));
        QCOMPARE(im->currentUserInfo().userId, "1001");
        QCOMPARE(im->currentUserInfo().portraitUri, "add");
    }

    // What the first frame needs comes before it. The secrets (the stored session, the device
    // identifier), every kit and the restored session's connections come after it, in the
    // launch's order; a request made meanwhile waits for the session's fields, and the window
    // takes no taps.
    void kitsStartAfterTheFirstFrame() {
        testsupport::storeSignedInSession(QStringLiteral("1001"),
                                          QStringLiteral("demo-token-1001"));
        // The reply has to be registered before the request below is made; the callback there sets
        // answered only on success.
        f.server.replyEnvelope(QStringLiteral("/early"), 0, QJsonObject());
        // Built by hand instead of through f.launch(), because the checks need the state between
        // didFinishLaunchingWithOptions() and the first frame.
        f.delegate = std::make_unique<AppDelegate>();
        bool shown = false;
        QStringList callsAtFirstFrame;
        bool signedInAtFirstFrame = true;
        // The handler only takes copies at the moment of the signal. By the time the wait for
        // shown returns, the event loop may have gone on and started the kits, so reading the live
        // values there would prove nothing. The checks themselves stay outside, as a failing
        // QVERIFY in here would only leave the lambda.
        connect(f.delegate.get(), &AppDelegate::firstFrameShown, this, [&] {
            shown = true;
            callsAtFirstFrame = AppKits::calls();
            signedInAtFirstFrame = Session::shared().isLogin;
        });
        // Created before the launch begins so that it cannot miss the signal. The later comparison
        // with 1 also catches a launch that reports its end twice.
        QSignalSpy completed(f.delegate.get(), &AppDelegate::launchCompleted);
        QVERIFY(f.delegate->didFinishLaunchingWithOptions());
        QVERIFY(platform::StatusBarNotice::hasStyle("style"));
        // From here to the first QTRY the test does not wait on the event loop, so these checks
        // see what the launch did directly. Empty device headers mean the identifier has not been
        // put into the session yet.
        QVERIFY(Session::shared().deviceHeaders.isEmpty());
        QVERIFY(AppKits::calls().isEmpty());
        QVERIFY(!f.delegate->isLaunchComplete());
        platform::Window* window = f.delegate->window();
        QCOMPARE(window->overlays(platform::OverlayKind::Blocker).size(), 1);
        bool answered = false;
        core::Global::getData(QStringLiteral("/early"), {}, this,
                              [&](const QJsonValue&) { answered = true; }, {});

        QTRY_VERIFY(shown);
        QVERIFY(callsAtFirstFrame.isEmpty());
        QVERIFY(!signedInAtFirstFrame);
        QTRY_COMPARE(completed.size(), 1);
        QVERIFY(f.delegate->isLaunchComplete());
        QVERIFY(Session::shared().isLogin);
        QCOMPARE(Session::shared().userHeaders.value("appuserid").toString(), "1001");
        QCOMPARE(window->overlays(platform::OverlayKind::Blocker).size(), 0);
        QVERIFY(!Session::shared().cityList.isEmpty());
        // Only the two ends of the sequence are checked here; kitsAreConfiguredInOrder compares
        // all of it.
        QCOMPARE(AppKits::calls().first(), "hotpatch.run");
        QCOMPARE(AppKits::calls().last(), "im.connect");
        QCOMPARE(AppKits::calls().count("im.init"), 1);

        // The early request went out once the fields were there.
        QTRY_VERIFY(answered);
        // Exactly one request means that the early call was held back, not sent without the fields
        // and then repeated. The two headers confirm it: they were empty when getData() was called
        // and carry user 1001 and the device identifier when the request arrives.
        QCOMPARE(f.server.requestCount(QStringLiteral("/early")), 1);
        const sandbox::RecordedRequest early = f.server.lastRequest(QStringLiteral("/early"));
        QCOMPARE(early.header("appuserid"), QByteArray("1001"));
        QCOMPARE(early.header("deviceid"), core::MyUUIDManager::getUUID().toUtf8());
        QTRY_VERIFY(f.relay.isImUserConnected(QStringLiteral("1001")));
    }

    // A quick action that comes before the stored session is restored waits for it, so a
    // signed-in user is not sent to the sign-in screen.
    void quickActionBeforeTheSessionIsRestored() {
        testsupport::storeSignedInSession(QStringLiteral("1001"),
                                          QStringLiteral("demo-token-1001"));
        // Quick actions exist only above system 9.0, as quickActionsAboveSystemNine shows, so a
        // version with them is set before the launches.
        platform::Device::setSystemVersion(QStringLiteral("10.3"));
        f.launch();
        f.launch();  // the version is recorded; the next launch is not a new version's
        // The new delegate is constructed before the assignment destroys the old one, so for a
        // moment both exist.
        f.delegate = std::make_unique<AppDelegate>();
        QVERIFY(f.delegate->didFinishLaunchingWithOptions());
        // The number counts from one: 3 is the third title in shortcutItems(). The call returns
        // true at once although the action itself has to wait for the session.
        QVERIFY(f.delegate->performQuickAction(3));  // "我要转单"
        QTRY_VERIFY(f.delegate->isLaunchComplete());
        QVERIFY(!Session::shared().isNewVersion);
        // The list holds the calls that reached the home screen. Exactly one entry shows that the
        // postponed action ran once, and the check after it shows that no sign-in screen was put
        // in front.
        QTRY_COMPARE(testsupport::homeCalls(f.home()), QStringList{"addZhuan"});
        QVERIFY(!f.page()->presentedViewController());
    }

    // A sign-in that comes before the first frame starts the kits first; the launch then
    // starts nothing twice and connects the session once.
    void signInBeforeTheFirstFrame() {
        testsupport::storeSignedInSession(QStringLiteral("1001"),
                                          QStringLiteral("demo-token-1001"));
        f.delegate = std::make_unique<AppDelegate>();
        QVERIFY(f.delegate->didFinishLaunchingWithOptions());
        // Called before the test has let the event loop run. The next check reads the call log
        // without waiting, so login() has to start the kits itself before it returns.
        f.delegate->login();
        QCOMPARE(AppKits::calls().first(), "hotpatch.run");
        QVERIFY(AppKits::calls().indexOf("push.setup") < AppKits::calls().indexOf("im.connect"));
        QTRY_VERIFY(f.delegate->isLaunchComplete());
        // The second half of the launch still runs after the sign-in. Counts of one prove that it
        // found the kits started and the session connected and left both alone.
        QCOMPARE(AppKits::calls().count("hotpatch.run"), 1);
        QCOMPARE(AppKits::calls().count("im.connect"), 1);
        QCOMPARE(AppKits::calls().count("push.setAlias"), 1);
    }

    // No session stored: the launch connects nobody.
    void launchWithoutSession() {
        f.launch();
        QVERIFY(!Session::shared().isLogin);
        QVERIFY(!AppKits::calls().contains("im.connect"));
        QVERIFY(!AppKits::calls().contains("push.setAlias"));
        QVERIFY(Session::shared().userHeaders.isEmpty());
        QVERIFY(!Session::shared().isAlertShowing);
        QCOMPARE(f.delegate->window()->rootViewController(), f.page());
        QVERIFY(f.delegate->window()->isVisible());
    }

    // The map key comes from a config.json in the configuration folder here. An empty value must
    // lead to a notice and not stop the launch, which the later push.setup call and the page
    // controller confirm.
    void emptyMapKeyAlertsAndLaunchGoesOn() {
        QFile user(platform::Paths::configDir() + "/config.json");
        QVERIFY(user.open(QIODevice::WriteOnly | QIODevice::Truncate));
        user.write(R"({"mapKey": ""})");
        // Closing writes the buffered text to disk, which has to happen before the application
        // reads the file.
        user.close();
        // The reset in init() ran before the file existed, so it is repeated now that the file is
        // there.
        testsupport::resetApp(f.server.baseUrl(), f.relay.baseUrl());
        f.launch();
        // Removed before the checks, since a failing one returns at once and would leave the empty
        // key to the tests that follow.
        QFile::remove(user.fileName());

        const auto alerts = platform::AlertView::visibleAlerts();
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts.first()->title(), "提示");
        QCOMPARE(alerts.first()->message(), "apiKey为空，请检查key是否正确设置。");
        QCOMPARE(alerts.first()->buttonTitleAtIndex(0), "OK");
        QVERIFY(AppKits::calls().contains("push.setup"));
        QVERIFY(f.page());
        alerts.first()->dismissWithClickedButtonIndex(0, false);
    }

    // First launch, second launch (the version is recorded then), third launch of that version,
    // then a new bundle version.
    void newVersionFlagOverLaunches() {
        // There is no reset between these launches, so each one finds the defaults the one before
        // it left.
        auto& defaults = platform::UserDefaults::standard();
        f.launch();
        QVERIFY(Session::shared().isNewVersion);
        QVERIFY(defaults.boolForKey("firstLaunch"));
        // The first launch sets only firstLaunch. With no version stored, the second launch still
        // counts as new and stores it, and the third is the first to find a matching version.
        QVERIFY(!defaults.contains("verison"));

        f.launch();
        QVERIFY(Session::shared().isNewVersion);
        QCOMPARE(defaults.stringForKey("verison"), platform::Device::bundleVersion());

        f.launch();
        QVERIFY(!Session::shared().isNewVersion);

        // Once a version is stored, a different one is noticed and recorded in the same launch, so
        // the flag is up for one launch and not for two as on a fresh start.
        platform::Device::setBundleVersion("9.9.9");
        f.launch();
        QVERIFY(Session::shared().isNewVersion);
        QCOMPARE(defaults.stringForKey("verison"), "9.9.9");
        f.launch();
        QVERIFY(!Session::shared().isNewVersion);
    }

    // The larger side of 56 needs both a screen height of 736 and a phone or its simulator. The
    // 667 and 568 rows fail the height, and the iPad row has the height but not the model, so all
    // three get 46.
    void portraitSize_data() {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("side");
        QTest::newRow("iPhone 736") << "iPhone" << QSize(414, 736) << 56;
        QTest::newRow("simulator 736") << "iPhone Simulator" << QSize(414, 736) << 56;
        QTest::newRow("iPhone 667") << "iPhone" << QSize(375, 667) << 46;
        QTest::newRow("iPhone 568") << "iPhone" << QSize(320, 568) << 46;
        QTest::newRow("iPad 736") << "iPad" << QSize(414, 736) << 46;
    }
    void portraitSize() {
        QFETCH(QString, model);
        QFETCH(QSize, screen);
        QFETCH(int, side);
        platform::Device::setModel(model);
        platform::Device::setScreenSize(screen);
        f.launch();
        QCOMPARE(kits::im::RCIM::shared()->globalConversationPortraitSize, QSize(side, side));
    }

    // The limit is exclusive: 9.0 gets no quick actions and 9.1 does. The 10.3 row guards the
    // comparison, because compared as text "10.3" would sort before "9.0" and lose its actions.
    void quickActionsAboveSystemNine_data() {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("built");
        QTest::newRow("9.0") << "9.0" << false;
        QTest::newRow("9.1") << "9.1" << true;
        QTest::newRow("8.4") << "8.4" << false;
        QTest::newRow("10.3") << "10.3" << true;
    }
    void quickActionsAboveSystemNine() {
        QFETCH(QString, version);
        QFETCH(bool, built);
        platform::Device::setSystemVersion(version);
        f.launch();
        QCOMPARE(!f.delegate->shortcutItems().isEmpty(), built);
        if (built) {
            QCOMPARE(f.delegate->shortcutItems(),
                     (QStringList{"我要报单", "我要接单", "我要转单"}));
        }
    }

    void cityAndFlagsRestored() {
        auto& defaults = platform::UserDefaults::standard();
        defaults.setObject("340800", "citycode");
        defaults.setObject("安庆", "cityname");
        // The stored flag and the session's flag are opposites: true here must come out as
        // isFirstOpenCompany false, and a missing value as true.
        defaults.setBool(true, "isOpenCompany");
        f.launch();
        QCOMPARE(Session::shared().currentCityCode, "340800");
        QCOMPARE(Session::shared().currentCityName, "安庆");
        QVERIFY(!Session::shared().isFirstOpenCompany);
        QVERIFY(f.delegate->prefersLightStatusBar());

        // A second reset within the test clears the stored values, so the next launch shows the
        // defaults and also that nothing of the first launch stays behind in the shared session.
        testsupport::resetApp(f.server.baseUrl(), f.relay.baseUrl());
        f.launch();
        QVERIFY(Session::shared().currentCityCode.isEmpty());
        QVERIFY(Session::shared().isFirstOpenCompany);
    }

    void appearance() {
        f.launch();
        const auto& bar = platform::NavigationBar::appearance();
        QCOMPARE(bar.barTintColor, QColor(Qt::white));
        QCOMPARE(bar.titleColor, QColor(Qt::black));
        QCOMPARE(bar.titleFont.pixelSize(), 18);
        QCOMPARE(bar.buttonFont.pixelSize(), 15);
        QVERIFY(!bar.backgroundImage.isNull());
        QVERIFY(platform::StatusBarNotice::hasStyle("style"));
        QCOMPARE(kits::im::RCIM::shared()->globalNavigationBarTintColor, QColor(Qt::black));
    }

    // The first scene is the guide; the delegate's commands reach the tab bar controller also
    // when the root presents it.
    void commandsReachPresentedPageController() {
        f.delegate = std::make_unique<AppDelegate>();
        f.delegate->didFinishLaunchingWithOptions();
        QCOMPARE(f.delegate->window()->rootViewController()->objectName(),
                 "IntroductionViewController");
        // The window starts with the guide as its root, so the page controller has to be waited
        // for.
        QTRY_VERIFY(f.delegate->pageController());

        auto* root = new platform::ViewController();
        f.delegate->window()->setRootViewController(root);
        // A plain root that presents nothing yields null, so callers of pageController() must be
        // ready for that.
        QVERIFY(!f.delegate->pageController());
        QVERIFY(
            root->presentViewController(platform::SceneRegistry::instantiate("mainPage"), false));
        PageController* pc = f.delegate->pageController();
        QVERIFY(pc);
        QCOMPARE(pc, root->presentedViewController());
        f.delegate->changPage("我要报单");
        QCOMPARE(testsupport::homeCalls(f.home()), QStringList{"openJS"});
        f.delegate->openLogin();
        // The sign-in screen is presented by the page controller and not by the window's root,
        // although the root is the one presenting the page controller.
        QCOMPARE(pc->presentedViewController()->property("sceneIdentifier").toString(),
                 "loginScene");
        // stop and start go to the root, which does not answer them.
        f.delegate->applicationDidEnterBackground();
        // The list only grows, so an unchanged list means no "stop" arrived. With the page
        // controller as the root, as in backgroundAndForegroundFollowTheWindow, the same call does
        // add one.
        QCOMPARE(testsupport::homeCalls(f.home()), QStringList{"openJS"});
    }

    void backgroundAndForegroundFollowTheWindow() {
        f.launch();
        kits::im::RCIM::shared()->setUnreadCount("2001", 3);
        kits::im::RCIM::shared()->setUnreadCount("2002", 2);
        auto* push = kits::push::PushKit::shared();
        platform::Window* window = f.delegate->window();

        // The checks follow without a wait, so the delegate has to react within the window's own
        // state change.
        window->setWindowState(Qt::WindowMinimized);
        QVERIFY(f.delegate->isInBackground());
        QCOMPARE(testsupport::homeCalls(f.home()), QStringList{"stop"});
        QVERIFY(!f.home()->isTickerRunning());
        // The badge is the sum of unread messages over the conversations: 3 + 2 = 5. After
        // conversation 2002 is read, the return to the foreground counts again and gives 3 + 0 =
        // 3.
        QCOMPARE(push->applicationIconBadgeNumber(), 5);
        QCOMPARE(push->badge(), 5);
        QCOMPARE(push->cancelAllLocalNotificationsCount(), 1);

        kits::im::RCIM::shared()->setUnreadCount("2002", 0);
        window->setWindowState(Qt::WindowNoState);
        QVERIFY(!f.delegate->isInBackground());
        QCOMPARE(testsupport::homeCalls(f.home()), (QStringList{"stop", "start"}));
        QCOMPARE(push->applicationIconBadgeNumber(), 3);
        // Local notifications are cancelled once on the way to the background and once on the way
        // back, hence 1 and then 2.
        QCOMPARE(push->cancelAllLocalNotificationsCount(), 2);

        // Hiding and showing the window counts like minimizing and restoring it, and adds another
        // stop and start pair to the list.
        window->hide();
        QVERIFY(f.delegate->isInBackground());
        window->show();
        QVERIFY(!f.delegate->isInBackground());
        QCOMPARE(testsupport::homeCalls(f.home()), (QStringList{"stop", "start", "stop", "start"}));
    }

    // Another tab shown: the ticker is left alone.
    void backgroundOnAnotherTabLeavesTicker() {
        f.launch();
        f.page()->tapTab(1);
        QCOMPARE(Session::shared().selectedTabIndex, 1);
        f.delegate->applicationDidEnterBackground();
        f.delegate->applicationWillEnterForeground();
        // With tab 1 selected neither call reaches the home screen. Back on tab 0 the background
        // call adds one "stop", so the list goes from empty to a single entry.
        QVERIFY(testsupport::homeCalls(f.home()).isEmpty());
        f.page()->tapTab(0);
        f.delegate->applicationDidEnterBackground();
        QCOMPARE(testsupport::homeCalls(f.home()), QStringList{"stop"});
    }

    // Qt's own texts are Chinese like the rest: a right click in a field, through the window,
    // opens its edit menu in Chinese. Without Qt's translation file the application starts as
    // before, the menu in Qt's English.
    void qtTextsInChinese_data() {
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<QStringList>("menu");
        QTest::newRow("Qt's translation")
            << true << QStringList{"撤消", "重做", "剪切", "复制", "粘贴", "删除", "全选"};
        QTest::newRow("no translation file")
            << false << QStringList{"Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All"};
    }
    void qtTextsInChinese() {
        QFETCH(bool, withFile);
        QFETCH(QStringList, menu);
        // The folder must exist as long as the environment variable names it, so it lives until
        // the test function returns.
        const QTemporaryDir empty;
        // Runs on each way out, a failed check included, so the tests that follow look for the
        // translation in its usual place again.
        const auto restore = qScopeGuard([] { qunsetenv("BROKER_QT_TRANSLATIONS"); });
        if (withFile) {
            // Reports missing translations plainly, before they would show up as a puzzling
            // difference between two menus.
            QVERIFY2(QFile::exists(platform::QtTexts::folder() + "/qtbase_zh_CN.qm"),
                     "Qt's translations are missing (tools/deps.sh installs them)");
        } else {
            // Set before the launch, which is when the translation is looked up.
            qputenv("BROKER_QT_TRANSLATIONS", empty.path().toUtf8());
        }
        f.launch();
        QVERIFY(f.delegate->window()->isVisible());
        // The "my" tab's sign-in screen and its mobile number field.
        f.screen.tapThroughWindow(f.page()->tabBar()->buttonAt(4));
        QLineEdit* field = nullptr;
        // The assignment inside the condition is intended: the lookup is repeated until the field
        // is on screen, and the pointer found last is kept for the clicks below.
        QTRY_VERIFY((field = f.screen.visible<QLineEdit>(QStringLiteral("phoneNum"))));
        f.screen.click(field);
        f.screen.typeKeys(QStringLiteral("138"));
        platform::Window* window = f.screen.shownWindow();
        // The click goes to the native window and not to the field, so the field's centre is first
        // converted to window coordinates.
        QTest::mouseClick(window->windowHandle(), Qt::RightButton, {},
                          field->mapTo(window, field->rect().center()));
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(popup);
        QStringList shown;
        for (const QAction* action : popup->actions()) {
            // Separators carry no text and would put empty entries into the list.
            if (!action->isSeparator()) {
                // "粘贴(&P)\tCtrl+V", "&Paste\tCtrl+V": the text a person reads.
                QString text = action->text().section(u'\t', 0, 0);
                // The shortcut after the tab is already cut off. The bracketed form goes before
                // the single ampersands because its pattern needs the ampersand: "粘贴(&P)" becomes
                // "粘贴", while "&Paste" has no brackets and only loses its mark.
                shown << text.remove(QRegularExpression(QStringLiteral("\\(&.\\)$"))).remove(u'&');
            }
        }
        // Closed before the comparison, so a mismatch does not leave an open popup to the next
        // test.
        popup->close();
        QCOMPARE(shown, menu);
    }

    void sessionRestoredFromSecrets() {
        testsupport::storeSignedInSession(QStringLiteral("1002"), QStringLiteral("tok"));
        f.launch();
        // The two stored values end up in different places: the user id in the request headers,
        // the token in the IM token information.
        QCOMPARE(Session::shared().userHeaders.value("appuserid").toString(), "1002");
        QCOMPARE(Session::shared().imTokenInfo.value("token").toString(), "tok");
        QVERIFY(!core::MyUUIDManager::getUUID().isEmpty());
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the code moc generates for it has to be included
// below the class definition.
BROKER_TEST_MAIN(LaunchTest)
#include "tst_launch.moc"
