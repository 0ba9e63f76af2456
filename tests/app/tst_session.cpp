/*
 * Runs the launched application through sign-in, chat connection and sign-out against a local
 * server and relay, and checks what the user sees and what stays stored. A test usually sets the
 * server's replies, stores a session and launches; the launch then connects with the stored chat
 * token or fetches one first. Replies must be in place before the launch because it starts the
 * fetch. Connection statuses and session-ending replies lead to the same sign-out, which clears
 * the shared session, its stored copies and the kits' state. That state outlives a single test, so
 * init() and cleanup() restore it around each one.
 */
#include <QAbstractButton>
#include <QJsonArray>
#include <QSet>
#include <QTest>
#include <memory>

#include "account/SignInSession.h"
#include "app/AppDelegate.h"
#include "app/AppKits.h"
#include "app/PageController.h"
#include "core/Global.h"
#include "core/Session.h"
#include "core/SessionDefaults.h"
#include "kits/im/RCIM.h"
#include "kits/push/PushKit.h"
#include "kits/supportchat/SupportChat.h"
#include "platform/AlertView.h"
#include "platform/Clock.h"
#include "platform/RefreshHeader.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "sandbox/lib/KitRelay.h"
#include "sandbox/lib/Server.h"
#include "support/AppFixture.h"
#include "support/TestEnvironment.h"
#include "ui/PagedList.h"

using app::AppDelegate;
using core::Session;
using platform::AlertView;
using platform::OverlayKind;

class SessionTest : public QObject {
    Q_OBJECT

private:
    testsupport::AppFixture f;

    // Stores user 1001 before launching, since the launch picks up the stored session. The token
    // is the chat token: an empty one makes the application fetch one from the server, while a
    // non-empty one is used for connecting without a fetch.
    void launchSignedIn(const QString& token) {
        testsupport::storeSignedInSession(QStringLiteral("1001"), token);
        f.launch();
    }
    // Follows the chain of presented controllers from the page controller upwards and counts the
    // sign-in scenes, so one scene stacked on another gives 2 instead of passing as one. The
    // application must have been launched first.
    int signInScenes() const {
        int count = 0;
        for (platform::ViewController* shown =
                 f.delegate->pageController()->presentedViewController();
             shown; shown = shown->presentedViewController()) {
            count += shown->property("sceneIdentifier").toString() == "loginScene";
        }
        return count;
    }
    static QStringList alertMessages() { return testsupport::ScreenFixture::alertMessages(); }
    // Taps the first button as a user would, so that the alert's own handling runs;
    // tokenFetchFailures relies on this to see isAlertShowing cleared.
    void dismissAlerts() {
        for (AlertView* alert : AlertView::visibleAlerts()) {
            testsupport::ScreenFixture::tap(alert->buttonAt(0));
        }
    }

private Q_SLOTS:
    void initTestCase() { f.start(); }

    void init() {
        f.reset();
        // Tests leave their own replies on this path, including one that never answers. Removing
        // the handler keeps them from reaching the next test's token fetch.
        f.server.removeHandler("/userbase/getrongyuntoken");
        f.server.clearRequests();
        f.relay.setConnectError(0);
    }

    void cleanup() {
        // Alerts are closed while the delegate still exists, so whatever their buttons trigger
        // runs before it is destroyed.
        dismissAlerts();
        f.delegate.reset();
    }

    // No stored token: one fetch; its token connects the user.
    void tokenFetchedThenConnected() {
        f.server.replyEnvelope("/userbase/getrongyuntoken", 0,
                               QJsonObject{{"rongyun", QJsonObject{{"token", "demo-token-1001"}}}});
        launchSignedIn(QString());
        QTRY_VERIFY(f.relay.isImUserConnected("1001"));
        QCOMPARE(f.server.requestCount("/userbase/getrongyuntoken"), 1);
        QCOMPARE(f.server.lastRequest("/userbase/getrongyuntoken").header("appuserid"), "1001");
        QCOMPARE(core::SessionDefaults::rcinfo().value("token").toString(), "demo-token-1001");
        // The relay can know of the connection before the application has handled its result, so
        // the counter is waited for.
        QTRY_COMPARE(Session::shared().imTokenRetryCount, 0);  // reset by the connection
        QVERIFY(!Session::shared().isAlertShowing);
    }

