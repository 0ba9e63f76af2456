/*
 * Drives the sign-up form against the fixture's server: what it refuses before sending, the query
 * it sends, how it takes a refusal, and how it looks and moves by keyboard. init() presents the
 * form with phone and code already set, so a test fills in only the name, the referral code and
 * the gender. A sign-up that should succeed needs askCode() for the same number first, as the
 * server turns down a number that was sent no code. Success shows in f.logins, and f.server keeps
 * the requests.
 */
#include <QApplication>
#include <QClipboard>
#include <QPushButton>

#include "account/AccountTestSupport.h"
#include "account/LoginTestViewController.h"
#include "account/RegeditViewController.h"
#include "platform/Device.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "support/Drawn.h"
#include "support/LayoutCheck.h"
#include "support/TestEnvironment.h"
#include "ui/Theme.h"
#include "ui/web/WebModuleLoader.h"

using account::RegeditViewController;
using accounttest::Fixture;

class TestRegedit : public QObject {
    Q_OBJECT

private:
    Fixture f;
    // Goes null when the form is deleted, so it cannot point at a closed one.
    QPointer<RegeditViewController> screen;

    // Asks the server for a login code directly, without the form, and waits for the reply so that
    // the code is on record before the form is submitted.
    void askCode(const QString& mobile) {
        bool done = false;
        core::Global::getData("/sms2/login", {{"mobile", mobile}, {"type", "sms"}}, nullptr,
                              [&](const QJsonValue&) { done = true; }, {});
        QTRY_VERIFY(done);
    }

private Q_SLOTS:
    void init() {
        f.setUp();
        screen = new RegeditViewController;
        screen->setPhoneNum("15812345678");
        screen->setCode("123456");
        QVERIFY(f.root->presentViewController(new account::LoginTestViewController(screen), false));
    }

    void cleanup() { f.tearDown(); }

    // The first column is the object name of the button to tap, empty for none. The form sends 1
    // for nan, 2 for nv and 3 when neither was tapped.
    void signUp_data() {
        QTest::addColumn<QString>("genderButton");
        QTest::addColumn<QString>("gender");
        QTest::newRow("no gender chosen") << ""
                                          << "3";
        QTest::newRow("female") << "nv"
                                << "2";
        QTest::newRow("male") << "nan"
                              << "1";
    }

    void signUp() {
        QFETCH(QString, genderButton);
        QFETCH(QString, gender);
        // Must come before askCode(), whose own request would make the count below differ from 0.
        Fixture::tap(f.find<QPushButton>("loginBtn"));
        QCOMPARE(Fixture::answerAlert(), QString("请输入您的称呼。"));
        QCOMPARE(f.server->requests().size(), 0);

        askCode("15812345678");
        // A stored gender that the form must neither use nor change: with no button tapped it
        // still has to send 3, not this 1, and the value is compared again at the end.
        core::Session::shared().profileInfo = QJsonObject{{"gender", "1"}};
        Fixture::type(f.find<QLineEdit>("nameTxt"), "王先生");
        Fixture::type(f.find<QLineEdit>("codeNum"), "R10001");
        if (!genderButton.isEmpty()) {
            Fixture::tap(f.find<QPushButton>(genderButton));
        }
        Fixture::tap(f.find<QPushButton>("loginBtn"));
        QTRY_COMPARE(f.logins, 1);
        const auto sent = f.server->lastRequest("/user/smslogin");
        QCOMPARE(sent.queryValue("gender"), gender);
        QCOMPARE(sent.queryValue("realname"), QString("王先生"));
        QCOMPARE(sent.queryValue("regcode"), QString("R10001"));
        // Phone and code were not typed here; they come from the setters in init().
        QCOMPARE(sent.queryValue("mobile"), QString("15812345678"));
        QCOMPARE(sent.queryValue("smscode"), QString("123456"));
        QVERIFY(!f.root->presentedViewController());
        QCOMPARE(core::Session::shared().profileInfo, (QJsonObject{{"gender", "1"}}));
        QCOMPARE(core::Session::shared().userInfo.value("gender").toString(), gender);
    }

