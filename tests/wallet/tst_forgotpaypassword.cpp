#include <QPointer>
#include <QTest>

#include "core/Session.h"
#include "core/SessionDefaults.h"
#include "support/TestEnvironment.h"
#include "ui/FormRequest.h"
#include "ui/Routes.h"
#include "wallet/ForgotViewController.h"
#include "wallet/SetPwdViewController.h"
#include "wallet/WalletScenes.h"
#include "wallet/WalletTestSupport.h"

using wallet::ForgotViewController;

namespace {

const QString kReset = QStringLiteral("/user/setpaypassword");

QString payFlag() {
    return core::Session::shared().userInfo.value(QStringLiteral("paypassword")).toString();
}

}  // namespace

class TestForgotPayPassword : public QObject {
    Q_OBJECT

private:
    wallettest::Harness h;
    QPointer<ForgotViewController> screen;

    // The change screen over the centre, then its forgot link: the code is sent.
    void open() {
        h.f.demo->accounts().setFixedCode(QStringLiteral("246810"));
        platform::ViewController* set = ui::routes::setPayPassword();
        set->setTitle(QStringLiteral("修改支付密码"));
        h.nav->pushViewController(set, false);
        h.tap(set, "forgotBtn");
        QTRY_COMPARE(h.top(), QStringLiteral("ForgotViewController"));
        screen = qobject_cast<ForgotViewController*>(h.nav->topViewController());
        QVERIFY(screen);
        // The alert on loading leads nowhere.
        QCOMPARE(h.f.answerAlert(), QStringLiteral("验证码已经发送到您的手机。"));
        QCOMPARE(h.top(), QStringLiteral("ForgotViewController"));
    }
    // The screen opened with the code and the new password "135790" typed twice.
    void openFilled() {
        open();
        h.type(screen, "codeNum", "246810");
        h.type(screen, "textFiled", "135790");
        h.type(screen, "comfirtextFiled", "135790");
    }

private Q_SLOTS:
    void initTestCase() { wallet::registerScenes(); }
    void init() { h.setUp(); }
    void cleanup() { h.tearDown(); }

    void checks_data() {
        QTest::addColumn<QString>("fresh");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("mismatch first") << ""
                                        << "123456"
                                        << ""
                                        << "两次支付密码不一致请确认。";
        QTest::newRow("both empty") << ""
                                    << ""
                                    << "246810"
                                    << "请输入密码。";
        QTest::newRow("short") << "12345"
                               << "12345"
                               << "246810"
                               << "请确认密码输入正确。";
        QTest::newRow("short code") << "123456"
                                    << "123456"
                                    << "24681"
                                    << "请输入正确验证码。";
    }
    void checks() {
        QFETCH(QString, fresh);
        QFETCH(QString, confirm);
        QFETCH(QString, code);
        QFETCH(QString, message);
        open();
        h.type(screen, "codeNum", code);
        h.type(screen, "textFiled", fresh);
        h.type(screen, "comfirtextFiled", confirm);
        h.tap(screen, "comfir");
        QCOMPARE(h.f.answerAlert(), message);
        h.f.settleRequests();
        QCOMPARE(h.f.server->requestCount(kReset), 0);
        QCOMPARE(h.top(), QStringLiteral("ForgotViewController"));
    }

    // A wrong code is refused by the service and can be corrected; the right one sets the new
    // password, and the alert's button goes back past the password screen.
    void resets() {
        open();
        h.type(screen, "codeNum", "111111");
        h.type(screen, "textFiled", "135790");
        h.type(screen, "comfirtextFiled", "135790");
        h.tap(screen, "comfir");
        QTRY_VERIFY(h.f.topAlert());
        QCOMPARE(h.f.answerAlert(), QStringLiteral("验证码错误，请重新输入"));
        QCOMPARE(h.top(), QStringLiteral("ForgotViewController"));
        QVERIFY(payFlag() != "1");

        h.type(screen, "codeNum", "246810");
        h.tap(screen, "comfir");
        QTRY_COMPARE(h.f.server->requestCount(kReset), 2);
        const sandbox::RecordedRequest sent = h.f.server->lastRequest(kReset);
        QCOMPARE(sent.queryValue("smscode"), QStringLiteral("246810"));
        QCOMPARE(sent.queryValue("password"), wallettest::Harness::md5("135790"));
        QVERIFY(!sent.query.hasQueryItem("qrpasswd"));
        QTRY_VERIFY(h.f.topAlert());
        QCOMPARE(h.f.alertMessages(), QStringList{"支付密码重置成功。"});
        QVERIFY(payFlag() != "1");
        h.f.answerAlert();
        QCOMPARE(payFlag(), QStringLiteral("1"));
        QCOMPARE(core::SessionDefaults::userInfo().value("paypassword").toString(), "1");
        QTRY_COMPARE(h.top(), QStringLiteral("Centre"));
        QCOMPARE(h.nav->viewControllers().size(), 2);
        QCOMPARE(h.wallet->payPasswordHash(h.userId), wallettest::Harness::md5("135790"));
    }