    // Two kinds of failure are covered. A refused or failed request ends after one fetch and shows
    // its own message under a title. A successful reply without a usable token is fetched again,
    // up to three times, and then gives one untitled alert.
    void tokenFetchFailures_data() {
        QTest::addColumn<sandbox::Response>("reply");
        QTest::addColumn<int>("fetches");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << sandbox::Response::envelope(3, {}, "服务繁忙") << 1 << "提示"
                                 << "服务繁忙";
        QTest::newRow("network") << sandbox::Response::raw("down", "text/plain", 502) << 1 << "提示"
                                 << core::kNetworkErrorText;
        QTest::newRow("no token three times")
            << sandbox::Response::envelope(0, QJsonObject{{"rongyun", QJsonObject{{"token", ""}}}})
            << 3 << ""
            << "获取Token失败请稍后重试。";
        // Here "rongyun" is a string where an object is expected; it must count as a missing token
        // and take the same three-fetch path.
        QTest::newRow("no rongyun three times")
            << sandbox::Response::envelope(0, QJsonObject{{"rongyun", "x"}}) << 3 << ""
            << "获取Token失败请稍后重试。";
    }
    void tokenFetchFailures() {
        QFETCH(sandbox::Response, reply);
        QFETCH(int, fetches);
        QFETCH(QString, title);
        QFETCH(QString, message);
        f.server.reply("/userbase/getrongyuntoken", reply);
        launchSignedIn(QString());
        // The alert comes up after the last fetch, so once it is visible the request count can be
        // compared without waiting.
        QTRY_COMPARE(AlertView::visibleAlerts().size(), 1);
        QCOMPARE(AlertView::visibleAlerts().first()->title(), title);
        QCOMPARE(AlertView::visibleAlerts().first()->message(), message);
        QCOMPARE(AlertView::visibleAlerts().first()->buttonTitleAtIndex(0), "确定");
        QCOMPARE(f.server.requestCount("/userbase/getrongyuntoken"), fetches);
        QVERIFY(Session::shared().isAlertShowing);
        // Failing to get a chat token leaves the user signed in, and no connection is attempted
        // without a token.
        QVERIFY(Session::shared().isLogin);
        QVERIFY(!app::AppKits::calls().contains("im.connect"));

        // Dismissing clears the flag; after three fetches a later login fetches no more.
        dismissAlerts();
        QVERIFY(!Session::shared().isAlertShowing);
        if (fetches == 3) {
            // With the three fetches used up, login() shows the message again at once, which is
            // why nothing is waited for here.
            f.delegate->login();
            QCOMPARE(alertMessages(), QStringList{message});
            QCOMPARE(f.server.requestCount("/userbase/getrongyuntoken"), 3);
        }
    }

    void rejectedTokenKeepsSession() {
        // A non-empty token skips the fetch, so the relay's rejection is what raises the alert.
        // Unlike status 31004, it does not sign the user out.
        launchSignedIn("not-a-token");
        QTRY_COMPARE(alertMessages(), QStringList{"Token已过期，请重新登录"});
        QVERIFY(Session::shared().isLogin);
        QVERIFY(Session::shared().isAlertShowing);
        QCOMPARE(f.server.requestCount("/userbase/getrongyuntoken"), 0);
    }

    // A fetch still running when the user signs out shows and connects nothing afterwards.
    void fetchEndingAfterSignOutIsIgnored() {
        // Holds the first request open so that the sign-out happens while it is still running.
        f.server.replyNever("/userbase/getrongyuntoken");
        launchSignedIn(QString());
        QTRY_COMPARE(f.server.requestCount("/userbase/getrongyuntoken"), 1);
        // This reply would serve a new request, not the one already held. If the application
        // fetched again after signing out, it would get a valid token and connect, and the last
        // check would fail.
        f.server.replyEnvelope("/userbase/getrongyuntoken", 0,
                               QJsonObject{{"rongyun", QJsonObject{{"token", "demo-token-1001"}}}});
        f.delegate->logout();
        // the pending request times out (10 s) with nothing shown and nothing connected
        platform::Clock::advance(11000);
        QVERIFY(!alertMessages().contains(core::kNetworkErrorText));
        QVERIFY(!f.relay.isImUserConnected("1001"));
    }

