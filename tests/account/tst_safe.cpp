/*
 * Drives the security centre screen against the demo server and checks what its rows show and
 * where a tap on them leads. A test first shapes the shared session or the demo account, then
 * opens the centre, and only then reads labels, flags and the top of the navigation stack. That
 * order matters, because the status request goes out when the centre appears and its reply is what
 * the rows are checked against. The number of status requests at the server serves both to wait
 * for a reply and to prove that none was asked for.
 */
#include <QLabel>

#include "account/AccountScenes.h"
#include "account/ConsultantverifyViewController.h"
#include "account/HomePhoneViewController.h"
#include "account/SafeViewController.h"
#include "account/SignedInConsultant.h"
#include "core/SessionDefaults.h"
#include "platform/NavigationController.h"
#include "sandbox/lib/DemoAccounts.h"
#include "support/NullRoute.h"
#include "support/TestEnvironment.h"
#include "ui/Routes.h"

using account::SafeViewController;
using accounttest::Fixture;
using sandbox::DemoAccounts;

namespace {

// The path under which the server counts, replaces and holds the status replies.
const QString kStatus = QStringLiteral("/userbase/getverifystatus");

}  // namespace

// The fixture, stack, screen and user id are shared members: init() sets up the session and stack
// afresh for each test and data row, and the test itself fills in the screen.
class TestSafe : public QObject {
    Q_OBJECT

private:
    Fixture f;
    platform::NavigationController* nav = nullptr;
    // A QPointer turns null if the stack deletes the screen, so comparing it with the top
    // controller never uses a dangling address.
    QPointer<SafeViewController> screen;
    QString userId;

    // The name must belong to a QLabel under the open screen, since the found pointer is used
    // unchecked.
    QString text(const char* label) { return screen->findChild<QLabel*>(label)->text(); }
    // Reads the dynamic property "done" from the flag's label. An unset property converts to
    // false, so a flag that was never marked counts as not done.
    bool done(const char* flag) {
        return screen->findChild<QLabel*>(flag)->property("done").toBool();
    }
    void tapRow(const char* row) { Fixture::tapView(screen->findChild<QWidget*>(row)); }

    // Opens the centre and waits for its status reply.
    void open() {
        // Taken before the push, so the wait below is for one request more than whatever was
        // counted earlier.
        const int before = f.server->requestCount(kStatus);
        screen = qobject_cast<SafeViewController*>(ui::routes::security());
        QVERIFY(screen);
        screen->setTitle("我的认证");
        nav->pushViewController(screen, false);
        QTRY_COMPARE(f.server->requestCount(kStatus), before + 1);
        // The count only shows that the request reached the server; the labels may be read once
        // the reply has been handled too.
        f.settleRequests();
    }

    // Overwrites one key of the shared session's user. The tests call it before open(), so the
    // centre finds the value when it appears.
    void setUser(const QString& key, const QString& value) {
        core::Session::shared().userInfo.insert(key, value);
    }

private Q_SLOTS:
    void initTestCase() { account::registerScenes(); }

    // Signing in comes before the profile is set, so the profile holds just the "2" for a bound
    // phone when the test starts. The stack gets a plain root controller, which leaves the centre
    // to be pushed above it.
    void init() {
        f.setUp();
        userId = accounttest::signIn(f, DemoAccounts::kDemoNewUserMobile);
        core::Session::shared().profileInfo = QJsonObject{{"ismobile", "2"}};
        auto* root = new platform::ViewController;
        nav = new platform::NavigationController(root);
        QVERIFY(f.root->presentViewController(nav, false));
    }

    void cleanup() { f.tearDown(); }

