/*
 * Drives the phone and WeChat sign-in screen through its widgets and checks what the user sees,
 * what reaches the test server and what the session holds. Before a test the login scene is
 * presented afresh on the fixture's root controller, and the fixture is torn down afterwards. A
 * phone test follows the form's own order: number, code request, typed code, then the login or
 * next button. Replies and WeChat results are scripted before the tap that triggers them, and
 * timed behaviour is reached by advancing the application's clock. Outcomes are read from the
 * fixture's login and session-end counters, the server's request log, the open alert and the
 * navigation stack.
 */
#include <QPushButton>

#include "account/AccountScenes.h"
#include "account/AccountTestSupport.h"
#include "account/LoginViewController.h"
#include "account/WeChatInfoViewController.h"
#include "core/AppConfig.h"
#include "core/SessionDefaults.h"
#include "platform/KeyboardAccessoryBar.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/PlainLabel.h"
#include "platform/SceneRegistry.h"
#include "platform/TextField.h"
#include "sandbox/lib/DemoAccounts.h"
#include "support/SandboxFixture.h"
#include "support/TestEnvironment.h"
#include "ui/CodeCountdown.h"
#include "ui/web/WebModuleLoader.h"

using account::LoginViewController;
using accounttest::Fixture;
using kits::share::WeChatAuth;
using platform::Clock;
using sandbox::DemoAccounts;

// QTest runs the private slots: initTestCase() once, then init() and cleanup() around each test,
// and around each row of a test that has a _data() function. A row therefore cannot rely on the
// screen left by the row before it.
class TestLogin : public QObject {
    Q_OBJECT

private:
    // One object serves the whole run; setUp() and tearDown() renew it. Tests compare absolute
    // counts, such as one login or zero requests, so they depend on the counters starting from
    // zero.
    Fixture f;
    // Becomes null when the screen is destroyed. A finished sign-in dismisses the flow, so checks
    // after that point go to the fixture, the server or the session instead.
    QPointer<LoginViewController> screen;

    // The widgets are looked up by object name on each call and not kept, because init() puts up a
    // new screen for each test.
    platform::TextField* phone() { return f.find<platform::TextField>("phoneNum"); }
    QLineEdit* code() { return f.find<QLineEdit>("codeNum"); }
    QPushButton* codeButton() { return f.find<QPushButton>("getCodeBtn"); }
    QPushButton* nextButton() { return f.find<QPushButton>("nextBtn"); }

    // Types the number, taps the code button and waits for the reply.
    void askCode(const QString& mobile) {
        // The first request for a number goes out without a question. From the second on, a choice
        // between SMS and voice comes up first, so this helper suits only the first request of a
        // test.
        Fixture::type(phone(), mobile);
        Fixture::tap(codeButton());
        QTRY_VERIFY(screen->isGetCode());
    }

    // Asks the root controller, not the screen, so it still works once the screen is gone.
    bool flowDismissed() const { return f.root->presentedViewController() == nullptr; }

private Q_SLOTS:
    // init() asks for the scene by name, so the scenes have to be registered before the first
    // test.
    void initTestCase() { account::registerScenes(); }

    void init() {
        f.setUp();
        // The registry hands back a plain ViewController. The typed login screen is looked up once
        // the root has presented the scene.
        platform::ViewController* scene =
            platform::SceneRegistry::instantiate(QStringLiteral("loginScene"));
        QVERIFY(scene);
        QCOMPARE(scene->objectName(), QString("LoginTestViewController"));
        QVERIFY(f.root->presentViewController(scene, false));
        screen = f.find<LoginViewController>();
        QVERIFY(screen);
    }

    void cleanup() { f.tearDown(); }

    void inputLimits() {
        // Twelve digits are typed and the twelfth is dropped: 138001380001 becomes 13800138000.
        Fixture::type(phone(), "138001380001");
        QCOMPARE(phone()->text(), QString("13800138000"));
        // A letter costs only itself and the keys right after it, and says so.
        Fixture::type(phone(), "138a0");
        // type() replaces the earlier text, so the eleven digits are gone. Of "138a0" the letter
        // is refused and the 0 right behind it is dropped too, leaving 138.
        QCOMPARE(phone()->text(), QString("138"));
        QCOMPARE(phone()->shownHint(), QString("只能输入数字"));
        // Seven digits go in and the code field keeps the first six.
        Fixture::type(code(), "1234567");
        QCOMPARE(code()->text(), QString("123456"));
    }

