/*
 * Drives the screen that binds a phone number to a WeChat account, by typing and tapping as a
 * person would, and checks both the requests that reach the test server and the screen that
 * follows. init() presents the login flow with the binding screen on top; a test then usually gets
 * a code through askCode(), types it and taps the next-step button. The endings covered are a new
 * number going on to real-name verification, a verified number closing the flow, refusals that
 * keep the screen, and a lost answer after which the binding may already exist.
 */
#include <QPushButton>

#include "account/AccountTestSupport.h"
#include "account/LoginTestViewController.h"
#include "account/RealNameViewController.h"
#include "account/TestPhoneViewController.h"
#include "core/SessionDefaults.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "sandbox/lib/DemoAccounts.h"
#include "support/TestEnvironment.h"

using account::TestPhoneViewController;
using accounttest::Fixture;
using platform::Clock;
using sandbox::DemoAccounts;

class TestTestPhone : public QObject {
    Q_OBJECT

private:
    Fixture f;
    // Created anew in init(). The tests read the outcome from it: which screen is on top, and how
    // many are left.
    platform::NavigationController* nav = nullptr;
    // A QPointer turns null when the screen is deleted, so comparing it with the top screen never
    // uses a dangling pointer.
    QPointer<TestPhoneViewController> screen;

    // These helpers search by object name on every call, because init() builds new widgets for
    // each test and a kept pointer would go stale.
    QLineEdit* phone() { return f.find<QLineEdit>("phoneNum"); }
    QLineEdit* code() { return f.find<QLineEdit>("codeNum"); }
    QPushButton* codeButton() { return f.find<QPushButton>("getCodeBtn"); }

    // Asks for a code and returns only when the request has been counted and the loading view is
    // gone, since that view covers the screen. Counting from the number before the tap makes it
    // work after earlier requests too: from 0 it waits for 1.
    void askCode(const QString& mobile) {
        const int before = f.server->requestCount("/sms2/login");
        Fixture::type(phone(), mobile);
        Fixture::tap(codeButton());
        QTRY_COMPARE(f.server->requestCount("/sms2/login"), before + 1);
        QTRY_VERIFY(f.overlaysClear());
    }

private Q_SLOTS:
    void init() {
        f.setUp();
        auto* root = new platform::ViewController;
        root->setObjectName("LoginViewController");
        nav = new account::LoginTestViewController(root);
        QVERIFY(f.root->presentViewController(nav, false));
        auto* bind = new TestPhoneViewController;
        bind->setTitle("验证手机");
        // What the WeChat sign-in hands over; the binding request has to repeat it. The nickname
        // has a space, Chinese characters and a #, which must reach the server intact through a
        // query value.
        bind->setThridPaltfromUserInfo(QJsonObject{{"openid", DemoAccounts::kDemoWeChatOpenId},
                                                   {"access_token", DemoAccounts::kDemoWeChatToken},
                                                   {"regcode", ""},
                                                   {"nickname", "微信 用户#1"},
                                                   {"gender", "2"},
                                                   {"avatar", ""}});
        nav->pushViewController(bind, false);
        screen = bind;
        QVERIFY(screen->navigationItem()->hidesBackButton());
    }

    void cleanup() { f.tearDown(); }