    // The rows cover four state codes for both checks: "1" not verified, "2" under review, "3"
    // rejected, "4" verified. For the consultant row, "1" and "3" open the form, "2" answers with
    // an alert and "4" does nothing. The two columns differ in three of the rows, so mixing up the
    // two states would show.
    void verificationStates_data() {
        QTest::addColumn<QString>("realName");
        QTest::addColumn<QString>("consultant");
        QTest::addColumn<QString>("realText");
        QTest::addColumn<QString>("consultantText");
        QTest::addColumn<QString>("consultantTap");  // the alert, "open" or "nothing"
        QTest::newRow("none") << "1"
                              << "1"
                              << "未认证"
                              << "未认证"
                              << "open";
        QTest::newRow("verified, reviewing") << "4"
                                             << "2"
                                             << "已认证"
                                             << "待审核"
                                             << "顾问认证审核中，请耐心等待。";
        QTest::newRow("rejected, verified") << "3"
                                            << "4"
                                            << "审核失败"
                                            << "已认证"
                                            << "nothing";
        QTest::newRow("reviewing, rejected") << "2"
                                             << "3"
                                             << "待审核"
                                             << "审核失败"
                                             << "open";
    }

    void verificationStates() {
        QFETCH(QString, realName);
        QFETCH(QString, consultant);
        QFETCH(QString, realText);
        QFETCH(QString, consultantText);
        QFETCH(QString, consultantTap);
        // Set at the demo service and not in the session, so the values checked below can only
        // arrive through the status reply.
        f.demo->accounts().setRealNameState(userId, realName);
        f.demo->accounts().setConsultantState(userId, consultant);
        open();
        QCOMPARE(text("realTxt"), realText);
        QCOMPARE(text("guwenTxt"), consultantText);
        // Only "4" counts as done. The row "rejected, verified" has "3" and "4", so the first flag
        // is false and the second true.
        QCOMPARE(done("realnameflag"), realName == "4");
        QCOMPARE(done("guwenFlag"), consultant == "4");
        QCOMPARE(screen->isGuWen(), consultant == "4");
        // The states reach the session and the stored user.
        const core::Session& session = core::Session::shared();
        QCOMPARE(session.userInfo.value("realnameverify").toString(), realName);
        QCOMPARE(session.userInfo.value("consultantstatus").toString(), consultant);
        QCOMPARE(session.profileInfo.value("consultantstatus").toString(), consultant);
        QCOMPARE(core::SessionDefaults::userInfo().value("consultantstatus").toString(),
                 consultant);

        tapRow("guwenB");
        if (consultantTap == "open") {
            // Polled, since the form need not be on the stack as soon as the tap returns.
            QTRY_COMPARE(nav->topViewController()->objectName(),
                         QString("ConsultantverifyViewController"));
            QCOMPARE(nav->topViewController()->title(), QString("金融顾问认证"));
        } else if (consultantTap == "nothing") {
            QCOMPARE(nav->topViewController(), screen.data());
            QVERIFY(!Fixture::topAlert());
        } else {
            // Any other value of the column is the alert's expected text itself, and the centre
            // must still be on top once it is answered.
            QCOMPARE(Fixture::answerAlert(), consultantTap);
            QCOMPARE(nav->topViewController(), screen.data());
        }
    }

    // Masking keeps the first three and the last four digits: 13900139000 shows as 139****9000.
    // The five-character 12345 is shown whole.
    void phoneRow_data() {
        QTest::addColumn<QString>("ismobile");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("arrow");
        QTest::newRow("bound") << "2"
                               << "13900139000"
                               << "139****9000" << false;
        QTest::newRow("bound, short") << "2"
                                      << "12345"
                                      << "12345" << false;
        QTest::newRow("not bound") << "1"
                                   << ""
                                   << "未绑定" << true;
    }