    void numberChecks_data() {
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("message");
        // Three ways to fail: nothing typed, ten digits instead of eleven, and eleven digits that
        // start with 2. The empty field has a message of its own; the other two share one.
        QTest::newRow("empty") << ""
                               << "请输入手机号码";
        QTest::newRow("short") << "1380013800"
                               << "请输入正确手机号码";
        QTest::newRow("not mobile") << "23800138000"
                                    << "请输入正确手机号码";
    }

    void numberChecks() {
        QFETCH(QString, mobile);
        QFETCH(QString, message);
        Fixture::type(phone(), mobile);
        Fixture::tap(codeButton());
        QCOMPARE(Fixture::answerAlert(), message);
        // No code has been asked for yet, so the next button answers with that message whatever is
        // in the number field.
        Fixture::tap(nextButton());
        QCOMPARE(Fixture::answerAlert(), QString("请先获取短信验证码。"));
        QCOMPARE(f.server->requests().size(), 0);
        // A refused number does not count as a request. If it did, the first good number would
        // already bring up the SMS or voice choice.
        QCOMPARE(screen->clickNum(), 0);
    }

    // The code request's answer lost after the service sent the code: one request, the alert
    // says the code may have been sent, the countdown runs (no second code until it ends), and
    // the code that came signs in: the service checks it.
    void aLostCodeAnswerStartsTheCountdown() {
        // Must be set before the tap, since it spoils the next reply on this path only. The
        // sign-in further down goes to another path and is answered normally.
        testsupport::spoilNextReply(*f.server, "/sms2/login", QStringLiteral("drop"));
        Fixture::type(phone(), DemoAccounts::kDemoMobile);
        Fixture::tap(codeButton());
        QTRY_COMPARE(Fixture::alertMessages(), QStringList{ui::CodeCountdown::kLostText});
        // The countdown shows 59 as soon as it starts, here without any successful answer.
        QCOMPARE(codeButton()->text(), QString("再次发送(59s)"));
        QVERIFY(!codeButton()->isEnabled());
        QCOMPARE(Fixture::answerAlertWithKey(Qt::Key_Return), ui::CodeCountdown::kLostText);
        QTest::mouseClick(codeButton(), Qt::LeftButton);  // held: nothing goes out
        // Gives a stray second request time to arrive; otherwise the count of 1 could be read too
        // early and prove nothing.
        f.settleRequests();
        QCOMPARE(f.server->requestCount("/sms2/login"), 1);

        Fixture::type(code(), "123456");
        Fixture::tap(nextButton());
        QTRY_COMPARE(f.logins, 1);
        QVERIFY(flowDismissed());
        QCOMPARE(f.server->lastRequest("/user2/login").queryValue("smscode"), QString("123456"));
        QCOMPARE(f.server->requestCount("/sms2/login"), 1);
    }