    // The path of a number without a verified account: the binding signs the person in and
    // real-name verification opens on top, while the flow stays presented.
    void bindsNewNumberThenRealName() {
        core::Session::shared().profileInfo = QJsonObject{{"gender", "2"}};
        askCode("18612345678");
        QCOMPARE(f.server->lastRequest("/sms2/login").queryValue("type"), QString("sms"));
        // The countdown is seen just after it started. Other tests move the clock by 60000 ms to
        // end it without waiting.
        QCOMPARE(codeButton()->text(), QString("再次发送(59s)"));
        Fixture::type(code(), "123456");
        Fixture::tap(f.find<QPushButton>("nextStepButton"));
        QTRY_COMPARE(f.logins, 1);

        const auto sent = f.server->lastRequest("/open/bind");
        QCOMPARE(sent.queryValue("source"), QString("tencent_weixin"));
        QCOMPARE(sent.queryValue("openid"), DemoAccounts::kDemoWeChatOpenId);
        QCOMPARE(sent.queryValue("nickname"), QString("微信 用户#1"));
        QCOMPARE(sent.queryValue("gender"), QString("2"));
        QCOMPARE(sent.queryValue("mobile"), QString("18612345678"));
        QCOMPARE(sent.queryValue("smscode"), QString("123456"));

        auto* realName = qobject_cast<account::RealNameViewController*>(nav->topViewController());
        QVERIFY(realName);
        QCOMPARE(realName->title(), QString("实名认证"));
        // value_or("x") tells a title that was never set, which would give "x", from one
        // deliberately set to empty, which is what is expected.
        QCOMPARE(screen->navigationItem()->backBarButtonTitle().value_or("x"), QString());
        // This path keeps the profile the new-user form left.
        QCOMPARE(core::Session::shared().profileInfo, (QJsonObject{{"gender", "2"}}));
        QCOMPARE(core::Session::shared().userInfo.value("phone").toString(),
                 QString("18612345678"));
    }

    // A second tap while a binding is under way must not send another. After the lost answer
    // nobody is signed in and the screen stays, and one more tap, without a new code, completes
    // the binding.
    void oneBindingAtATime() {
        askCode("18612345678");
        Fixture::type(code(), "123456");
        QPushButton* next = f.find<QPushButton>("nextStepButton");
        f.checkOneSubmit(
            "/open/bind", [next] { Fixture::tap(next); }, [this, next] { f.tapAgain(next); },
            TestPhoneViewController::kLostText);
        QCOMPARE(f.logins, 0);
        QCOMPARE(nav->topViewController(), screen.data());
        Fixture::tap(next);
        QTRY_COMPARE(f.logins, 1);
    }

    // Same steps as for a new number, but this account needs no real-name step, so the whole
    // presented flow goes away.
    void verifiedNumberClosesTheFlow() {
        askCode(DemoAccounts::kDemoMobile);
        Clock::advance(60000);  // the countdown ended: the code is still good here
        QCOMPARE(codeButton()->text(), QString("重新获取验证码"));
        Fixture::type(code(), "123456");
        Fixture::tap(f.find<QPushButton>("nextStepButton"));
        QTRY_COMPARE(f.logins, 1);
        QVERIFY(!f.root->presentedViewController());
    }

    // Walks through the refusals in the order the screen checks them: no number, no code asked
    // for, wrong code, and last a refusal by the server.
    void checksAndRefusals() {
        Fixture::tap(f.find<QPushButton>("nextStepButton"));
        QCOMPARE(Fixture::answerAlert(), QString("请输入手机号码"));
        // A number alone is not enough: the alert changes from the missing number to the code that
        // has not been asked for.
        Fixture::type(phone(), "13712345678");
        Fixture::tap(f.find<QPushButton>("nextStepButton"));
        QCOMPARE(Fixture::answerAlert(), QString("请先获取短信验证码"));
        askCode("13712345678");
        Fixture::type(code(), "000000");
        Fixture::tap(f.find<QPushButton>("nextStepButton"));
        // The title is read first, because answering closes the alert.
        QCOMPARE(Fixture::topAlert()->title(), QString("验证码错误"));
        Fixture::answerAlert();
        // Still 0 after three taps on the next-step button: the wrong code, like the two gaps
        // before it, is turned away before a binding is sent.
        QCOMPARE(f.server->requestCount("/open/bind"), 0);

        // A reply with a code other than 0 is a clear refusal, so the alert shows the server's own
        // message and not the text for a lost answer.
        f.server->replyEnvelope("/open/bind", 1, {}, "该微信已绑定其他手机号");
        Fixture::type(code(), "123456");
        Fixture::tap(f.find<QPushButton>("nextStepButton"));
        // This alert depends on a server reply and has to be waited for, while the earlier ones
        // are there as soon as the tap returns.
        QTRY_VERIFY(Fixture::topAlert());
        QCOMPARE(Fixture::answerAlert(), QString("该微信已绑定其他手机号"));
        QCOMPARE(f.logins, 0);
        QCOMPARE(nav->topViewController(), screen.data());
    }