    // A name of blanks only (spaces, an ideographic space, a tab) is no name: refused as an
    // empty one, nothing sent. A real name goes as typed, its blanks too.
    void blankNames_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<QString>("sent");  // empty: refused
        QTest::newRow("spaces") << "   " << false << "";
        // These are U+3000, not ASCII spaces, so a test for plain spaces alone would let them
        // through.
        QTest::newRow("ideographic spaces") << QString(2, QChar(0x3000)) << false << "";
        // Pasted because a typed Tab would move the focus instead of entering the character.
        QTest::newRow("a pasted tab") << " \t " << true << "";
        QTest::newRow("a name between spaces") << " 王先生 " << false << " 王先生 ";
    }
    void blankNames() {
        QFETCH(QString, typed);
        QFETCH(bool, pasted);
        QFETCH(QString, sent);
        askCode("15812345678");
        auto* name = f.find<QLineEdit>("nameTxt");
        f.click(name);
        if (pasted) {
            QApplication::clipboard()->setText(typed);
            f.press(Qt::Key_V, Qt::ControlModifier);
        } else {
            f.typeKeys(typed);
        }
        // Makes sure the field really holds the blanks, so that a refusal is the form's decision
        // and not a lost keystroke.
        QCOMPARE(name->text(), typed);
        f.click(f.find<QPushButton>("loginBtn"));
        if (sent.isEmpty()) {
            QCOMPARE(Fixture::answerAlert(), QString("请输入您的称呼。"));
            // Lets requests under way finish before counting. The count is by path, since
            // askCode() has already made a request of its own.
            f.settleRequests();
            QCOMPARE(f.server->requestCount("/user/smslogin"), 0);
            QCOMPARE(f.logins, 0);
            return;
        }
        QTRY_COMPARE(f.logins, 1);
        QCOMPARE(f.server->lastRequest("/user/smslogin").queryValue("realname"), sent);
    }

    // The gender choices are flat rounded outlines (no desktop button frame); the chosen one
    // fills with the accent colour, as drawn.
    void genderChoicesAsDrawn() {
        auto* man = f.find<QPushButton>("nan");
        auto* woman = f.find<QPushButton>("nv");
        Fixture::tap(man);
        const auto fill = [](QPushButton* button) {
            // Samples 5 in from the left edge at mid height, (5, 15) on a button 30 high, to hit
            // the fill and not the outline or the caption.
            return testsupport::drawn::picture(button).pixelColor(5, button->height() / 2);
        };
        QVERIFY2(testsupport::drawn::near(fill(man), ui::theme::hex(ui::theme::kAccent), 20),
                 qPrintable(fill(man).name()));
        QVERIFY2(testsupport::drawn::near(fill(woman), Qt::white, 20),
                 qPrintable(fill(woman).name()));
        const QStringList findings = testsupport::layoutcheck::findings(screen);
        QVERIFY2(findings.isEmpty(), qPrintable(findings.join(u'\n')));
        // Tab goes from the name to the two choices, not to the row that holds them.
        f.click(f.find<QLineEdit>("nameTxt"));
        const QStringList stops = f.tabCycle();  // ends where it began, on the name
        QVERIFY2(
            stops.mid(0, 3) == (QStringList{"nan", "nv", "codeNum"}) && !stops.contains("sexTxt"),
            qPrintable(stops.join(u' ')));
    }

    void oneSignUpAtATime() {
        askCode("15812345678");
        Fixture::type(f.find<QLineEdit>("nameTxt"), "王先生");
        QPushButton* start = f.find<QPushButton>("loginBtn");
        // Submits once and taps again while that is pending; only one request may go out. No login
        // comes of it, and the plain tap afterwards must still work, so the guard has to be
        // released.
        f.checkOneSubmit(
            "/user/smslogin", [start] { Fixture::tap(start); },
            [this, start] { f.tapAgain(start); });
        QCOMPARE(f.logins, 0);
        Fixture::tap(start);
        QTRY_COMPARE(f.logins, 1);
    }

    void refusalKeepsTheForm() {
        // The steps of a good sign-up without askCode(), so the refusal comes from the server. The
        // form and the typed name must stay for another try.
        Fixture::type(f.find<QLineEdit>("nameTxt"), "王先生");
        Fixture::tap(f.find<QPushButton>("loginBtn"));  // no code was sent to the number
        QTRY_VERIFY(Fixture::topAlert());
        QCOMPARE(Fixture::answerAlert(), QString("验证码已失效，请重新获取"));
        QVERIFY(f.root->presentedViewController());
        QCOMPARE(f.find<QLineEdit>("nameTxt")->text(), QString("王先生"));
        QVERIFY(f.overlaysClear());
        QCOMPARE(f.logins, 0);
    }

    // The held tab bar rises to the bottom edge after 0.35 s, in 0.35 s.
    void showTabBar() {
        platform::Animation::setInstant(false);
        QWidget* bar = screen->findChild<QWidget*>("bar");
        const int height = platform::Device::screenSize().height();
        // A y equal to the screen height puts the bar just below the visible area.
        QCOMPARE(bar->y(), height);
        screen->showTabBar();
        platform::Clock::advance(340);
        QCOMPARE(bar->y(), height);
        // 340 + 185 = 525 ms, which is 175 ms into the 350 ms rise. On a screen 667 high the bar
        // must be between 618 and 643, so more than 24 of its 49 are already up; the next 200 ms
        // pass the end at 700.
        platform::Clock::advance(185);
        QVERIFY(bar->y() < height - 24 && bar->y() > height - 49);  // more than half way
        platform::Clock::advance(200);
        QCOMPARE(bar->y(), height - 49);
    }

    void legalTerms() {
        Fixture::tap(f.find<QPushButton>("aboutButton"));
        auto* nav = screen->navigationController();
        QVERIFY(ui::WebModuleLoader::isLoaded());
        platform::ViewController* page = nav->topViewController();
        QCOMPARE(page->objectName(), QString("webViewController"));
        QCOMPARE(page->title(), QString("法律条款"));
        // The back title is read from the form's own item, not from the page on top; an unset
        // title becomes an empty string and fails as a plain mismatch.
        QCOMPARE(screen->navigationItem()->backBarButtonTitle().value_or(""), QString("返回"));
    }
};

BROKER_TEST_MAIN(TestRegedit)
#include "tst_regedit.moc"
