/*
 * Drives the phone-binding screen through its widgets against a sandbox service and checks three
 * things: what the user sees, what requests went out and what the session holds afterwards. A test
 * signs an account in and opens the screen with open(), mostly gets a code with askCode(), then
 * types the code and presses confirm. Replies arrive in real network time, so they are awaited
 * with QTRY macros, while the countdown moves only when a test advances the clock. "Nothing was
 * sent" is checked after settleRequests(), so that a late request would still be counted.
 */
#include <QPushButton>

#include "account/AccountScenes.h"
#include "account/HomePhoneViewController.h"
#include "account/SignedInConsultant.h"
#include "core/SessionDefaults.h"
#include "platform/NavigationController.h"
#include "sandbox/lib/DemoAccounts.h"
#include "support/SandboxFixture.h"
#include "support/TestEnvironment.h"
#include "ui/CodeCountdown.h"
#include "ui/Routes.h"

using account::HomePhoneViewController;
using accounttest::Fixture;
using platform::Clock;
using sandbox::DemoAccounts;

namespace {

// These paths pick out one kind of request: the tests count, spoil, hold and read back requests by
// them.
const QString kSendCode = QStringLiteral("/sms2/authenticationmobile");
const QString kBind = QStringLiteral("/user2/authenticationmobile");
const QString kUserInfo = QStringLiteral("/userbase/getuserinfo");

}  // namespace

class TestHomePhone : public QObject {
    Q_OBJECT

private:
    // The fixture is set up and torn down around each test and each data row. The pointers below
    // are filled by open(), so a test has to call it before it uses them.
    Fixture f;
    platform::NavigationController* nav = nullptr;
    platform::ViewController* opener = nullptr;
    // A QPointer, because the screen can be destroyed in mid-test: it then reads null, which
    // countdownEndsWithTheScreen() waits for.
    QPointer<HomePhoneViewController> screen;

    // The accessors look the widgets up by object name at each call and go through screen, so they
    // must not be used before open() or after the screen has gone.
    QLineEdit* phone() { return screen->findChild<QLineEdit*>("phoneNum"); }
    QLineEdit* code() { return screen->findChild<QLineEdit*>("codeNum"); }
    QPushButton* codeButton() { return screen->findChild<QPushButton*>("getCodeBtn"); }
    QPushButton* confirmButton() { return screen->findChild<QPushButton*>("nextStep"); }
    void confirm() { Fixture::tap(confirmButton()); }

    // Builds a stack of three: a plain root, the opener and the binding screen. The extra level
    // lets tests tell the two ways out apart: a single pop ends on the opener with two controllers
    // left, a return to the root leaves one.
    void open(const QString& mobile) {
        accounttest::signIn(f, mobile);
        auto* root = new platform::ViewController;
        nav = new platform::NavigationController(root);
        QVERIFY(f.root->presentViewController(nav, false));
        opener = new platform::ViewController;
        nav->pushViewController(opener, false);
        screen = qobject_cast<HomePhoneViewController*>(ui::routes::phoneBinding());
        QVERIFY(screen);
        screen->setTitle("手机绑定");
        nav->pushViewController(screen, false);
    }

    // Types the number, presses the code button and returns once the request has reached the
    // service and the overlay has gone. It counts from the requests made so far, so an earlier one
    // in the same test does not satisfy the wait.
    void askCode(const QString& mobile) {
        const int before = f.server->requestCount(kSendCode);
        Fixture::type(phone(), mobile);
        Fixture::tap(codeButton());
        QTRY_COMPARE(f.server->requestCount(kSendCode), before + 1);
        QTRY_VERIFY(f.overlaysClear());
    }

private Q_SLOTS:
    void initTestCase() { account::registerScenes(); }
    void init() { f.setUp(); }
    void cleanup() { f.tearDown(); }

