#include <QPointer>
#include <QTest>

#include "core/Session.h"
#include "core/SessionDefaults.h"
#include "support/TestEnvironment.h"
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
    // sends nothing until that has ended, and what was typed stays.
    void lostAnswer_data() {
        QTest::addColumn<QString>("reply");
        for (const QString& reply : wallettest::kLostReplies) {
            QTest::newRow(qPrintable(reply)) << reply;
        }
    }
    void lostAnswer() {
        QFETCH(QString, reply);
        const QString check = QStringLiteral("/wallet/checkpaypasswd");
        open();
        h.type(screen, "codeNum", "246810");
        h.type(screen, "textFiled", "135790");
        h.type(screen, "comfirtextFiled", "135790");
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

        h.f.server->holdReplies(check, false);
        QVERIFY(h.f.server->releaseHeld(check));
        QTRY_COMPARE(payFlag(), QStringLiteral("1"));
        QTRY_VERIFY(h.f.overlaysClear());
        QCOMPARE(h.top(), QStringLiteral("ForgotViewController"));
        QCOMPARE(screen->findChild<QLineEdit*>("codeNum")->text(), QStringLiteral("246810"));
        QCOMPARE(screen->findChild<QLineEdit*>("textFiled")->text(), QStringLiteral("135790"));
        QCOMPARE(h.wallet->payPasswordHash(h.userId), wallettest::Harness::md5("135790"));

        // Once the read has ended, 确定 sends again (the spent code is refused as the service
        // says).
        h.tap(screen, "comfir");
        QTRY_COMPARE(h.f.server->requestCount(kReset), 2);
        QTRY_VERIFY(h.f.topAlert());
        QVERIFY(h.f.answerAlert() != ForgotViewController::kLostText);
    }
};

BROKER_TEST_MAIN(TestForgotPayPassword)
#include "tst_forgotpaypassword.moc"