    // A "code" 0 reply that cannot sign anyone in is a failed binding: the failure alert,
    // nothing stored, the screen stays. The "code" counts only as a number.
    void unusableBindReply_data() {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("message");
        const QJsonObject user{{"userid", "7"}, {"realnameverify", "4"}};
        // Each reply carries the same "msg", so the alert text shows which way the reply was
        // taken: the network error text for a numeric 0 with unusable data, 看这里 for a reply
        // treated as a refusal.
        const auto replyWith = [](const QJsonValue& code, const QJsonValue& data) {
            return QJsonObject{{"code", code}, {"data", data}, {"msg", "看这里"}};
        };
        QTest::newRow("data null") << replyWith(0, QJsonValue::Null) << core::kNetworkErrorText;
        QTest::newRow("data text") << replyWith(0, "ok") << core::kNetworkErrorText;
        QTest::newRow("token number")
            << replyWith(0,
                         QJsonObject{{"appuserid", "7"}, {"appusertoken", 5}, {"userinfo", user}})
            << core::kNetworkErrorText;
        QTest::newRow("no user") << replyWith(
                                        0, QJsonObject{{"appuserid", "7"}, {"appusertoken", "t"}})
                                 << core::kNetworkErrorText;
        // The data here is complete and could sign someone in; the only thing wrong is that "code"
        // is the text "0".
        QTest::newRow("code as text")
            << replyWith("0",
                         QJsonObject{{"appuserid", "7"}, {"appusertoken", "t"}, {"userinfo", user}})
            << QStringLiteral("看这里");
    }
    void unusableBindReply() {
        QFETCH(QJsonObject, reply);
        QFETCH(QString, message);
        // Clears a stored flag left by an earlier test, so the last check speaks of this reply
        // alone.
        core::SessionDefaults::setLogin(false);
        f.server->reply("/open/bind", sandbox::Response::json(reply));
        askCode("13712345678");
        Fixture::type(code(), "123456");
        Fixture::tap(f.find<QPushButton>("nextStepButton"));
        QTRY_COMPARE(f.server->requestCount("/open/bind"), 1);
        QTRY_VERIFY(Fixture::topAlert());
        QCOMPARE(Fixture::answerAlert(), message);
        QCOMPARE(f.logins, 0);
        QVERIFY(!core::Session::shared().isLogin);
        QCOMPARE(nav->topViewController(), screen.data());
        QVERIFY(f.root->presentedViewController());
        QVERIFY(f.overlaysClear());
        // Lets a queued settings write run before the stored flag is checked, so that a late one
        // would be noticed.
        QCoreApplication::processEvents();
        QVERIFY(!core::SessionDefaults::login());
    }