    // After a lost code answer the kind of number is unknown: the sign-in tells it. A new number,
    // refused for its missing profile, goes on to 完善资料 with the number and the typed code
    // as the code answer's road does, with no alert; another refusal is told as always.
    void aLostCodeAnswerLetsTheSignInTellTheNumber_data() {
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("alert");  // none: the profile opens
        QTest::newRow("new number") << "13600136002"
                                    << "123456"
                                    << "";
        // With the code answer lost, the wrong code travels to the service and its message is
        // shown. When the answer did arrive, the form stops the same code itself and sends
        // nothing, as wrongCodeAndRefusal() checks.
        QTest::newRow("registered number, wrong code") << DemoAccounts::kDemoMobile << "654321"
                                                       << "验证码错误，请重新输入";
    }
    void aLostCodeAnswerLetsTheSignInTellTheNumber() {
        QFETCH(QString, mobile);
        QFETCH(QString, typed);
        QFETCH(QString, alert);
        testsupport::spoilNextReply(*f.server, "/sms2/login", QStringLiteral("drop"));
        // typeKeys() names no field: the keys go to whatever has the focus, so each field is
        // clicked first.
        f.click(phone());
        f.typeKeys(mobile);
        f.click(codeButton());
        QTRY_COMPARE(Fixture::alertMessages(), QStringList{ui::CodeCountdown::kLostText});
        QCOMPARE(Fixture::answerAlertWithKey(Qt::Key_Return), ui::CodeCountdown::kLostText);
        f.click(code());
        f.typeKeys(typed);
        f.click(nextButton());
        // The request is awaited first, then its reply, then the end of the overlay. Only after
        // that is it settled whether the profile or an alert came up.
        QTRY_COMPARE(f.server->requestCount("/user2/login"), 1);
        f.settleRequests();
        QTRY_VERIFY(f.overlaysClear());
        QCOMPARE(f.logins, 0);
        auto* nav = screen->navigationController();
        // The cast gives null while another controller is on top, which is just what the row with
        // an alert expects.
        auto* profile = qobject_cast<account::WeChatInfoViewController*>(nav->topViewController());
        if (!alert.isEmpty()) {
            QVERIFY(!profile);
            QCOMPARE(Fixture::answerAlert(), alert);
            return;
        }
        // The service's refusal of the new number is turned into navigation, so no alert may be
        // left on the screen.
        QCOMPARE(Fixture::alertMessages(), QStringList());
        QVERIFY(profile);
        QCOMPARE(profile->title(), QString("完善资料"));
        QVERIFY(!profile->weChatLogin());
        QCOMPARE(profile->phoneNumberStr(), mobile);
        QCOMPARE(profile->codeNumberStr(), typed);
        QCOMPARE(nextButton()->text(), QString("下一步"));
        // Back on the sign-in, the number is known as new: 下一步 opens the profile, asking
        // nothing.
        nav->popViewController(false);
        // The cast gives both sides of the comparison the same pointer type, which QCOMPARE needs;
        // screen itself is a QPointer.
        QTRY_COMPARE(nav->topViewController(), static_cast<platform::ViewController*>(screen));
        f.click(nextButton());
        QVERIFY(qobject_cast<account::WeChatInfoViewController*>(nav->topViewController()));
        // Still the one request from before: the second tap went to the profile without asking the
        // service.
        QCOMPARE(f.server->requestCount("/user2/login"), 1);
    }

    // The code button, held by its countdown once a code is asked for, hands the focus to the
    // code field, which the person types into next, whether it was clicked or pressed by keys.
    void theCodeFieldIsNextAfterACodeIsAsked_data() {
        QTest::addColumn<bool>("byKeys");
        QTest::newRow("click") << false;
        QTest::newRow("Tab and Return") << true;
    }
    void theCodeFieldIsNextAfterACodeIsAsked() {
        QFETCH(bool, byKeys);
        f.click(phone());
        f.typeKeys(DemoAccounts::kDemoMobile);
        if (byKeys) {
            // The button must be reachable by Tab from the number field, and Return then acts on
            // the focused button.
            QVERIFY(f.tabTo(codeButton()));
            f.press(Qt::Key_Return);
        } else {
            f.click(codeButton());
        }
        QTRY_VERIFY(screen->isGetCode());
        // The focus is judged only after the loading overlay has gone, so that the overlay does
        // not affect the result.
        QTRY_VERIFY(f.overlaysClear());
        QVERIFY(!codeButton()->isEnabled());
        QCOMPARE(f.focused(), code());
        // Typed without clicking the code field. The digits must land there, and the number must
        // stay as it was.
        f.typeKeys(QStringLiteral("123456"));
        QCOMPARE(code()->text(), QStringLiteral("123456"));
        QCOMPARE(phone()->text(), DemoAccounts::kDemoMobile);
    }