    // The code request's answer lost after the service sent the code: the alert says it may
    // have been sent, the countdown runs, and the code that came binds the number (the service
    // checks it).
    void aLostCodeAnswerStartsTheCountdown() {
        open(DemoAccounts::kDemoUnboundMobile);
        // Has to be armed before the request goes out, since it affects the next reply on this
        // path.
        testsupport::spoilNextReply(*f.server, kSendCode, QStringLiteral("drop"));
        askCode(DemoAccounts::kDemoUnboundMobile);
        QCOMPARE(Fixture::alertMessages(), QStringList{ui::CodeCountdown::kLostText});
        QCOMPARE(codeButton()->text(), QString("再次发送(59s)"));
        QVERIFY(!codeButton()->isEnabled());
        QCOMPARE(Fixture::answerAlertWithKey(Qt::Key_Return), ui::CodeCountdown::kLostText);
        Fixture::type(code(), DemoAccounts::kDemoCode);
        confirm();
        QTRY_VERIFY(Fixture::topAlert());
        QCOMPARE(f.server->lastRequest(kBind).queryValue("smscode"), DemoAccounts::kDemoCode);
        QCOMPARE(Fixture::answerAlert(), QString("手机认证成功"));
        // Still the one request: neither the lost answer nor the alert's dismissal asked for
        // another code.
        QCOMPARE(f.server->requestCount(kSendCode), 1);
    }

    // Once a code is asked for by keys, the held code button hands the focus to the code field,
    // also after the alert of a lost answer is answered.
    void theCodeFieldIsNextAfterACodeIsAsked_data() {
        QTest::addColumn<bool>("lost");
        QTest::newRow("code sent") << false;
        QTest::newRow("answer lost") << true;
    }
    // Runs once per row above. It uses real clicks and key presses instead of Fixture::type and
    // tap, because the focus order is what is under test.
    void theCodeFieldIsNextAfterACodeIsAsked() {
        QFETCH(bool, lost);
        open(DemoAccounts::kDemoUnboundMobile);
        if (lost) {
            testsupport::spoilNextReply(*f.server, kSendCode, QStringLiteral("drop"));
        }
        f.click(phone());
        f.typeKeys(DemoAccounts::kDemoUnboundMobile);
        QVERIFY(f.tabTo(codeButton()));
        f.press(Qt::Key_Return);
        QTRY_COMPARE(f.server->requestCount(kSendCode), 1);
        // The focus is checked only after the overlay has gone and, in the lost case, after the
        // alert has been answered.
        QTRY_VERIFY(f.overlaysClear());
        if (lost) {
            QCOMPARE(Fixture::answerAlertWithKey(Qt::Key_Return), ui::CodeCountdown::kLostText);
        }
        QVERIFY(!codeButton()->isEnabled());
        QCOMPARE(f.focused(), code());
        // The keys go to whatever holds the focus, so the text arriving in the code field confirms
        // the hand-over a second time.
        f.typeKeys(DemoAccounts::kDemoCode);
        QCOMPARE(code()->text(), DemoAccounts::kDemoCode);
    }

    // The plain successful path, from the code request to the stored result. The user id is noted
    // before the binding so that the checks at the end can show the account is still the same one.
    void bindsTheNumber() {
        open(DemoAccounts::kDemoUnboundMobile);
        const QString userId = core::Session::shared().userId();
        askCode(DemoAccounts::kDemoUnboundMobile);
        QCOMPARE(f.server->lastRequest(kSendCode).queryValue("type"), QString("sms"));
        QCOMPARE(codeButton()->text(), QString("再次发送(59s)"));
        QVERIFY(!codeButton()->isEnabled());
        Fixture::type(code(), DemoAccounts::kDemoCode);
        confirm();
        QTRY_VERIFY(Fixture::topAlert());
        const auto sent = f.server->lastRequest(kBind);
        QCOMPARE(sent.queryValue("mobile"), DemoAccounts::kDemoUnboundMobile);
        QCOMPARE(sent.queryValue("smscode"), DemoAccounts::kDemoCode);
        QCOMPARE(Fixture::answerAlert(), QString("手机认证成功"));
        // Back to the opener, not further.
        QTRY_COMPARE(nav->topViewController(), opener);
        const core::Session& session = core::Session::shared();
        // The verified mark "2" must be in three places: the live session, the saved defaults and
        // the service's own account record. Updating only one of the first two would leave the
        // running app and its next start disagreeing.
        QCOMPARE(session.userInfo.value("ismobile").toString(), QString("2"));
        QCOMPARE(core::SessionDefaults::userInfo().value("ismobile").toString(), QString("2"));
        QCOMPARE(core::SessionDefaults::appUserId(), userId);
        // The expected token is built from the user id, so another account's token would not pass.
        const QString token = QStringLiteral("demo-token-") + userId;
        QCOMPARE(session.imTokenInfo.value("token").toString(), token);
        QCOMPARE(core::SessionDefaults::rcinfo().value("token").toString(), token);
        QCOMPARE(f.demo->accounts().user(userId).value("ismobile").toString(), QString("2"));
    }

