#include <QClipboard>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QStyle>
#include <QTest>

#include "core/Envelope.h"
#include "core/Session.h"
#include "core/SessionDefaults.h"
#include "platform/Clock.h"
#include "platform/FieldHint.h"
#include "support/Drawn.h"
#include "support/LayoutCheck.h"
#include "support/TestEnvironment.h"
#include "ui/Routes.h"
#include "wallet/ForgotViewController.h"
#include "wallet/SetPwdViewController.h"
#include "wallet/WalletScenes.h"
#include "wallet/WalletTestSupport.h"
#include "wallet/YLPasswordTextFiled.h"

using wallet::SetPwdViewController;

namespace {

const QString kUpdate = QStringLiteral("/wallet/update");
const QString kCheck = QStringLiteral("/wallet/checkpaypasswd");
const QString kSet = QStringLiteral("设置支付密码");
const QString kChange = QStringLiteral("修改支付密码");
const QString kReset = QStringLiteral("重置支付密码");

QString payFlag() {
    return core::Session::shared().userInfo.value(QStringLiteral("paypassword")).toString();
}

}  // namespace

class TestSetPayPassword : public QObject {
    Q_OBJECT

private:
    wallettest::Harness h;
    QPointer<SetPwdViewController> screen;

    void open(const QString& title) {
        screen = qobject_cast<SetPwdViewController*>(ui::routes::setPayPassword());
        QVERIFY(screen);
        screen->setTitle(title);
        h.nav->pushViewController(screen, false);
    }
    // What the window shows of a button, or of a label where its text is drawn (a label is as
    // wide as the form; its text is not).
    static QImage seen(QWidget* view) {
        const QImage picture = testsupport::drawn::picture(view);
        const auto* label = qobject_cast<QLabel*>(view);
        if (!label) {
            return picture;
        }
        const QSize text(
            qMin(label->fontMetrics().horizontalAdvance(label->text()) + 1, label->width()),
            label->height());
        return picture.copy(
            QStyle::alignedRect(label->layoutDirection(), label->alignment(), text, label->rect()));
    }
    void fill(const QString& old, const QString& fresh, const QString& confirm) {
        if (!old.isNull()) {
            h.type(screen, "defaulttextFiled", old);
        }
        h.type(screen, "textFiled", fresh);
        h.type(screen, "comfirtextFiled", confirm);
    }

private Q_SLOTS:
    void initTestCase() { wallet::registerScenes(); }
    void init() { h.setUp(); }
    void cleanup() { h.tearDown(); }