    // The reset went out and its answer never came readable: the new password may be the one
    // now. The alert says so, the service is asked whether the new password is the one set, 确定
    // sends nothing until that has ended, and what was typed stays meanwhile. The service takes
    // the new password: the reset ends as after a success.
    void lostAnswer_data() {
        QTest::addColumn<QString>("reply");
        for (const QString& reply : wallettest::kLostReplies) {
            QTest::newRow(qPrintable(reply)) << reply;
        }
    }
    void lostAnswer() {
        QFETCH(QString, reply);
        const QString check = QStringLiteral("/wallet/checkpaypasswd");
        openFilled();
        h.f.server->spoilNextReply(kReset, wallettest::lostReply(reply));
        h.f.server->holdReplies(check);
        h.tap(screen, "comfir");
        QTRY_VERIFY(h.f.topAlert());
        QCOMPARE(h.f.topAlert()->message(), ForgotViewController::kLostText);
        QTRY_COMPARE(h.f.server->heldCount(check), 1);
        QCOMPARE(h.f.server->lastRequest(check).queryValue("passwd"),
                 wallettest::Harness::md5("135790"));
        QCOMPARE(h.f.answerAlertWithKey(Qt::Key_Return), ForgotViewController::kLostText);

        h.f.click(screen->findChild<QPushButton*>("comfir"));
        testsupport::ScreenFixture::advance(400);
        QVERIFY(!h.f.topAlert());
        QCOMPARE(h.f.server->requestCount(kReset), 1);

        QCOMPARE(screen->findChild<QLineEdit*>("codeNum")->text(), QStringLiteral("246810"));
        QCOMPARE(screen->findChild<QLineEdit*>("textFiled")->text(), QStringLiteral("135790"));
        h.f.server->holdReplies(check, false);
        QVERIFY(h.f.server->releaseHeld(check));
        QTRY_COMPARE(payFlag(), QStringLiteral("1"));
        QTRY_VERIFY(h.f.overlaysClear());
        QTRY_COMPARE(h.f.alertMessages(), QStringList{"支付密码重置成功。"});
        QCOMPARE(h.wallet->payPasswordHash(h.userId), wallettest::Harness::md5("135790"));
        h.f.answerAlert();
        QTRY_COMPARE(h.top(), QStringLiteral("Centre"));
        h.f.settleRequests();
        QCOMPARE(h.f.server->requestCount(kReset), 1);
    }

    // The check ends while the lost alert is still up: what it finds decides what shows. The
    // reset made, the success takes the alert's place and leads out; not made, the alert stays
    // and 确定 sends again at once; not readable, the alert stays and the next one says the
    // state could not be checked, and the screen stays.
    void aLostResetEndsAsTheCheckFinds_data() {
        QTest::addColumn<QString>("found");
        QTest::newRow("made") << "made";
        QTest::newRow("not made") << "not made";
        QTest::newRow("not readable") << "not readable";
    }
    void aLostResetEndsAsTheCheckFinds() {
        QFETCH(QString, found);
        const QString check = QStringLiteral("/wallet/checkpaypasswd");
        openFilled();
        if (found == QLatin1String("not made")) {
            h.f.server->reply(kReset, sandbox::Response::drop());  // lost before the service
        } else {
            h.f.server->spoilNextReply(kReset, wallettest::lostReply("drop"));
        }
        if (found == QLatin1String("not readable")) {
            h.f.server->spoilNextReply(check, wallettest::lostReply("502"));
        }
        h.f.click(screen->findChild<QPushButton*>("comfir"));
        QTRY_COMPARE(h.f.server->requestCount(check), 1);
        h.f.settleRequests();
        QTRY_VERIFY(h.f.overlaysClear());
        if (found == QLatin1String("made")) {
            QCOMPARE(h.f.alertMessages(), QStringList{"支付密码重置成功。"});
            h.f.answerAlert();
            QTRY_COMPARE(h.top(), QStringLiteral("Centre"));
            QCOMPARE(payFlag(), QStringLiteral("1"));
            return;
        }
        QCOMPARE(h.f.alertMessages(), QStringList{ForgotViewController::kLostText});
        h.f.answerAlert();
        if (found == QLatin1String("not readable")) {
            QTRY_VERIFY(h.f.topAlert());
            QVERIFY(h.f.answerAlert().startsWith(ui::FormRequest::kUncheckedLead));
        }
        QCOMPARE(h.top(), QStringLiteral("ForgotViewController"));
        QVERIFY(payFlag() != "1");
        QCOMPARE(screen->findChild<QLineEdit*>("textFiled")->text(), QStringLiteral("135790"));
        if (found == QLatin1String("not made")) {
            h.f.server->removeHandler(kReset);
            h.f.demo->install();
            h.f.click(screen->findChild<QPushButton*>("comfir"));
            QTRY_COMPARE(h.f.server->requestCount(kReset), 2);
            QTRY_COMPARE(h.f.alertMessages(), QStringList{"支付密码重置成功。"});
        }
    }
};

BROKER_TEST_MAIN(TestForgotPayPassword)
#include "tst_forgotpaypassword.moc"