    void knownNumberSignsIn() {
        askCode(DemoAccounts::kDemoMobile);
        QVERIFY(f.overlaysClear());
        const auto sent = f.server->lastRequest("/sms2/login");
        QCOMPARE(sent.queryValue("mobile"), DemoAccounts::kDemoMobile);
        QCOMPARE(sent.queryValue("type"), QString("sms"));
        // The tip shows the first three and the last four digits of the number: 13800138000 reads
        // 138****8000.
        QCOMPARE(f.find<QLabel>("tips")->text(), QString("已经向(138****8000)发送验证码，请输入"));
        QCOMPARE(codeButton()->text(), QString("再次发送(59s)"));
        QVERIFY(!codeButton()->isEnabled());
        // The code answer also tells whether the number is registered. A known one turns the
        // button into a login, a new one into a next step, as newNumberOpensTheProfile() shows.
        QCOMPARE(nextButton()->text(), QString("登录"));

        Fixture::type(code(), "123456");
        Fixture::tap(nextButton());
        QTRY_COMPARE(f.logins, 1);
        QVERIFY(flowDismissed());
        QVERIFY(f.overlaysClear());
        const auto login = f.server->lastRequest("/user2/login");
        QCOMPARE(login.queryValue("mobile"), DemoAccounts::kDemoMobile);
        QCOMPARE(login.queryValue("smscode"), QString("123456"));

        // One reply has to fill several parts of the session: the login flag, the user id in the
        // request headers, the profile, which starts equal to the user info, and the messaging
        // token.
        const core::Session& session = core::Session::shared();
        const QString userId = f.demo->accounts().userIdForMobile(DemoAccounts::kDemoMobile);
        QVERIFY(session.isLogin);
        QCOMPARE(session.userHeaders.value("appuserid").toString(), userId);
        QCOMPARE(session.profileInfo, session.userInfo);
        QCOMPARE(session.imTokenInfo.value("token").toString(), "demo-token-" + userId);
        QTRY_VERIFY(core::SessionDefaults::login());  // once the secrets are stored
    }

    void wrongCodeAndRefusal() {
        askCode(DemoAccounts::kDemoMobile);
        // Both an empty and a wrong code are caught by the form, each with its own alert. The zero
        // count below covers both attempts.
        Fixture::type(code(), "");
        Fixture::tap(nextButton());
        QCOMPARE(Fixture::answerAlert(), QString("请输入验证码。"));
        Fixture::type(code(), "654321");
        Fixture::tap(nextButton());
        QCOMPARE(Fixture::topAlert()->title(), QString("验证码错误"));
        QCOMPARE(Fixture::answerAlert(), QString("请输入正确的验证码。"));
        QCOMPARE(f.server->requestCount("/user2/login"), 0);

        // The service refuses: its message, and the consultant may try again.
        f.server->replyEnvelope("/user2/login", 1, {}, "账号已冻结");
        // The right code is needed here, because only a code that passes the form's own check
        // reaches the scripted refusal.
        Fixture::type(code(), "123456");
        Fixture::tap(nextButton());
        QTRY_VERIFY(Fixture::topAlert());
        QCOMPARE(Fixture::answerAlert(), QString("账号已冻结"));
        QVERIFY(f.overlaysClear());
        QCOMPARE(f.logins, 0);
        QVERIFY(!flowDismissed());
        // A refused sign-in does not use up the code, so the user can try again without a new SMS.
        QVERIFY(screen->isGetCode());
    }

    // While the sign-in runs, neither a second "登录" nor "微信登录" sends anything; after the
    // failure the same code signs in.
    void oneSignInAtATime() {
        askCode(DemoAccounts::kDemoMobile);
        Fixture::type(code(), "123456");
        f.checkOneSubmit(
            "/user2/login", [this] { Fixture::tap(nextButton()); },
            [this] {
                f.tapAgain(nextButton());
                // The key event is delivered to the button directly, so an overlay that only keeps
                // the mouse away would not be enough to stop it.
                QTest::keyClick(f.find<QPushButton>("weChatLogin"), Qt::Key_Space);
            });
        // Stronger than counting requests alone: the WeChat kit was not even asked.
        QCOMPARE(WeChatAuth::attemptCount(), 0);
        QCOMPARE(f.server->requestCount("/open/login"), 0);
        QVERIFY(!flowDismissed());
        Fixture::tap(nextButton());
        QTRY_COMPARE(f.logins, 1);
    }