    // The account's number is verified already: back to the root, without a word or countdown.
    void verifiedAlreadyGoesToTheRoot() {
        open(DemoAccounts::kDemoMobile);
        askCode(DemoAccounts::kDemoMobile);
        // One controller left means the opener was taken off too, unlike after a successful
        // binding, which stops at the opener.
        QTRY_COMPARE(nav->viewControllers().size(), 1);
        QVERIFY(!Fixture::topAlert());
    }

    // The label starts at 59 s and loses one each second: after 30 s it reads 29, and after 29 s
    // more the countdown is over and the button is enabled under a new text. Pressing it then
    // offers a choice of delivery instead of sending at once.
    void voiceAfterTheCountdown() {
        open(DemoAccounts::kDemoUnboundMobile);
        askCode(DemoAccounts::kDemoUnboundMobile);
        Fixture::advance(30000);
        QCOMPARE(codeButton()->text(), QString("再次发送(29s)"));
        Fixture::advance(29000);
        QCOMPARE(codeButton()->text(), QString("重新获取验证码"));
        QVERIFY(codeButton()->isEnabled());
        Fixture::tap(codeButton());
        auto* choice = Fixture::topAlert();
        QVERIFY(choice);
        QCOMPARE(choice->title(), QString("如果您无法收到短信验证码"));
        QCOMPARE(screen->alertType(), QString("noCode"));
        QCOMPARE(Fixture::answerAlert(QString("语音获取")), QString("可以试试语音验证码。"));
        QTRY_COMPARE(f.server->requestCount(kSendCode), 2);
        QCOMPARE(f.server->lastRequest(kSendCode).queryValue("type"), QString("voice"));
        QCOMPARE(screen->yanzhengType(), QString("voice"));
        // The flag went false when the first countdown ended, so seeing it true shows that the
        // voice request opened a new period.
        QTRY_VERIFY(screen->isGetCode());
    }