    void phoneRow() {
        QFETCH(QString, ismobile);
        QFETCH(QString, phone);
        QFETCH(QString, shown);
        QFETCH(bool, arrow);
        setUser("ismobile", ismobile);
        setUser("phone", phone);
        // init() put "2" in the profile, so the "not bound" row would otherwise have "1" in the
        // user and "2" in the profile.
        core::Session::shared().profileInfo.insert("ismobile", ismobile);
        open();
        QCOMPARE(text("phoneTxt"), shown);
        // The flag and the arrow exclude each other: a bound phone is done and leads nowhere, an
        // unbound one has the arrow and opens the binding.
        QCOMPARE(done("phoneflag"), !arrow);
        QCOMPARE(screen->findChild<QLabel*>("phoneRight")->isVisible(), arrow);
        tapRow("phoneB");
        if (arrow) {
            QTRY_VERIFY(nav->topViewController() != screen.data());
            auto* binding =
                qobject_cast<account::HomePhoneViewController*>(nav->topViewController());
            QVERIFY(binding);
            QCOMPARE(binding->title(), QString("手机绑定"));
        } else {
            QCOMPARE(nav->topViewController(), screen.data());
        }
    }

    void realNameRow_data() {
        QTest::addColumn<QString>("ismobile");
        QTest::addColumn<bool>("opens");
        QTest::newRow("no number") << "1" << false;
        QTest::newRow("bound") << "2" << true;
    }

    void realNameRow() {
        QFETCH(QString, ismobile);
        QFETCH(bool, opens);
        // Only the user is changed. The profile starts with the "2" from init(), so in the row "no
        // number" the two disagree and the alert is still expected.
        setUser("ismobile", ismobile);
        open();
        tapRow("realnameB");
        if (opens) {
            QTRY_VERIFY(nav->topViewController() != screen.data());
            QCOMPARE(nav->topViewController()->title(), QString("实名认证"));
        } else {
            QCOMPARE(Fixture::answerAlert(), QString("未绑定手机号，请先绑定"));
            QCOMPARE(nav->topViewController(), screen.data());
        }
    }

    void payPasswordRow_data() {
        QTest::addColumn<QString>("paypassword");
        QTest::addColumn<QString>("title");
        QTest::newRow("set") << "1"
                             << "修改支付密码";
        QTest::newRow("none") << "0"
                              << "设置支付密码";
    }

    // One screen class serves both cases. The row's label and the opened page's title must be the
    // same text, chosen by "1" (set) or "0" (none).
    void payPasswordRow() {
        QFETCH(QString, paypassword);
        QFETCH(QString, title);
        setUser("paypassword", paypassword);
        open();
        QCOMPARE(text("pwdTxt"), title);
        QCOMPARE(done("pwdflag"), paypassword == "1");
        tapRow("pwdB");
        QTRY_VERIFY(nav->topViewController() != screen.data());
        QCOMPARE(nav->topViewController()->objectName(), QString("SetPwdViewController"));
        QCOMPARE(nav->topViewController()->title(), title);
    }

    // A route that makes no screen opens nothing: the rows do not crash, the centre stays.
    void routesThatGiveNothing() {
        setUser("ismobile", "2");
        // Both locals last until the test returns, so the routes stay empty during open() and the
        // two taps.
        testsupport::NullRoute realName(ui::routes::realNameVerify,
                                        [] { account::registerScenes(); });
        testsupport::NullRoute password(ui::routes::setPayPassword);
        open();
        tapRow("realnameB");
        tapRow("pwdB");
        // Gives a late page or alert time to come up before the checks that there is none.
        f.settleRequests();
        QCOMPARE(nav->topViewController(), screen.data());
        QVERIFY(!Fixture::topAlert());
    }

    // Every appearance asks again, and a new state shows.
    void refreshesOnEveryAppearance() {
        open();
        QCOMPARE(text("guwenTxt"), QString("未认证"));
        tapRow("guwenB");
        QTRY_VERIFY(nav->topViewController() != screen.data());
        // The state changes at the service while the form covers the centre, so only a new request
        // can bring it to the label.
        f.demo->accounts().setConsultantState(userId, "4");
        nav->popViewController(false);
        // One request from open() and one from the return. The label is polled separately because
        // its reply comes after the request is counted.
        QTRY_COMPARE(f.server->requestCount(kStatus), 2);
        QTRY_COMPARE(text("guwenTxt"), QString("已认证"));
        QVERIFY(done("guwenFlag"));
    }