    // One code request at a time: a key press on the code button meanwhile neither sends nor
    // counts as the second request (which would offer the voice call).
    void oneCodeRequestAtATime() {
        Fixture::type(phone(), DemoAccounts::kDemoMobile);
        // The last argument is the text shown when a code answer is lost, the same alert as in
        // aLostCodeAnswerStartsTheCountdown().
        f.checkOneSubmit(
            "/sms2/login", [this] { Fixture::tap(codeButton()); },
            [this] { f.tapAgain(codeButton()); }, ui::CodeCountdown::kLostText);
        QCOMPARE(screen->clickNum(), 1);
        // The code may have come: it is taken, and the countdown holds the button.
        QVERIFY(screen->isGetCode());
        QVERIFY(!codeButton()->isEnabled());
    }

    // A reply that ends the session calls back nothing, but the overlay goes and the form
    // sends again.
    void sessionEndWhileSigningIn() {
        askCode(DemoAccounts::kDemoMobile);
        Fixture::type(code(), "123456");
        // An envelope code of -1 ends the session, while 1 in the other tests is an ordinary
        // refusal whose message is shown.
        f.server->replyEnvelope("/user2/login", -1, {}, "登录已过期");
        Fixture::tap(nextButton());
        QTRY_COMPARE(f.sessionEnds, 1);
        QVERIFY(f.overlaysClear());
        QVERIFY(!Fixture::topAlert());
        QCOMPARE(f.logins, 0);
        Fixture::tap(nextButton());
        QTRY_COMPARE(f.server->requestCount("/user2/login"), 2);
        // The scripted reply stays in force, unlike a spoiled one, so the second request ends the
        // session again. The count of 2 shows that the form was usable after the first.
        QTRY_COMPARE(f.sessionEnds, 2);
        QVERIFY(f.overlaysClear());
    }

    void countdownEndsTheCode() {
        askCode(DemoAccounts::kDemoMobile);
        // The countdown follows the application's clock, so no real time passes. It starts at 59;
        // 58 seconds later it shows 01, padded to two digits, and one more second ends it and
        // frees the button.
        Clock::advance(58000);
        QCOMPARE(codeButton()->text(), QString("再次发送(01s)"));
        QVERIFY(!codeButton()->isEnabled());
        Clock::advance(1000);
        QCOMPARE(codeButton()->text(), QString("重新获取验证码"));
        QVERIFY(codeButton()->isEnabled());

        Fixture::type(code(), "123456");  // matches, but too late
        Fixture::tap(nextButton());
        // Once the countdown is over the code counts as not asked for, so the message is the one
        // shown before any request, and nothing is sent.
        QCOMPARE(Fixture::answerAlertWithKey(Qt::Key_Return), QString("请先获取短信验证码。"));
        QCOMPARE(f.server->requestCount("/user2/login"), 0);

        // The second tap offers SMS or voice.
        Fixture::tap(codeButton());
        QCOMPARE(Fixture::topAlert()->title(), QString("如果您无法收到短信验证码"));
        // The argument picks the alert's button: 1 is voice here, and 0 is SMS in
        // failedFirstRequest().
        QCOMPARE(Fixture::answerAlert(1), QString("可以试试语音验证码。"));
        QTRY_VERIFY(screen->isGetCode());
        QCOMPARE(f.server->lastRequest("/sms2/login").queryValue("type"), QString("voice"));
        QCOMPARE(screen->yanzhengType(), QString("voice"));
        QCOMPARE(screen->clickNum(), 2);
    }