    void statusNotices_data() {
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<bool>("dismissBetween");
        QTest::addColumn<QStringList>("notices");
        QTest::addColumn<bool>("signedOut");
        QTest::newRow("2") << QList<int>{2} << false << QStringList{"设备处于飞行模式。"} << false;
        QTest::newRow("3") << QList<int>{3} << false
                           << QStringList{"设备切换到 2G（GPRS、EDGE）网络下。"} << false;
        QTest::newRow("4") << QList<int>{4} << false
                           << QStringList{"设备切换到 3G 或 4G（LTE）网络下。"} << false;
        QTest::newRow("5") << QList<int>{5} << false << QStringList{"设备网络切换到 WIFI 网络。"}
                           << false;
        QTest::newRow("6") << QList<int>{6} << false << QStringList{"用户账户在其他设备登录。"}
                           << true;
        QTest::newRow("7") << QList<int>{7} << false << QStringList{"用户账户在 Web 端登录。"}
                           << false;
        QTest::newRow("8") << QList<int>{8} << false << QStringList{"服务器异常或无法连接。"}
                           << false;
        QTest::newRow("31004") << QList<int>{31004} << false
                               << QStringList{"登录状态已经过期，请重新登录。"} << true;
        QTest::newRow("other statuses only recorded")
            << QList<int>{1, 9, 10, 11} << false << QStringList{} << false;
        // The first notice is dismissed before the second 5 arrives, so no visible alert holds the
        // repeat back; the unchanged status alone must do so.
        QTest::newRow("repeat ignored")
            << QList<int>{5, 5} << true << QStringList{"设备网络切换到 WIFI 网络。"} << false;
        QTest::newRow("5 dismissed then 4")
            << QList<int>{5, 4} << true
            << QStringList{"设备网络切换到 WIFI 网络。", "设备切换到 3G 或 4G（LTE）网络下。"}
            << false;
        QTest::newRow("5 up then 4: one notice")
            << QList<int>{5, 4} << false << QStringList{"设备网络切换到 WIFI 网络。"} << false;
        // Another alert up holds the notice back but never the sign-out.
        QTest::newRow("6 while a notice is up")
            << QList<int>{5, 6} << false << QStringList{"设备网络切换到 WIFI 网络。"} << true;
        QTest::newRow("31004 while a notice is up")
            << QList<int>{8, 31004} << false << QStringList{"服务器异常或无法连接。"} << true;
    }
    void statusNotices() {
        QFETCH(QList<int>, statuses);
        QFETCH(bool, dismissBetween);
        QFETCH(QStringList, notices);
        QFETCH(bool, signedOut);
        launchSignedIn("demo-token-1001");
        // Waits for the real connection to settle, so that its own status change cannot arrive
        // among the simulated ones.
        QTRY_COMPARE(Session::shared().imConnectionStatus, 0);

        QStringList shown;
        // An alert that is still up appears again in the next round and must not be counted twice.
        // For 5 then 4 without dismissing, the second round finds the same alert, skips it and
        // leaves one notice in the list.
        QSet<AlertView*> seen;
        for (int status : statuses) {
            kits::im::RCIM::shared()->simulateConnectionStatus(status);
            for (AlertView* alert : AlertView::visibleAlerts()) {
                if (seen.contains(alert)) {
                    continue;
                }
                seen.insert(alert);
                shown.append(alert->message());
                QCOMPARE(alert->title(), QString());
                QCOMPARE(alert->buttonTitleAtIndex(0), "确定");
            }
            // Dismissing comes after the messages are recorded, and it clears the way for the next
            // status to show its own notice.
            if (dismissBetween) {
                dismissAlerts();
            }
        }
        QCOMPARE(shown, notices);
        QCOMPARE(!Session::shared().isLogin, signedOut);
        QCOMPARE(signInScenes(), signedOut ? 1 : 0);
        if (signedOut) {
            // Signing out has to reach the other kits too: the support chat is logged out and the
            // push alias is emptied, so the device is no longer registered under the user.
            QVERIFY(kits::supportchat::SupportChat::shared().logoutCount() > 0);
            QCOMPARE(kits::push::PushKit::shared()->alias(), QString());
        }
    }