    // The code was right, but the countdown has ended: a new one must be asked for.
    void codeRefusedAfterTheCountdown() {
        open(DemoAccounts::kDemoUnboundMobile);
        askCode(DemoAccounts::kDemoUnboundMobile);
        Fixture::type(code(), DemoAccounts::kDemoCode);
        // The full countdown of 59 s passes with the code already typed, so only the expired
        // period can be the reason for the refusal.
        Fixture::advance(59000);
        QVERIFY(!screen->isGetCode());
        confirm();
        QCOMPARE(Fixture::answerAlert(), QString("请先获取短信验证码。"));
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kBind), 0);
    }

    // Each row breaks one condition, and the expected title and message show which check caught
    // it. All are expected to stop before a binding request is sent.
    void confirmChecksInOrder_data() {
        QTest::addColumn<bool>("getCode");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        const QString unbound = DemoAccounts::kDemoUnboundMobile;
        QTest::newRow("no code yet") << false << unbound << "123456"
                                     << "提示"
                                     << "请先获取短信验证码。";
        QTest::newRow("empty number") << true << ""
                                      << "123456"
                                      << "提示"
                                      << "请输入手机号码";
        // Ten digits starting with 2: not empty, so it passes the check for a missing number and
        // fails the one for its form.
        QTest::newRow("bad number") << true << "2370013700"
                                    << "123456"
                                    << "提示"
                                    << "请输入正确手机号码";
        QTest::newRow("empty code") << true << unbound << ""
                                    << "提示"
                                    << "请输入验证码。";
        // The screen itself turns this code down, under a title of its own: the test expects no
        // binding request here either.
        QTest::newRow("wrong code") << true << unbound << "654321"
                                    << "验证码错误"
                                    << "请输入正确的验证码。";
    }

    void confirmChecksInOrder() {
        QFETCH(bool, getCode);
        QFETCH(QString, mobile);
        QFETCH(QString, typed);
        QFETCH(QString, title);
        QFETCH(QString, message);
        open(DemoAccounts::kDemoUnboundMobile);
        if (getCode) {
            // The code is asked for with a good number first and the row's values are typed
            // afterwards, so a bad number meets the confirm check and not the one on the code
            // button.
            askCode(DemoAccounts::kDemoUnboundMobile);
        }
        Fixture::type(phone(), mobile);
        Fixture::type(code(), typed);
        confirm();
        QVERIFY(Fixture::topAlert());
        QCOMPARE(Fixture::topAlert()->title(), title);
        QCOMPARE(Fixture::answerAlert(), message);
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kBind), 0);
        QCOMPARE(nav->topViewController(), screen.data());  // a notice does nothing more
    }

    // A refused code request says why and leaves for the root.
    void codeRequestRefused() {
        open(DemoAccounts::kDemoUnboundMobile);
        Fixture::type(phone(), DemoAccounts::kDemoMobile);  // another account's number
        Fixture::tap(codeButton());
        QTRY_VERIFY(Fixture::topAlert());
        // Read while the alert is still up, because answering it takes the screen off the stack.
        QCOMPARE(screen->alertType(), QString("beenTest"));
        QCOMPARE(Fixture::answerAlert(), QString("该手机号已被其他账号绑定"));
        QTRY_COMPARE(nav->viewControllers().size(), 1);
    }

    // The service refuses the binding: the screen stays with its fields, the countdown runs on.
    void bindingRefusedKeepsTheForm() {
        open(DemoAccounts::kDemoUnboundMobile);
        askCode(DemoAccounts::kDemoUnboundMobile);
        // The code itself is the right one, so the screen's own check lets it through and the
        // refusal comes from the service.
        Fixture::type(phone(), "13712345678");  // not the number the code went to
        Fixture::type(code(), DemoAccounts::kDemoCode);
        confirm();
        QTRY_VERIFY(Fixture::topAlert());
        QCOMPARE(Fixture::answerAlert(), QString("验证码已失效，请重新获取"));
        QCOMPARE(nav->topViewController(), screen.data());
        QCOMPARE(phone()->text(), QString("13712345678"));
        QCOMPARE(code()->text(), DemoAccounts::kDemoCode);
        QVERIFY(screen->isGetCode());
        // A used code is refused too, after a binding that went through: the record is read, and
        // with the number still unbound the button stays. The read's overlay goes with it.
        QTRY_COMPARE(f.server->requestCount(kUserInfo), 1);
        // The count above only shows that the record request arrived; its answer must be in before
        // the button's state means anything.
        f.settleRequests();
        QTRY_VERIFY(f.overlaysClear());
        QVERIFY(confirmButton()->isEnabled());
        QCOMPARE(confirmButton()->text(), QString("确认绑定"));
    }

    // The binding went out and its answer was lost: the alert says the number may be bound and
    // where to look, the record is read again at once and the button shows the number the
    // service holds; until that read has ended a press sends nothing, and the fields stay. One
    // binding reached the service. Only the number's fields come from the record read: the
    // signed-in user keeps the rest (its payment-password flag, which that record says "0").
    void lostBindingShowsTheServiceNumber_data() {
        QTest::addColumn<QString>("reply");
        QTest::newRow("connection closed") << "drop";
        QTest::newRow("502") << "502";
        QTest::newRow("a page, not the envelope") << "html";
    }
    void lostBindingShowsTheServiceNumber() {
        QFETCH(QString, reply);
        open(DemoAccounts::kDemoUnboundMobile);
        const QString userId = core::Session::shared().userId();
        askCode(DemoAccounts::kDemoUnboundMobile);
        Fixture::type(code(), DemoAccounts::kDemoCode);
        // The signed-in copy gets the flag "1" while the service's record says "0". If the record
        // read replaced the whole user instead of merging the number's fields, the flag would turn
        // to "0" and the checks near the end would fail.
        QJsonObject signedIn = core::Session::shared().userInfo;
        signedIn.insert("paypassword", "1");
        core::Session::shared().userInfo = signedIn;
        core::SessionDefaults::setUserInfo(signedIn);
        QCOMPARE(f.demo->accounts().user(userId).value("paypassword").toString(), QString("0"));
        f.spoil(kBind, reply);
        // Holding the record's answer keeps the time between the lost binding and the end of the
        // read open, so the test can press confirm inside it.
        f.server->holdReplies(kUserInfo);
        confirm();
        QTRY_VERIFY(Fixture::topAlert());
        QCOMPARE(Fixture::topAlert()->message(), HomePhoneViewController::kLostText);
        QVERIFY(HomePhoneViewController::kLostText.contains("我的认证"));
        // The read is already waiting at the service while the alert is still unanswered, so it
        // does not depend on the user dismissing it.
        QTRY_COMPARE(f.server->heldCount(kUserInfo), 1);
        QCOMPARE(Fixture::answerAlertWithKey(Qt::Key_Return), HomePhoneViewController::kLostText);

        confirm();  // before the record is back: nothing goes
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kBind), 1);
        QVERIFY(!Fixture::topAlert());

        // Holding is switched off first, then the waiting answer is let go.
        f.server->holdReplies(kUserInfo, false);
        QVERIFY(f.server->releaseHeld(kUserInfo));
        QTRY_VERIFY(!confirmButton()->isEnabled());
        // The label keeps the first three and the last four of the eleven digits and hides the
        // middle four.
        QCOMPARE(confirmButton()->text(), QString("已绑定 137****7000"));
        QCOMPARE(nav->topViewController(), screen.data());
        QCOMPARE(phone()->text(), DemoAccounts::kDemoUnboundMobile);
        QCOMPARE(code()->text(), DemoAccounts::kDemoCode);
        const core::Session& session = core::Session::shared();
        QCOMPARE(session.userInfo.value("ismobile").toString(), QString("2"));
        QCOMPARE(session.userInfo.value("phone").toString(), DemoAccounts::kDemoUnboundMobile);
        QCOMPARE(core::SessionDefaults::userInfo().value("ismobile").toString(), QString("2"));
        QCOMPARE(core::SessionDefaults::userInfo().value("phone").toString(),
                 DemoAccounts::kDemoUnboundMobile);
        QCOMPARE(session.userInfo.value("paypassword").toString(), QString("1"));
        QCOMPARE(core::SessionDefaults::userInfo().value("paypassword").toString(), QString("1"));
        // The service did carry out the binding although its answer was lost, which is why a
        // second request would be wrong.
        QCOMPARE(f.demo->accounts().user(userId).value("ismobile").toString(), QString("2"));
        QCOMPARE(f.server->requestCount(kBind), 1);
        QVERIFY(f.overlaysClear());
    }

    // A notice shown after the delivery choice sends nothing when dismissed.
    void noticeAfterTheChoiceSendsNothing() {
        open(DemoAccounts::kDemoUnboundMobile);
        askCode(DemoAccounts::kDemoUnboundMobile);
        Fixture::advance(59000);
        // The countdown is over, so this press opens the delivery choice, and picking text message
        // sends the second code request.
        Fixture::tap(codeButton());
        QCOMPARE(Fixture::answerAlert(QString("短信获取")), QString("可以试试语音验证码。"));
        QTRY_COMPARE(f.server->requestCount(kSendCode), 2);
        QTRY_VERIFY(f.overlaysClear());
        Fixture::type(code(), "");
        confirm();
        QCOMPARE(Fixture::answerAlert(), QString("请输入验证码。"));
        f.settleRequests();
        // Two requests are the first code and the chosen resend. A third would mean that
        // dismissing the empty-code notice had acted on the earlier choice again.
        QCOMPARE(f.server->requestCount(kSendCode), 2);
        QCOMPARE(nav->topViewController(), screen.data());
    }

    void fieldLimits() {
        open(DemoAccounts::kDemoUnboundMobile);
        // Fifteen digits are cut to the eleven of a mobile number, and below eight are cut to the
        // six of a code.
        Fixture::type(phone(), "137001370001234");
        QCOMPARE(phone()->text().size(), 11);
        Fixture::type(code(), "12345678");
        QCOMPARE(code()->text().size(), 6);
    }

    // The countdown dies with its screen.
    void countdownEndsWithTheScreen() {
        open(DemoAccounts::kDemoUnboundMobile);
        askCode(DemoAccounts::kDemoUnboundMobile);
        nav->popViewController(false);
        QTRY_VERIFY(!screen);
        // One second more than the whole countdown, so a timer that had outlived the screen would
        // have run to its end here.
        Fixture::advance(60000);
        QVERIFY(!Fixture::topAlert());
    }
};

// The moc include after this line is needed because the Q_OBJECT class is declared in a .cpp file.
BROKER_TEST_MAIN(TestHomePhone)
#include "tst_homephone.moc"