    void failedFirstRequest() {
        f.server->replyEnvelope("/sms2/login", 1, {}, "发送太频繁");
        Fixture::type(phone(), DemoAccounts::kDemoMobile);
        Fixture::tap(codeButton());
        QTRY_VERIFY(Fixture::topAlert());
        QCOMPARE(Fixture::answerAlert(), QString("发送太频繁"));
        QVERIFY(f.overlaysClear());
        // A failed request still counts as the first one, so the next tap brings up the choice.
        QCOMPARE(screen->clickNum(), 1);
        QCOMPARE(f.server->requestCount("/sms2/login"), 1);  // dismissing sent nothing

        // The choice; its failure shows nothing.
        Fixture::tap(codeButton());
        Fixture::answerAlert(0);
        QTRY_COMPARE(f.server->requestCount("/sms2/login"), 2);
        QCOMPARE(f.server->lastRequest("/sms2/login").queryValue("type"), QString("sms"));
        // The request count is checked together with the missing alert, since the lack of an alert
        // says nothing before the second request has gone out.
        QTRY_VERIFY(f.server->requests().size() == 2 && !Fixture::topAlert());
        QTRY_VERIFY(f.overlaysClear());  // its loading view

        // An error notice after the choice does not ask again.
        Fixture::tap(nextButton());
        QCOMPARE(Fixture::answerAlert(), QString("请先获取短信验证码。"));
        QCOMPARE(f.server->requestCount("/sms2/login"), 2);
    }

    void newNumberOpensTheProfile() {
        askCode("13712345678");
        // The code answer marks the number as new, and the next button follows this value.
        QCOMPARE(screen->nextType(), QString("regedit"));
        QCOMPARE(nextButton()->text(), QString("下一步"));
        Fixture::type(code(), "123456");
        Fixture::tap(nextButton());
        auto* nav = screen->navigationController();
        // The form accepts the code itself and pushes the profile on top of the sign-in. The
        // service is not asked to log in, which the zero count below confirms.
        QCOMPARE(nav->viewControllers().size(), 2);
        auto* profile = qobject_cast<account::WeChatInfoViewController*>(nav->topViewController());
        QVERIFY(profile);
        QCOMPARE(profile->title(), QString("完善资料"));
        QVERIFY(!profile->weChatLogin());
        QCOMPARE(profile->phoneNumberStr(), QString("13712345678"));
        QCOMPARE(profile->codeNumberStr(), QString("123456"));
        QCOMPARE(f.server->requestCount("/user2/login"), 0);
        QCOMPARE(f.logins, 0);
    }

    void weChat_data() {
        QTest::addColumn<int>("kitCode");
        QTest::addColumn<QString>("openId");
        QTest::addColumn<QString>("token");
        // One string column steers the checks: three fixed words choose a branch, and any other
        // value is taken as the alert text to expect.
        QTest::addColumn<QString>("outcome");  // "none", "signedIn", "profile", or an alert

        QTest::newRow("kit cancelled") << int(WeChatAuth::kResponseCancel) << ""
                                       << ""
                                       << "none";
        QTest::newRow("known account")
            << 200 << DemoAccounts::kDemoBoundOpenId << DemoAccounts::kDemoBoundToken << "signedIn";
        QTest::newRow("new WeChat user") << 200 << DemoAccounts::kDemoWeChatOpenId
                                         << DemoAccounts::kDemoWeChatToken << "profile";
        // The account is the known one and only the token differs, so the refusal comes from the
        // token.
        QTest::newRow("refused") << 200 << DemoAccounts::kDemoBoundOpenId << "old-token"
                                 << "微信授权已过期，请重新授权";
    }