    // The relay's kick (the same user connected elsewhere) signs out with the notice.
    void kickedOffThroughRelay() {
        launchSignedIn("demo-token-1001");
        QTRY_COMPARE(Session::shared().imConnectionStatus, 0);
        // The status travels through the relay here instead of being simulated in the client, so
        // its arrival has to be waited for.
        f.relay.sendStatus("1001", 6);
        QTRY_COMPARE(alertMessages(), QStringList{"用户账户在其他设备登录。"});
        QVERIFY(!Session::shared().isLogin);
        QCOMPARE(signInScenes(), 1);
    }

    // A screen's request answered with a session-ending envelope: signed out, sign-in scene
    // up with nothing but alerts over it, and no user fields on later requests.
    void sessionEndingReply() {
        f.server.replyEnvelope("/order/list", -1, {}, "请重新登录");
        launchSignedIn("demo-token-1001");
        QTRY_COMPARE(Session::shared().imConnectionStatus, 0);
        platform::Window* window = f.delegate->window();
        // Puts up one overlay of each listed kind. The sign-out must remove them all, and the
        // window check further down expects the alert alone to remain.
        for (OverlayKind kind : {OverlayKind::Loading, OverlayKind::Mask, OverlayKind::Sheet,
                                 OverlayKind::Blocker, OverlayKind::Hud}) {
            window->addOverlay(new QWidget(), kind);
        }
        auto* other = new AlertView("提示", "别的提示", nullptr, "确定", {}, window);
        other->show();
        // A list of a screen in the window, refreshing: its request ends the session too, and
        // the sign-out stops its control.
        f.server.replyEnvelope("/order2/list", -1, {}, "请重新登录");
        auto* list = new ui::PagedList("/order2/list", core::Pager::Rule::cursorPages(), f.page());
        list->beginRefreshing();
        // Confirms that refreshing really started; otherwise the later check that it stopped would
        // prove nothing.
        QVERIFY(list->refreshHeader()->isRefreshing());
        int backs = 0;
        for (int i = 0; i < 2; ++i) {  // two screens' requests both end the session
            // Both callbacks raise the same counter, which must stay at 0: a session-ending reply
            // is handled centrally and reaches neither the success nor the failure callback.
            core::Global::getData(
                "/order/list", {}, f.delegate.get(), [&backs](const QJsonValue&) { ++backs; },
                [&backs](const QString&) { ++backs; });
        }
        QTRY_COMPARE(f.server.requestCount("/order/list"), 2);
        QTRY_VERIFY(!Session::shared().isLogin);
        // Gives callbacks still queued a chance to run before the counter is checked.
        QCoreApplication::processEvents();
        QCOMPARE(backs, 0);
        // Several requests end the session at nearly the same time, yet a single sign-in scene may
        // be presented.
        QCOMPARE(signInScenes(), 1);
        QCOMPARE(window->overlays(), QList<QWidget*>{other});
        QTRY_COMPARE(f.server.requestCount("/order2/list"), 1);
        QVERIFY(!list->refreshHeader()->isRefreshing());
        QCOMPARE(list->count(), 0);

        QVERIFY(Session::shared().userHeaders.isEmpty());
        // The stored copies must go along with the session in memory, or the next launch would
        // find the old user's data and sign in again.
        QVERIFY(core::SessionDefaults::headerDe().isEmpty());
        QCOMPARE(platform::UserDefaults::standard().stringForKey("userinfo"), QString());
        QCOMPARE(platform::UserDefaults::standard().stringForKey("appuserid"), QString());
        QVERIFY(!platform::UserDefaults::standard().boolForKey("login"));
        QVERIFY(core::SessionDefaults::rcinfo().isEmpty());
        QVERIFY(core::SessionDefaults::appUserToken().isEmpty());
        QVERIFY(core::SessionDefaults::userCookies().isEmpty());
        QCOMPARE(Session::shared().messageCount, 0);
        QVERIFY(kits::im::RCIM::shared()->disconnectCount() > 0);
        // Keeping push on disconnect would let the signed-out user's messages go on arriving at
        // this device.
        QVERIFY(!kits::im::RCIM::shared()->lastDisconnectKeptPush());
        QCOMPARE(kits::push::PushKit::shared()->applicationIconBadgeNumber(), 0);

        f.server.replyEnvelope("/product2/list", 0, QJsonArray());
        // A request made after the sign-out shows that the user fields are gone from what is
        // actually sent, not just from the session object.
        core::Global::getData("/product2/list", {}, f.delegate.get(), {}, {});
        QTRY_COMPARE(f.server.requestCount("/product2/list"), 1);
        QVERIFY(!f.server.lastRequest("/product2/list").hasHeader("appuserid"));
        QVERIFY(!f.server.lastRequest("/product2/list").hasHeader("appusertoken"));
    }