    void failedStatusKeepsTheRows() {
        f.server->replyEnvelope(kStatus, 7, QJsonValue(), "服务繁忙");
        setUser("ismobile", "2");
        setUser("phone", "13900139000");
        // Copied after the user is set and before the centre opens, so equality at the end shows
        // that the failed reply wrote nothing to the user.
        const QJsonObject before = core::Session::shared().userInfo;
        open();
        QCOMPARE(Fixture::answerAlert(), QString("服务繁忙"));
        QCOMPARE(text("phoneTxt"), QString("139****9000"));
        QCOMPARE(core::Session::shared().userInfo, before);
    }

    // The session ends under the centre (the service refuses its status): the sign-in comes
    // once; closing it shows the centre again without asking, so it never comes back by itself.
    // Opened signed out, the centre asks nothing either.
    void signedOutCentreAsksNothing_data() {
        QTest::addColumn<bool>("endedByReply");
        QTest::newRow("session ended by the status reply") << true;
        QTest::newRow("opened signed out") << false;
    }
    void signedOutCentreAsksNothing() {
        QFETCH(bool, endedByReply);
        core::Global::setSessionEndedHandler([this] {
            ++f.sessionEnds;
            // With the flag down, the later appearances in this test meet a signed-out session.
            core::Session::shared().isLogin = false;  // as the application's sign-out does
        });
        if (endedByReply) {
            f.server->replyEnvelope(kStatus, -1, QJsonValue(), "请重新登录");
            open();
            QTRY_COMPARE(f.sessionEnds, 1);
        } else {
            core::Session::shared().isLogin = false;
            // Pushed by hand, because open() waits for a status request and here none may come.
            screen = qobject_cast<SafeViewController*>(ui::routes::security());
            nav->pushViewController(screen, false);
            f.settleRequests();
        }
        // One when the reply ended the session, and the loop below must not raise it.
        const int asked = f.server->requestCount(kStatus);
        // Something over the centre and gone again, as the closed sign-in is.
        for (int again = 0; again < 3; ++again) {
            nav->pushViewController(new platform::ViewController, false);
            nav->popViewController(false);
            f.settleRequests();
        }
        QCOMPARE(f.server->requestCount(kStatus), asked);
        QCOMPARE(f.sessionEnds, endedByReply ? 1 : 0);
        QCOMPARE(nav->topViewController(), screen.data());
        QVERIFY(Fixture::alertMessages().isEmpty());
    }

    // A reply that arrives after its sender signed out writes nothing.
    void lateReplyAfterSignOut() {
        // Held before the push, so the reply cannot slip through. open() is not used, since it
        // would go on to settle the request that has to stay pending.
        f.server->holdReplies(kStatus);
        screen = qobject_cast<SafeViewController*>(ui::routes::security());
        nav->pushViewController(screen, false);
        QTRY_COMPARE(f.server->heldCount(kStatus), 1);
        // Signs out while the request is under way and empties both objects, so a single key
        // written by the late reply would show.
        core::Session::shared().isLogin = false;
        core::Session::shared().userInfo = QJsonObject();
        core::Session::shared().profileInfo = QJsonObject();
        QVERIFY(f.server->releaseHeld(kStatus, 0));
        // The reply must have had its chance to be handled, or the two checks for emptiness would
        // pass too early.
        f.settleRequests();
        QCoreApplication::processEvents();
        QVERIFY(core::Session::shared().userInfo.isEmpty());
        QVERIFY(core::Session::shared().profileInfo.isEmpty());
    }
};

BROKER_TEST_MAIN(TestSafe)
#include "tst_safe.moc"