    void weChat() {
        QFETCH(int, kitCode);
        QFETCH(QString, openId);
        QFETCH(QString, token);
        QFETCH(QString, outcome);
        // Set before the tap that runs it. The lambda captures by value, so it holds its own
        // copies of the row's data.
        WeChatAuth::setScript([=] {
            return WeChatAuth::Result{kitCode,
                                      {openId, token, "微信昵称", "https://wx.example/a.png"}};
        });
        Fixture::tap(f.find<QPushButton>("weChatLogin"));
        QTRY_COMPARE(WeChatAuth::attemptCount(), 1);
        if (outcome == "none") {
            // Lets pending events run, so that a request or alert wrongly queued after the cancel
            // would show up in the checks below.
            QCoreApplication::processEvents();
            QCOMPARE(f.server->requests().size(), 0);
            QVERIFY(!Fixture::topAlert());
            return;
        }
        QTRY_COMPARE(f.server->requestCount("/open/login"), 1);
        const auto sent = f.server->lastRequest("/open/login");
        QCOMPARE(sent.queryValue("source"), QString("tencent_weixin"));
        QCOMPARE(sent.queryValue("openid"), openId);
        QCOMPARE(sent.queryValue("access_token"), token);
        if (outcome == "signedIn") {
            QTRY_COMPARE(f.logins, 1);
            QVERIFY(flowDismissed());
            // The WeChat account is bound to the demo phone account, so signing in with it yields
            // that account's number.
            QCOMPARE(core::Session::shared().userInfo.value("phone").toString(),
                     DemoAccounts::kDemoMobile);
        } else if (outcome == "profile") {
            QTRY_COMPARE(screen->navigationController()->viewControllers().size(), 2);
            auto* profile = qobject_cast<account::WeChatInfoViewController*>(
                screen->navigationController()->topViewController());
            QVERIFY(profile && profile->weChatLogin());
            // Name, picture, id and token come straight from the scripted result. The script gives
            // no gender, yet the profile receives one, as the text "2".
            const QJsonObject info = profile->thridPaltfromUserInfo();
            QCOMPARE(info.value("nickname").toString(), QString("微信昵称"));
            QCOMPARE(info.value("avatar").toString(), QString("https://wx.example/a.png"));
            QCOMPARE(info.value("openid").toString(), openId);
            QCOMPARE(info.value("access_token").toString(), token);
            QCOMPARE(info.value("gender").toString(), QString("2"));
            QCOMPARE(f.logins, 0);
        } else {
            QTRY_VERIFY(Fixture::topAlert());
            QCOMPARE(Fixture::answerAlert(), outcome);
            QVERIFY(!flowDismissed());
        }
        QVERIFY(f.overlaysClear());
    }