    // Sign-out lets the next user fetch tokens again.
    void signOutResetsTokenFetches() {
        f.server.replyEnvelope("/userbase/getrongyuntoken", 0,
                               QJsonObject{{"rongyun", QJsonObject()}});
        // The empty "rongyun" object uses up the three fetches, so the first user ends at the
        // limit where a further login would fetch nothing.
        launchSignedIn(QString());
        QTRY_COMPARE(alertMessages(), QStringList{"获取Token失败请稍后重试。"});
        dismissAlerts();
        f.delegate->logout();
        QCOMPARE(Session::shared().imTokenRetryCount, 0);
        // Either value is accepted, so the test does not depend on which of the two the sign-out
        // leaves behind.
        QCOMPARE(Session::shared().imConnectionStatus == -100 ||
                     Session::shared().imConnectionStatus == kits::im::ConnectionStatus_SignOut,
                 true);

        // Clears the first user's three requests, so that the final count of 1 covers the second
        // user alone.
        f.server.clearRequests();
        f.server.replyEnvelope("/userbase/getrongyuntoken", 0,
                               QJsonObject{{"rongyun", QJsonObject{{"token", "demo-token-1002"}}}});
        Session::shared().isLogin = true;
        // The second user's data holds no chat token, so login() has to fetch one. It can do so
        // only because the sign-out put the counter back to 0.
        Session::shared().userInfo = QJsonObject{{"userid", "1002"}, {"nickname", "李"}};
        f.delegate->login();
        QTRY_VERIFY(f.relay.isImUserConnected("1002"));
        QCOMPARE(f.server.requestCount("/userbase/getrongyuntoken"), 1);
    }

    // The sign-in store ends in the delegate's login.
    void signInConnectsTheUser() {
        f.launch();
        QVERIFY(!Session::shared().isLogin);
        // The reply already carries the chat token under "rongyun", and storing it is enough: the
        // test does not call login() itself, yet the alias, the support chat name and the
        // connection must all follow.
        account::saveSignInSession(QJsonObject{
            {"appuserid", "1003"},
            {"appusertoken", "ut-1003"},
            {"userinfo", QJsonObject{{"userid", "1003"},
                                     {"nickname", "王"},
                                     {"avatar", "https://img.example/a.jpg"},
                                     {"rongyun", QJsonObject{{"token", "demo-token-1003"}}}}}});
        QVERIFY(Session::shared().isLogin);
        QCOMPARE(kits::push::PushKit::shared()->alias(), "1003");
        QCOMPARE(kits::supportchat::SupportChat::shared().userName(), "王");
        QTRY_VERIFY(f.relay.isImUserConnected("1003"));
        // The chat kit's portrait comes from the "avatar" field and may be set after the
        // connection, hence the wait.
        QTRY_COMPARE(kits::im::RCIM::shared()->currentUserInfo().portraitUri,
                     "https://img.example/a.jpg");
    }

    // Whatever is shown, however often the session ends, one sign-in scene.
    void repeatedSignOutsShowOneSignInScene() {
        launchSignedIn("demo-token-1001");
        f.delegate->logout();
        f.delegate->logout();
        // A third sign-out, this time from a connection status, arrives with the scene already up.
        // It may add its notice but not a second scene.
        kits::im::RCIM::shared()->simulateConnectionStatus(31004);
        QCOMPARE(signInScenes(), 1);
        // The notice stays readable over it.
        QCOMPARE(alertMessages(), QStringList{"登录状态已经过期，请重新登录。"});
    }
};

BROKER_TEST_MAIN(SessionTest)
#include "tst_session.moc"