    // The binding went out and no readable answer came: the alert says the WeChat account may
    // be bound and how to find out, nobody is signed in on a guess, the screen and its fields
    // stay, and one binding reached the service. The WeChat sign-in the alert points to then
    // finds the account.
    void lostBindingPointsToTheWeChatSignIn_data() {
        // The column names the way the answer is spoiled. "data" is handled in the test itself;
        // the other three go to the shared helper.
        QTest::addColumn<QString>("reply");
        QTest::newRow("connection closed") << "drop";
        QTest::newRow("502") << "502";
        QTest::newRow("a page, not the envelope") << "html";
        QTest::newRow("no whole code") << "data";
    }
    void lostBindingPointsToTheWeChatSignIn() {
        QFETCH(QString, reply);
        if (reply == "data") {
            // The lambda is given the service's real reply and drops it for one without a "code".
            // The binding has been made by then, as the account lookup further down confirms.
            f.server->spoilNextReply("/open/bind", [](const sandbox::Response&) {
                return sandbox::Response::json(QJsonObject{{"data", QJsonObject()}});
            });
        } else {
            f.spoil("/open/bind", reply);
        }
        askCode("18612345678");
        Fixture::type(code(), "123456");
        Fixture::tap(f.find<QPushButton>("nextStepButton"));
        QTRY_VERIFY(Fixture::topAlert());
        QCOMPARE(Fixture::answerAlertWithKey(Qt::Key_Return), TestPhoneViewController::kLostText);
        // Requests still under way are finished before the count, so an automatic second attempt
        // would show up as 2.
        f.settleRequests();
        QCOMPARE(f.server->requestCount("/open/bind"), 1);
        QCOMPARE(f.logins, 0);
        QVERIFY(!core::Session::shared().isLogin);
        QCOMPARE(nav->topViewController(), screen.data());
        QCOMPARE(phone()->text(), QString("18612345678"));
        QCOMPARE(code()->text(), QString("123456"));
        QVERIFY(f.overlaysClear());

        // The service made the binding: signing in with WeChat finds the account.
        QVERIFY(!f.demo->accounts().userIdForOpenId(DemoAccounts::kDemoWeChatOpenId).isEmpty());
        // Starts as JSON null, so isObject() turns true only when the success callback has stored
        // the reply.
        QJsonValue signedIn;
        // Calls the service directly, with the same openid and token the screen was given, to
        // stand for the WeChat sign-in that the alert recommends.
        core::Global::getData("/open/login",
                              {{"source", "tencent_weixin"},
                               {"openid", DemoAccounts::kDemoWeChatOpenId},
                               {"access_token", DemoAccounts::kDemoWeChatToken}},
                              nullptr, [&](const QJsonValue& data) { signedIn = data; }, {});
        QTRY_VERIFY(signedIn.isObject());
        // The number typed on the screen comes back with the WeChat account, so the binding went
        // through although its answer was lost.
        QCOMPARE(signedIn["userinfo"]["phone"].toString(), QString("18612345678"));
    }

    void secondCodeOffersVoiceAndReturningAsksAgain() {
        askCode("13712345678");
        // Ends the countdown so that the button can be tapped for a second code.
        Clock::advance(60000);
        Fixture::tap(codeButton());
        QCOMPARE(Fixture::topAlert()->tag(), TestPhoneViewController::kChoiceAlertTag);
        // The second tap opens a choice instead of sending at once. Button 1 is the voice call, as
        // the "type" of the next request shows.
        Fixture::answerAlert(1);
        QTRY_COMPARE(f.server->requestCount("/sms2/login"), 2);
        QCOMPARE(f.server->lastRequest("/sms2/login").queryValue("type"), QString("voice"));
        // The reply comes before the person goes on: its loading view covers the screen.
        f.settleRequests();
        QTRY_VERIFY(f.overlaysClear());

        // Away and back: a code must be asked for again.
        auto* other = new platform::ViewController;
        nav->pushViewController(other, false);
        nav->popViewController(false);
        // Coming back sets the count of code requests to 0, so the next step is refused even with
        // a code typed in, although two codes were sent before.
        QCOMPARE(screen->clickButtonCount(), 0);
        Fixture::type(code(), "123456");
        Fixture::tap(f.find<QPushButton>("nextStepButton"));
        QCOMPARE(Fixture::answerAlert(), QString("请先获取短信验证码"));
    }

    void otherLoginReturnsToSignIn() {
        Fixture::tap(f.find<QPushButton>("otherLoginButton"));
        // Only the sign-in screen that init() used as root is left, so the binding screen was
        // taken off the stack.
        QCOMPARE(nav->viewControllers().size(), 1);
        // Leaving this way sends nothing at all, neither a code request nor a binding.
        QCOMPARE(f.server->requests().size(), 0);
    }
};

BROKER_TEST_MAIN(TestTestPhone)
#include "tst_testphone.moc"