    // A reply that cannot sign anyone in is a failed sign-in: the failure alert, nothing stored,
    // the flow stays. The "code" of "/open/login" counts only as a number.
    void unusableSignInReply_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("message");
        const QJsonObject user{{"userid", "7"}};
        // A reply that is complete and valid. The rows spoil one thing at a time, so a failure
        // points at the field that was not checked.
        const QJsonObject good{{"appuserid", "7"}, {"appusertoken", "t"}, {"userinfo", user}};
        // Each reply carries its own message. With code 0 that message must not appear, because
        // the service claims success; the network error text is shown instead.
        const auto replyWith = [](const QJsonValue& code, const QJsonValue& data) {
            return QJsonObject{{"code", code}, {"data", data}, {"msg", "看这里"}};
        };
        for (const QString& path :
             {QStringLiteral("/user2/login"), QStringLiteral("/open/login")}) {
            const QByteArray p = path.toUtf8();
            QTest::addRow("%s: data null", p.constData())
                << path << replyWith(0, QJsonValue::Null) << core::kNetworkErrorText;
            QTest::addRow("%s: data text", p.constData())
                << path << replyWith(0, "ok") << core::kNetworkErrorText;
            // The id is the number 7 instead of the text "7", and it is not converted.
            QTest::addRow("%s: number id", p.constData())
                << path
                << replyWith(
                       0, QJsonObject{{"appuserid", 7}, {"appusertoken", "t"}, {"userinfo", user}})
                << core::kNetworkErrorText;
            QTest::addRow("%s: token null", p.constData())
                << path
                << replyWith(0, QJsonObject{{"appuserid", "7"},
                                            {"appusertoken", QJsonValue::Null},
                                            {"userinfo", user}})
                << core::kNetworkErrorText;
            QTest::addRow("%s: user text", p.constData())
                << path
                << replyWith(
                       0, QJsonObject{{"appuserid", "7"}, {"appusertoken", "t"}, {"userinfo", "x"}})
                << core::kNetworkErrorText;
        }
        // The data is complete here and only the code's type is off: the text "0" is no success,
        // so the reply counts as a refusal and its own message is shown.
        QTest::newRow("/open/login: code as text")
            << QStringLiteral("/open/login") << replyWith("0", good) << QStringLiteral("看这里");
    }
    void unusableSignInReply() {
        QFETCH(QString, path);
        QFETCH(QJsonObject, reply);
        QFETCH(QString, message);
        // Cleared beforehand, so the last check of the test can only find a flag that this reply
        // caused to be stored.
        core::SessionDefaults::setLogin(false);
        f.server->reply(path, sandbox::Response::json(reply));
        if (path == QLatin1String("/user2/login")) {
            askCode(DemoAccounts::kDemoMobile);
            Fixture::type(code(), "123456");
            Fixture::tap(nextButton());
        } else {
            WeChatAuth::setScript([] {
                return WeChatAuth::Result{200,
                                          {DemoAccounts::kDemoBoundOpenId,
                                           DemoAccounts::kDemoBoundToken, "微信昵称", ""}};
            });
            Fixture::tap(f.find<QPushButton>("weChatLogin"));
        }
        QTRY_COMPARE(f.server->requestCount(path), 1);
        QTRY_VERIFY(Fixture::topAlert());
        QCOMPARE(Fixture::topAlert()->title(), QString("提示"));
        QCOMPARE(Fixture::answerAlert(), message);
        QCOMPARE(f.logins, 0);
        QVERIFY(!core::Session::shared().isLogin);
        QVERIFY(core::Session::shared().userHeaders.isEmpty());
        QVERIFY(!flowDismissed());
        QVERIFY(f.overlaysClear());
        // A successful sign-in stores its flag with a delay, as knownNumberSignsIn() shows by
        // waiting for it. Events are run first so that a late store would be noticed.
        QCoreApplication::processEvents();
        QVERIFY(!core::SessionDefaults::login());
    }

    void weChatTransportFailure() {
        f.server->replyNever("/open/login");
        Fixture::tap(f.find<QPushButton>("weChatLogin"));
        QTRY_COMPARE(f.server->requestCount("/open/login"), 1);
        QVERIFY(!f.overlaysClear());  // the whole window is blocked meanwhile
        // Time moves only after the server has the request. Ten seconds on the application's clock
        // then let the unanswered request fail without a real wait.
        Clock::advance(10000);
        QTRY_VERIFY(Fixture::topAlert());
        QCOMPARE(Fixture::answerAlert(), core::kNetworkErrorText);
        QVERIFY(f.overlaysClear());
    }

    void barLegalTermsAndClose() {
        auto* nav = screen->navigationController();
        QCOMPARE(nav->navigationBar()->titleLabel()->text(), QString("登录"));

        // The service's pages load from its configured origin.
        qputenv("BROKER_API_BASE", f.server->baseUrl().toString().toUtf8());
        core::AppConfig::reload();
        // Starts from a different value, so that the change to "home" is seen to come from the
        // tap.
        core::Session::shared().webPageMode = "nohome";
        Fixture::tap(f.find<QPushButton>("lawButton"));
        QCOMPARE(core::Session::shared().webPageMode, QString("home"));
        // The page comes from the web module, opened now; the engine loads the terms.
        QVERIFY(ui::WebModuleLoader::isLoaded());
        platform::ViewController* page = nav->topViewController();
        QCOMPARE(page->objectName(), QString("webViewController"));
        QCOMPARE(page->title(), QString("法律条款"));
        // The first page load in a web engine can take longer than the default wait of
        // QTRY_COMPARE, hence the 30 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(f.server->requestCount("/h5/law.html"), 1, 30000);
        // The title for the way back is set on the sign-in's own navigation item, not on the
        // page's. If it is unset, value_or() yields an empty text and the comparison fails
        // cleanly.
        QCOMPARE(screen->navigationItem()->backBarButtonTitle().value_or(""), QString("返回"));
        nav->popViewController(false);
        qunsetenv("BROKER_API_BASE");
        core::AppConfig::reload();

        // The sign-in is the bottom page of its stack, so going back from it closes the whole
        // flow, and no login is counted.
        screen->backPage();
        QVERIFY(flowDismissed());
        QCOMPARE(f.logins, 0);
    }
};

// The class is declared in a .cpp file, so the meta-object code that Q_OBJECT needs is included
// after it.
BROKER_TEST_MAIN(TestLogin)
#include "tst_login.moc"