    // The set mode shows neither the old field nor the forgot link; the phone is masked.
    void looks_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("oldShown");
        QTest::newRow("set") << kSet << false;
        QTest::newRow("change") << kChange << true;
        QTest::newRow("reset") << kReset << true;
    }
    void looks() {
        QFETCH(QString, title);
        QFETCH(bool, oldShown);
        open(title);
        QCOMPARE(screen->findChild<QWidget*>("defaulttextFiled")->isVisible(), oldShown);
        QCOMPARE(screen->findChild<QWidget*>("forgotBtn")->isVisible(), oldShown);
        QCOMPARE(screen->findChild<QWidget*>("tips")->isVisible(), oldShown);
        const QString phone = sandbox::DemoAccounts::kDemoNewUserMobile;
        QCOMPARE(screen->findChild<QLineEdit*>("phoneNum")->text(),
                 phone.left(3) + "****" + phone.mid(7));
        QVERIFY(!screen->findChild<QLineEdit*>("phoneNum")->isEnabled());
    }

    // Only the reset mode lifts its fields while the new or the confirm field edits, and puts
    // them back when editing ends; the old field moves nothing. The lift leaves nothing half
    // under the navigation bar: it stops where "请输入原始支付密码" and "忘记支付密码？" stand
    // right under it, and what stood higher is wholly out of sight.
    void shift_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("lifts");
        QTest::newRow("reset, new") << kReset << "textFiled" << true;
        QTest::newRow("reset, confirm") << kReset << "comfirtextFiled" << true;
        QTest::newRow("reset, old") << kReset << "defaulttextFiled" << false;
        QTest::newRow("change, new") << kChange << "textFiled" << false;
        QTest::newRow("set, confirm") << kSet << "comfirtextFiled" << false;
    }
    void shift() {
        QFETCH(QString, title);
        QFETCH(QString, field);
        QFETCH(bool, lifts);
        open(title);
        auto* button = screen->findChild<QPushButton*>("comfir");
        auto* phone = screen->findChild<QLineEdit*>("phoneNum");
        const int buttonY = button->y();
        const int phoneY = phone->y();
        const int lift = lifts ? screen->resetLift() : 0;
        QVERIFY(lift <= SetPwdViewController::kResetShift);
        h.type(screen, field.toLatin1().constData(), "12");
        QCOMPARE(button->y(), buttonY - lift);
        QCOMPARE(phone->y(), phoneY - lift);
        QCOMPARE(screen->shift(), -lift);
        if (lifts) {
            QVERIFY(lift > 0);
            QCOMPARE(screen->findChild<QLabel*>("tips")->y(), 0);
            QCOMPARE(screen->findChild<QPushButton*>("forgotBtn")->y(), 0);
            for (const QWidget* view : screen->findChildren<QWidget*>()) {
                if (view->isVisible() && view->parentWidget() == screen) {
                    QVERIFY2(view->y() >= 0 || view->geometry().bottom() < 0,
                             qPrintable(view->objectName()));
                }
            }
        }
        // Moving from the new field to the confirm field keeps the lift.
        if (lift != 0) {
            h.type(screen, "comfirtextFiled", "3");
            QCOMPARE(button->y(), buttonY - lift);
        }
        screen->resignKeyboard();
        QCOMPARE(button->y(), buttonY);
        QCOMPARE(phone->y(), phoneY);
        QCOMPARE(screen->shift(), 0);
    }

    // The send-code button's countdown runs from 10 to 01 in virtual seconds, then offers
    // "发送验证码" again.
    void countdown() {
        open(kChange);
        auto* button = screen->findChild<QPushButton*>("getSMS");
        QVERIFY(button);
        screen->startTime();
        QCOMPARE(button->text(), QStringLiteral("再次发送(10s)"));
        QVERIFY(!button->isEnabled());
        h.f.advance(1000);
        QCOMPARE(button->text(), QStringLiteral("再次发送(09s)"));
        h.f.advance(8000);
        QCOMPARE(button->text(), QStringLiteral("再次发送(01s)"));
        QVERIFY(!button->isEnabled());
        h.f.advance(1000);
        QCOMPARE(button->text(), QStringLiteral("发送验证码"));
        QVERIFY(button->isEnabled());
        h.f.advance(5000);
        QCOMPARE(button->text(), QStringLiteral("发送验证码"));
    }

    // The checks in their order; nothing is sent and the flag stays.
    void checks_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("fresh");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("message");
        QTest::newRow("change, no old") << kChange << ""
                                        << "123456"
                                        << "123456"
                                        << "请输入原始密码。";
        QTest::newRow("change, same as old, short") << kChange << "123"
                                                    << "123"
                                                    << ""
                                                    << "新密码不能与原始密码相同。";
        QTest::newRow("change, same as old") << kChange << "123456"
                                             << "123456"
                                             << "123456"
                                             << "新密码不能与原始密码相同。";
        QTest::newRow("change, short old") << kChange << "12345"
                                           << "123456"
                                           << "123456"
                                           << "请确认密码输入正确。";
        QTest::newRow("change, mismatch") << kChange << "111111"
                                          << "123456"
                                          << "654321"
                                          << "两次支付密码不一致请确认。";
        QTest::newRow("set, five in confirm") << kSet << QString() << "123456"
                                              << "12345"
                                              << "请确认密码输入正确。";
        QTest::newRow("set, mismatch") << kSet << QString() << "123456"
                                       << "123457"
                                       << "两次支付密码不一致请确认。";
        QTest::newRow("reset, empty") << kReset << ""
                                      << ""
                                      << ""
                                      << "请确认密码输入正确。";
    }
    void checks() {
        QFETCH(QString, title);
        QFETCH(QString, old);
        QFETCH(QString, fresh);
        QFETCH(QString, confirm);
        QFETCH(QString, message);
        open(title);
        fill(old, fresh, confirm);
        h.tap(screen, "comfir");
        QCOMPARE(h.f.answerAlert(), message);
        h.f.settleRequests();
        QCOMPARE(h.f.server->requestCount(kUpdate), 0);
        QCOMPARE(h.top(), QStringLiteral("SetPwdViewController"));
        QVERIFY(payFlag() != "1");
        // The fields keep what was typed.
        QCOMPARE(screen->findChild<QLineEdit*>("textFiled")->text(), fresh);
    }

    // Each mode's request, the success text, and the flag written only by the alert's button.
    void saves_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("stored");  // the password the service has, empty for none
        QTest::addColumn<QString>("passwd");
        QTest::addColumn<QString>("message");
        QTest::newRow("set") << kSet << QString() << QString() << QString() << "支付密码设置成功";
        QTest::newRow("change") << kChange << "111111"
                                << "111111" << wallettest::Harness::md5("111111")
                                << "支付密码修改成功。";
        QTest::newRow("reset") << kReset << "222222"
                               << "222222" << wallettest::Harness::md5("222222")
                               << "支付密码修改成功。";
        QTest::newRow("reset, no old, none stored")
            << kReset << "" << QString() << wallettest::Harness::md5("") << "支付密码修改成功。";
    }
    void saves() {
        QFETCH(QString, title);
        QFETCH(QString, old);
        QFETCH(QString, stored);
        QFETCH(QString, passwd);
        QFETCH(QString, message);
        if (!stored.isEmpty()) {
            h.wallet->setPayPasswordHash(h.userId, wallettest::Harness::md5(stored));
        }
        open(title);
        fill(old, "123456", "123456");
        h.tap(screen, "comfir");
        QTRY_COMPARE(h.f.server->requestCount(kUpdate), 1);
        const sandbox::RecordedRequest sent = h.f.server->lastRequest(kUpdate);
        QVERIFY(sent.query.hasQueryItem("passwd"));  // present also when empty
        QCOMPARE(sent.queryValue("passwd"), passwd);
        QCOMPARE(sent.queryValue("newpasswd"), wallettest::Harness::md5("123456"));
        QCOMPARE(sent.queryValue("qrpasswd"), wallettest::Harness::md5("123456"));
        QTRY_VERIFY(h.f.topAlert());
        QCOMPARE(h.f.alertMessages(), QStringList{message});
        QVERIFY(h.f.overlaysClear());
        // Nothing typed stays behind.
        QVERIFY(screen->findChild<QLineEdit*>("textFiled")->text().isEmpty());
        QVERIFY(payFlag() != "1");
        QCOMPARE(h.top(), QStringLiteral("SetPwdViewController"));
        h.f.answerAlert();
        QCOMPARE(payFlag(), QStringLiteral("1"));
        QCOMPARE(core::SessionDefaults::userInfo().value("paypassword").toString(), "1");
        QTRY_COMPARE(h.top(), QStringLiteral("Centre"));
        QCOMPARE(h.wallet->payPasswordHash(h.userId), wallettest::Harness::md5("123456"));
    }

    // The service refuses a wrong old password: the alert, the screen and the flag stay.
    void refused() {
        h.wallet->setPayPasswordHash(h.userId, wallettest::Harness::md5("111111"));
        core::Session::shared().userInfo.insert("paypassword", "0");
        open(kReset);
        fill("999999", "123456", "123456");
        h.tap(screen, "comfir");
        QTRY_VERIFY(h.f.topAlert());
        QCOMPARE(h.f.answerAlert(), QStringLiteral("原始支付密码错误"));
        QCOMPARE(h.top(), QStringLiteral("SetPwdViewController"));
        QCOMPARE(payFlag(), QStringLiteral("0"));
        QCOMPARE(screen->findChild<QLineEdit*>("textFiled")->text(), QStringLiteral("123456"));
    }

    // 修改支付密码 with a wrong original password: the alert says the service's message, or a
    // text of its own when the service gave none; it never shows only its title and button.
    void refusedWithoutMessage_data() {
        QTest::addColumn<QString>("msg");  // what the refusal's "msg" becomes; null: left out
        QTest::addColumn<QString>("shown");
        QTest::newRow("the service's message") << "原始支付密码错误"
                                               << "原始支付密码错误";
        QTest::newRow("no msg") << QString() << core::Envelope::kRefusalText;
        QTest::newRow("an empty msg") << "" << core::Envelope::kRefusalText;
    }
    void refusedWithoutMessage() {
        QFETCH(QString, msg);
        QFETCH(QString, shown);
        h.wallet->setPayPasswordHash(h.userId, wallettest::Harness::md5("111111"));
        h.f.server->spoilNextReply(kUpdate, [msg](const sandbox::Response& refusal) {
            QJsonObject envelope = QJsonDocument::fromJson(refusal.body).object();
            if (msg.isNull()) {
                envelope.remove(QStringLiteral("msg"));
            } else {
                envelope.insert(QStringLiteral("msg"), msg);
            }
            sandbox::Response spoilt = refusal;
            spoilt.body = QJsonDocument(envelope).toJson();
            return spoilt;
        });
        open(kChange);
        fill("999999", "123456", "123456");
        h.tap(screen, "comfir");
        QTRY_VERIFY(h.f.topAlert());
        QCOMPARE(h.f.topAlert()->title(), QStringLiteral("提示"));
        QVERIFY(h.f.showsText(shown));
        QCOMPARE(h.f.answerAlert(), shown);
        QCOMPARE(h.top(), QStringLiteral("SetPwdViewController"));
        QCOMPARE(h.wallet->payPasswordHash(h.userId), wallettest::Harness::md5("111111"));
    }

    // No password field takes a paste, by any road: the field keeps what was typed and says
    // what it takes; the digits typed right after it count.
    void noPasteIn_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("road");
        for (const char* field : {"defaulttextFiled", "textFiled", "comfirtextFiled"}) {
            for (const QString& road : wallettest::kPasteRoads) {
                QTest::addRow("%s, %s", field, qPrintable(road))
                    << QString::fromLatin1(field) << road;
            }
        }
    }
    void noPasteIn() {
        QFETCH(QString, field);
        QFETCH(QString, road);
        open(kReset);
        auto* edit = screen->findChild<wallet::YLPasswordTextFiled*>(field);
        QVERIFY(edit);
        h.f.click(edit);
        QCOMPARE(h.f.focused(), edit);
        h.f.typeKeys(QStringLiteral("12"));
        bool menuOpened = false;
        wallettest::pasteBy(h.f, edit, road, QStringLiteral("3456"), menuOpened);
        QVERIFY(!menuOpened);
        QCOMPARE(edit->text(), QStringLiteral("12"));
        QCOMPARE(edit->visibleDots(), 2);
        QCOMPARE(edit->shownHint(), QStringLiteral("密码为6位数字"));
        h.f.typeKeys(QStringLiteral("3456"));
        QCOMPARE(edit->text(), QStringLiteral("123456"));
        QVERIFY(edit->shownHint().isEmpty());
    }

    // A pasted password, Ctrl+A and Backspace to clear it, then six digits typed: the password
    // set is the six typed, never a mix of the two.
    void theTypedPasswordIsSet() {
        open(kSet);
        auto* fresh = screen->findChild<wallet::YLPasswordTextFiled*>("textFiled");
        auto* confirm = screen->findChild<wallet::YLPasswordTextFiled*>("comfirtextFiled");
        for (auto* field : {fresh, confirm}) {
            h.f.click(field);
            QGuiApplication::clipboard()->setText(QStringLiteral("246810"));
            h.f.press(Qt::Key_V, Qt::ControlModifier);
            h.f.press(Qt::Key_A, Qt::ControlModifier);
            h.f.press(Qt::Key_Backspace);
            h.f.typeKeys(QStringLiteral("135790"));
            QCOMPARE(field->text(), QStringLiteral("135790"));
        }
        h.f.click(screen->findChild<QPushButton*>("comfir"));
        QTRY_COMPARE(h.f.server->requestCount(kUpdate), 1);
        const sandbox::RecordedRequest sent = h.f.server->lastRequest(kUpdate);
        QCOMPARE(sent.queryValue("newpasswd"), wallettest::Harness::md5("135790"));
        QCOMPARE(sent.queryValue("qrpasswd"), wallettest::Harness::md5("135790"));
    }

    // While the service holds the save, one request goes, the window is covered, and another
    // tap sends nothing more. The time-out cannot tell whether the password was set: it ends
    // with the alert that says so; the service, asked again, has none, so the set mode stays.
    void oneSubmit() {
        open(kSet);
        fill(QString(), "123456", "123456");
        auto* button = screen->findChild<QPushButton*>("comfir");
        h.f.server->replyNever(kUpdate);
        h.f.tap(button);
        QTRY_COMPARE(h.f.server->requestCount(kUpdate), 1);
        QVERIFY(!h.f.overlaysClear());
        h.f.tapAgain(button);
        h.f.settleRequests();
        QCOMPARE(h.f.server->requestCount(kUpdate), 1);
        platform::Clock::advance(10000);
        QTRY_VERIFY(h.f.topAlert());
        QCOMPARE(h.f.answerAlert(), SetPwdViewController::kSetLostText);
        QTRY_VERIFY(h.f.overlaysClear());
        h.f.settleRequests();
        QCOMPARE(h.f.server->requestCount(kCheck), 1);
        QCOMPARE(screen->title(), kSet);
        QVERIFY(payFlag() != "1");
        QVERIFY(!screen->findChild<QWidget*>("defaulttextFiled")->isVisible());
        h.f.server->removeHandler(kUpdate);
        h.f.demo->install();
    }

    // The forgot link asks for a code and opens the reset screen; a refusal stays.
    void forgotLink() {
        open(kChange);
        h.tap(screen, "forgotBtn");
        QTRY_COMPARE(h.top(), QStringLiteral("ForgotViewController"));
        QCOMPARE(h.f.server->requestCount("/sms/paypassword"), 1);
        QCOMPARE(h.nav->topViewController()->title(), kReset);
        QCOMPARE(h.f.answerAlert(), QStringLiteral("验证码已经发送到您的手机。"));
        QCOMPARE(h.top(), QStringLiteral("ForgotViewController"));

        h.nav->popViewController(false);
        h.f.server->replyEnvelope("/sms/paypassword", 1, QJsonValue(), "发送太频繁");
        h.tap(screen, "forgotBtn");
        QTRY_VERIFY(h.f.topAlert());
        QCOMPARE(h.f.answerAlert(), QStringLiteral("发送太频繁"));
        QCOMPARE(h.top(), QStringLiteral("SetPwdViewController"));
    }

    // With the code's answer lost the reset opens all the same, under the alert that says the
    // code may have come; no alert then says it was sent.
    void forgotLinkWithTheAnswerLost_data() {
        QTest::addColumn<QString>("reply");
        for (const QString& reply : wallettest::kLostReplies) {
            QTest::newRow(qPrintable(reply)) << reply;
        }
    }
    void forgotLinkWithTheAnswerLost() {
        QFETCH(QString, reply);
        open(kChange);
        h.f.server->spoilNextReply("/sms/paypassword", wallettest::lostReply(reply));
        h.f.click(screen->findChild<QPushButton*>("forgotBtn"));
        QTRY_COMPARE(h.top(), QStringLiteral("ForgotViewController"));
        QTRY_VERIFY(h.f.topAlert());
        QCOMPARE(h.f.alertMessages(), QStringList{SetPwdViewController::kCodeLostText});
        QCOMPARE(h.f.answerAlert(), SetPwdViewController::kCodeLostText);
        testsupport::ScreenFixture::advance(1000);
        QCOMPARE(h.f.alertMessages(), QStringList());
        QCOMPARE(h.top(), QStringLiteral("ForgotViewController"));
        QCOMPARE(h.f.server->requestCount("/sms/paypassword"), 1);
    }

    // The hint of a refused paste covers no label and no control of the form ("再次输入支付密码"
    // under the new password, the fields, 确定, 忘记支付密码？): every text and button shows as it
    // did before the hint came, none cut and none under the navigation bar; once the hint goes,
    // everything stands where it stood.
    void theHintCoversNothing_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("field");
        QTest::newRow("set: the new password") << kSet << "textFiled";
        QTest::newRow("set: the confirmation") << kSet << "comfirtextFiled";
        QTest::newRow("change: the old password") << kChange << "defaulttextFiled";
        QTest::newRow("reset: the new password") << kReset << "textFiled";
        QTest::newRow("reset: the confirmation") << kReset << "comfirtextFiled";
        // The reset by SMS code has the same pair of fields under its code.
        QTest::newRow("reset by code: the new password") << QString() << "textFiled";
        QTest::newRow("reset by code: the confirmation") << QString() << "comfirtextFiled";
    }
    void theHintCoversNothing() {
        QFETCH(QString, title);
        QFETCH(QString, field);
        QWidget* form = nullptr;
        if (title.isEmpty()) {
            auto* byCode = new wallet::ForgotViewController;
            byCode->setTitle(kReset);
            h.nav->pushViewController(byCode, false);
            QCOMPARE(h.f.answerAlert(), QStringLiteral("验证码已经发送到您的手机。"));
            form = byCode;
        } else {
            open(title);
            form = screen;
        }
        auto* edit = form->findChild<wallet::YLPasswordTextFiled*>(field);
        h.f.click(edit);
        h.f.typeKeys(QStringLiteral("12"));
        QMap<QWidget*, QImage> pictures;
        QMap<QWidget*, QRect> places;
        for (QWidget* view : form->findChildren<QWidget*>()) {
            if (!view->isVisible()) {
                continue;
            }
            places.insert(view, view->geometry());
            if (qobject_cast<QLabel*>(view) || qobject_cast<QAbstractButton*>(view)) {
                pictures.insert(view, seen(view));
            }
        }
        QGuiApplication::clipboard()->setText(QStringLiteral("3456"));
        h.f.press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->shownHint(), QStringLiteral("密码为6位数字"));
        auto* hint = h.f.visible<platform::FieldHint>();
        QVERIFY(hint);
        const QRect box(hint->mapTo(h.f.window, QPoint(0, 0)), hint->size());
        QVERIFY(!QRect(edit->mapTo(h.f.window, QPoint(0, 0)), edit->size()).intersects(box));
        const QStringList findings = testsupport::layoutcheck::findings(form);
        QVERIFY2(findings.isEmpty(), qPrintable(findings.join(u'\n')));
        // Nothing of the old password's label or the forgot link lies under the navigation bar
        // (the screen begins under it).
        const QRect below(form->mapTo(h.f.window, QPoint(0, 0)), form->size());
        for (const char* name : {"tips", "forgotBtn"}) {
            auto* view = form->findChild<QWidget*>(name);
            if (view && view->isVisible()) {
                QVERIFY2(below.contains(QRect(view->mapTo(h.f.window, QPoint(0, 0)), view->size())),
                         name);
            }
        }
        for (auto it = pictures.cbegin(); it != pictures.cend(); ++it) {
            QVERIFY2(seen(it.key()) == it.value(), qPrintable(it.key()->objectName()));
        }
        h.f.press(Qt::Key_Backspace);
        QVERIFY(edit->shownHint().isEmpty());
        for (auto it = places.cbegin(); it != places.cend(); ++it) {
            QCOMPARE(it.key()->geometry(), it.value());
        }
    }

    // The save went out and its answer never came readable: the password may have been saved.
    // The alert says so (never the text that invites a retry), the service is asked whether the
    // password just typed is now the one set (its profile does not carry the flag), and until
    // that check has ended 确定 sends nothing. The service takes it: a first password turns the
    // form into the change mode (the old field and the forgot link), and the wallet's entries
    // lead there. What was typed stays.
    void lostAnswer_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("reply");
        for (const QString& reply : wallettest::kLostReplies) {
            QTest::addRow("set, %s", qPrintable(reply)) << kSet << reply;
        }
    }
    void lostAnswer() {
        QFETCH(QString, title);
        QFETCH(QString, reply);
        const bool setting = title == kSet;
        h.wallet->setFlagInProfile(false);
        if (!setting) {
            h.wallet->setPayPasswordHash(h.userId, wallettest::Harness::md5("111111"));
        }
        // Neither the session nor the stored user says a password is set yet.
        QJsonObject user = core::Session::shared().userInfo;
        user.insert("paypassword", "0");
        core::Session::shared().userInfo = user;
        core::SessionDefaults::setUserInfo(user);
        open(title);
        fill(setting ? QString() : "111111", "123456", "123456");
        h.f.server->spoilNextReply(kUpdate, wallettest::lostReply(reply));
        h.f.server->holdReplies(kCheck);
        const int reads = h.f.server->requestCount(kCheck);
        const int held = h.f.server->heldCount(kCheck);
        h.f.click(screen->findChild<QPushButton*>("comfir"));
        QTRY_VERIFY(h.f.topAlert());
        const QString shown = h.f.topAlert()->message();
        QCOMPARE(shown, setting ? SetPwdViewController::kSetLostText
                                : SetPwdViewController::kChangeLostText);
        QVERIFY(!shown.contains(core::kNetworkErrorText));
        QTRY_COMPARE(h.f.server->heldCount(kCheck), held + 1);
        QCOMPARE(h.f.server->requestCount(kCheck), reads + 1);
        QCOMPARE(h.f.server->lastRequest(kCheck).queryValue("passwd"),
                 wallettest::Harness::md5("123456"));
        QCOMPARE(h.f.answerAlertWithKey(Qt::Key_Return), shown);

        // Before the service has said, a second press sends nothing and says nothing.
        h.f.click(screen->findChild<QPushButton*>("comfir"));
        testsupport::ScreenFixture::advance(400);
        QVERIFY(!h.f.topAlert());
        QCOMPARE(h.f.server->requestCount(kUpdate), 1);

        QVERIFY(core::SessionDefaults::userInfo().value("paypassword").toString() != "1");
        h.f.server->holdReplies(kCheck, false);
        QVERIFY(h.f.server->releaseHeld(kCheck, held));
        // The read has ended once the stored user says so too.
        QTRY_COMPARE(core::SessionDefaults::userInfo().value("paypassword").toString(), "1");
        QCOMPARE(payFlag(), QStringLiteral("1"));
        QTRY_COMPARE(screen->title(), kChange);
        QVERIFY(h.f.showsText(kChange));
        for (const char* shownNow : {"defaulttextFiled", "tips", "forgotBtn"}) {
            QVERIFY2(screen->findChild<QWidget*>(shownNow)->isVisible(), shownNow);
        }
        QCOMPARE(screen->findChild<QLineEdit*>("textFiled")->text(), QStringLiteral("123456"));
        QCOMPARE(screen->findChild<QLineEdit*>("comfirtextFiled")->text(),
                 QStringLiteral("123456"));
        QCOMPARE(h.top(), QStringLiteral("SetPwdViewController"));
        QCOMPARE(h.f.server->requestCount(kUpdate), 1);
        QCOMPARE(h.wallet->payPasswordHash(h.userId), wallettest::Harness::md5("123456"));
        QVERIFY(h.f.overlaysClear());
        const QStringList findings = testsupport::layoutcheck::findings(screen);
        QVERIFY2(findings.isEmpty(), qPrintable(findings.join(u'\n')));
    }

    // A change whose answer was lost: the check of the new password ends while the lost alert
    // is still up, and what it finds decides what shows, as on the reset by code. The change
    // made, the success takes the alert's place and leads out; not made, the alert stays and
    // 确定 sends again at once; not readable, the alert stays and the next one says the state
    // could not be checked. What was typed stays until the change is known made.
    void aLostChangeEndsAsTheCheckFinds_data() {
        QTest::addColumn<QString>("found");
        QTest::addColumn<QString>("reply");
        for (const QString& reply : wallettest::kLostReplies) {
            QTest::addRow("made, %s", qPrintable(reply)) << "made" << reply;
        }
        QTest::newRow("not made") << "not made"
                                  << "drop";
        QTest::newRow("not readable") << "not readable"
                                      << "drop";
    }
    void aLostChangeEndsAsTheCheckFinds() {
        QFETCH(QString, found);
        QFETCH(QString, reply);
        h.wallet->setPayPasswordHash(h.userId, wallettest::Harness::md5("222222"));
        open(kChange);
        fill("222222", "333333", "333333");
        if (found == QLatin1String("not made")) {
            h.f.server->reply(kUpdate, sandbox::Response::drop());  // lost before the service
        } else {
            h.f.server->spoilNextReply(kUpdate, wallettest::lostReply(reply));
        }
        if (found == QLatin1String("not readable")) {
            h.f.server->spoilNextReply(kCheck, wallettest::lostReply("502"));
        }
        h.f.click(screen->findChild<QPushButton*>("comfir"));
        QTRY_COMPARE(h.f.server->requestCount(kCheck), 1);
        QCOMPARE(h.f.server->lastRequest(kCheck).queryValue("passwd"),
                 wallettest::Harness::md5("333333"));
        h.f.settleRequests();
        QTRY_VERIFY(h.f.overlaysClear());
        if (found == QLatin1String("made")) {
            QCOMPARE(h.f.alertMessages(), QStringList{"支付密码修改成功。"});
            QCOMPARE(screen->findChild<QLineEdit*>("textFiled")->text(), QString());
            h.f.answerAlert();
            QTRY_COMPARE(h.top(), QStringLiteral("Centre"));
            QCOMPARE(payFlag(), QStringLiteral("1"));
            QCOMPARE(h.f.server->requestCount(kUpdate), 1);
            QCOMPARE(h.wallet->payPasswordHash(h.userId), wallettest::Harness::md5("333333"));
            return;
        }
        QCOMPARE(h.f.alertMessages(), QStringList{SetPwdViewController::kChangeLostText});
        h.f.answerAlert();
        if (found == QLatin1String("not readable")) {
            QTRY_VERIFY(h.f.topAlert());
            QVERIFY(h.f.answerAlert().startsWith(ui::FormRequest::kUncheckedLead));
        }
        QCOMPARE(h.top(), QStringLiteral("SetPwdViewController"));
        QCOMPARE(screen->title(), kChange);
        for (const char* field : {"defaulttextFiled", "textFiled", "comfirtextFiled"}) {
            QCOMPARE(screen->findChild<QLineEdit*>(field)->text(),
                     QString::fromLatin1(field).startsWith(u'd') ? QStringLiteral("222222")
                                                                 : QStringLiteral("333333"));
        }
        if (found == QLatin1String("not made")) {
            QCOMPARE(h.wallet->payPasswordHash(h.userId), wallettest::Harness::md5("222222"));
            h.f.server->removeHandler(kUpdate);
            h.f.demo->install();
            h.f.click(screen->findChild<QPushButton*>("comfir"));
            QTRY_COMPARE(h.f.server->requestCount(kUpdate), 2);
            QTRY_COMPARE(h.f.alertMessages(), QStringList{"支付密码修改成功。"});
        }
    }

    // The app still believes no password is set, the service has one (an earlier save whose
    // answer was lost): the refusal shows as the service wrote it, then the form checks the
    // typed password with the service, turns into the change mode, and the change with that
    // password goes through.
    void firstPasswordRefusedBecauseOneExists() {
        h.wallet->setFlagInProfile(false);
        h.wallet->setPayPasswordHash(h.userId, wallettest::Harness::md5("123456"));
        core::Session::shared().userInfo.insert("paypassword", "0");
        open(kSet);
        fill(QString(), "123456", "123456");
        h.tap(screen, "comfir");
        QTRY_VERIFY(h.f.topAlert());
        QCOMPARE(h.f.answerAlert(), QStringLiteral("原始支付密码错误"));
        QTRY_COMPARE(screen->title(), kChange);
        QCOMPARE(payFlag(), QStringLiteral("1"));
        QVERIFY(screen->findChild<QWidget*>("defaulttextFiled")->isVisible());
        QTRY_VERIFY(h.f.overlaysClear());

        h.type(screen, "defaulttextFiled", QStringLiteral("123456"));
        h.type(screen, "textFiled", QStringLiteral("135790"));
        h.type(screen, "comfirtextFiled", QStringLiteral("135790"));
        h.tap(screen, "comfir");
        QTRY_VERIFY(h.f.topAlert());
        QCOMPARE(h.f.answerAlert(), QStringLiteral("支付密码修改成功。"));
        QTRY_COMPARE(h.top(), QStringLiteral("Centre"));
        QCOMPARE(h.wallet->payPasswordHash(h.userId), wallettest::Harness::md5("135790"));
    }
};

BROKER_TEST_MAIN(TestSetPayPassword)
#include "tst_setpaypassword.moc"
