/*
 * Drives the account tab in a window against a demo server and checks its texts, stored values,
 * opened screens and reported events. Around a test, init() sets up the shared harness and
 * cleanup() tears it down; in between, a test usually signs in, shows the tab and finds widgets by
 * object name. Session and UserDefaults are shared objects that the tab and the tests both read
 * and write, so several tests put them into a known state first. Replies come asynchronously: the
 * first value that depends on one is awaited with a QTRY_ macro, and values from the same reply
 * are then compared directly. Failures and delays are staged by replacing, withholding or holding
 * back the server's replies.
 */
#include <QAccessible>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include "account/MyTabTestSupport.h"
#include "core/PhotoUpload.h"
#include "kits/supportchat/SupportChatViewController.h"
#include "platform/AlertView.h"
#include "platform/BarButtonItem.h"
#include "platform/NavigationItem.h"
#include "platform/PlainLabel.h"
#include "platform/RoundImageView.h"
#include "platform/Window.h"
#include "support/Drawn.h"
#include "support/LayoutCheck.h"
#include "ui/PlaceholderScreen.h"

using accounttest::Fixture;
using platform::Clock;
using sandbox::DemoAccounts;

// Qt Test runs the private slots as tests, apart from initTestCase(), init(), cleanup() and the
// _data functions, which feed rows to the test of the same name. Helpers therefore stay outside
// the slots section; moved into it, a helper without parameters would run as a test.
class TestMyTab : public QObject {
    Q_OBJECT

private:
    // One harness serves the whole class. The helpers below go through h.my and h.nav at the time
    // of the call and keep no pointer of their own, so they follow what setUp() last prepared.
    mytabtest::Harness h;

    QString label(const char* name) const {
        auto* widget = h.my->findChild<QLabel*>(name);
        return widget ? widget->text() : QStringLiteral("<none %1>").arg(name);
    }
    // Unlike label(), gives null when no button has the name, so callers that use the result
    // directly rely on the button existing.
    QPushButton* button(const char* name) const { return h.my->findChild<QPushButton*>(name); }
    // Comparing this with h.my is how the tests show that no screen was pushed over the tab.
    platform::ViewController* top() const { return h.nav->topViewController(); }
    QString backTitle() const {
        return h.my->navigationItem()->backBarButtonTitle().value_or(QStringLiteral("<none>"));
    }

    // An application the account sends elsewhere (a product's "补充资料"): product "1001" with
    // a photo in each of its groups.
    void applyForAnOrder() {
        // Uploaded before the order is sent, because the order carries the photo's URL and not the
        // image itself.
        QString photo;
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::blue);
        // The failure callback does nothing, so a failed upload shows as `photo` staying empty
        // until the wait below runs out.
        core::PhotoUpload::uploadImgBack(
            image, this, [&photo](const QString& url) { photo = url; }, [] {});
        // When a check fails inside a helper, the macro by default returns from the helper alone;
        // the calling test is marked as failed but goes on with its next line.
        QTRY_VERIFY(!photo.isEmpty());
        // Both callbacks set `done`, so a refusal ends the wait as quickly as a success. Comparing
        // `refusal` with an empty string afterwards puts the service's message into the failure
        // output.
        bool done = false;
        QString refusal;
        // The single uploaded URL fills the three image fields: img_idnum takes it twice, joined
        // by a comma, the other two once.
        core::Global::getData(
            QStringLiteral("/order2/add"),
            {{"i_money", "60000000.000000"},
             {"i_deadline", "12"},
             {"cp", "0.70"},
             {"scp", "0.60"},
             {"productnum", "1001"},
             {"img_idnum", photo + "," + photo},
             {"img_house", photo},
             {"img_bank", photo}},
            this, [&done](const QJsonValue&) { done = true; },
            [&](const QString& message) {
                refusal = message;
                done = true;
            });
        QTRY_VERIFY(done);
        QCOMPARE(refusal, QString());
    }

private Q_SLOTS:
    // Runs once before the first test, whereas init() and cleanup() run around each test function
    // and, for tests with data, around each row.
    void initTestCase() { account::registerScenes(); }
    void init() { h.setUp(); }
    void cleanup() { h.tearDown(); }

    // Both loads: the header's with "userid", the figures' without; the balance hidden until
    // the eye is tapped, then shown with separators and stored.
    void headerAndFigures() {
        // Sign-in has to come before the tab is shown: without a user the tab switches to the home
        // tab and requests nothing, as signedOut() checks.
        h.signIn(DemoAccounts::kDemoMobile);
        const QString userId = core::Session::shared().userId();
        h.showAndLoad();
        const QList<sandbox::RecordedRequest> loads = h.f.server->requests("/user2/profile");
        // Checked before the loop, so a missing or repeated load is reported as a count and not as
        // a confusing list of ids.
        QCOMPARE(loads.size(), 2);
        QStringList userIds;
        for (const auto& request : loads) {
            // The marker tells a request without the parameter from one that sends it with an
            // empty value.
            userIds << (request.query.hasQueryItem("userid") ? request.queryValue("userid")
                                                             : QStringLiteral("<none>"));
        }
        userIds.sort();
        QCOMPARE(userIds, QStringList({userId, "<none>"}));

        // Waits for the figures' reply. The amount belongs to the same reply, so the next two
        // lines need no wait: the label shows the mask while saveMoney() already holds the
        // formatted amount.
        QTRY_COMPARE(label("order"), QString("16"));
        QCOMPARE(label("money"), QString("****"));
        QCOMPARE(h.my->saveMoney(), QString("1,234,567.50"));
        // The name comes with the header's own reply, which may arrive after the figures, so it
        // needs a separate wait.
        QTRY_COMPARE(label("name"), QString("演示顾问"));
        QCOMPARE(button("level")->text(), QString("实名认证"));
        QVERIFY(!h.my->findChild<QWidget*>("circleView")->isVisible());
        QCOMPARE(label("keepSafe"), QString("安全保障中"));
        // The cells' subtitles draw in their grey inside the cells' buttons.
        int subtitles = 0;
        // Subtitles are recognised by the end of their object name. Hidden or empty ones are
        // passed over, since they have no drawn text whose colour could be measured.
        for (auto* subtitle : h.my->findChildren<platform::PlainLabel*>()) {
            if (subtitle->objectName().endsWith(QLatin1String("Subtitle")) &&
                subtitle->isVisible() && !subtitle->text().isEmpty()) {
                const QColor ink = testsupport::drawn::ink(subtitle);
                QVERIFY2(testsupport::drawn::near(ink, QColor(0x82, 0x84, 0x88)),
                         qPrintable(subtitle->text() + ": " + ink.name()));
                ++subtitles;
            }
        }
        // Without this, a renamed suffix would leave the loop with nothing to check and the colour
        // test would pass unnoticed.
        QVERIFY(subtitles > 0);

        // Two taps cover the full cycle: the first shows the amount and stores "1" under
        // show_kidn, the second brings back the mask and stores "0". The stored values are texts,
        // not booleans.
        Fixture::tap(button("moneyButton"));
        QCOMPARE(label("money"), QString("1,234,567.50"));
        QCOMPARE(platform::UserDefaults::standard().stringForKey("show_kidn"), QString("1"));
        Fixture::tap(button("moneyButton"));
        QCOMPARE(label("money"), QString("****"));
        QCOMPARE(platform::UserDefaults::standard().stringForKey("show_kidn"), QString("0"));

        // The header merged the profile into the session and the stored user.
        QCOMPARE(core::Session::shared().profileInfo.value("nickname").toString(),
                 QString("演示顾问"));
        QCOMPARE(core::Session::shared().userInfo.value("starnum").toString(), QString("3"));
        QCOMPARE(core::SessionDefaults::userInfo().value("nickname").toString(),
                 QString("演示顾问"));
        QCOMPARE(core::SessionDefaults::rcinfo().value("token").toString(),
                 QString("demo-token-") + userId);
        // The body is built once; a second appearance loads both again.
        QVERIFY(h.my->isComplete());
        // Counted before the second appearance; an equal count afterwards means the cells were not
        // built again. The request count of 4 is two loads for each of the two appearances.
        const int cells = h.my->findChildren<QWidget*>("walletCell").size();
        h.showAndLoad();
        QCOMPARE(h.my->findChildren<QWidget*>("walletCell").size(), cells);
        QCOMPARE(h.f.server->requestCount("/user2/profile"), 4);
    }

    // The risks add up: an account that is not verified has one, and a missing phone number adds
    // another, giving 0, 1 and 2 over the three rows.
    void safety_data() {
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("level");
        QTest::newRow("verified, bound") << DemoAccounts::kDemoMobile << "安全保障中"
                                         << "实名认证";
        QTest::newRow("not verified") << DemoAccounts::kDemoNewUserMobile << "存在1个风险"
                                      << "未实名认证";
        QTest::newRow("not verified, no number")
            << DemoAccounts::kDemoUnboundMobile << "存在2个风险"
            << "未实名认证";
    }

    void safety() {
        QFETCH(QString, mobile);
        QFETCH(QString, text);
        QFETCH(QString, level);
        h.signIn(mobile);
        h.showAndLoad();
        QTRY_COMPARE(label("keepSafe"), text);
        // The expected count is read from the text itself: in "存在2个风险" the character at index 2 is
        // "2", so safeNum() must be 2. The text without risks holds no digit and is mapped to 0 by
        // hand. Taking one character limits this to counts below ten.
        QCOMPARE(h.my->safeNum(), text == "安全保障中" ? 0 : text.mid(2, 1).toInt());
        // As drawn inside its cell (a button): red with risks, else the subtitles' grey.
        auto* safe = h.my->findChild<platform::PlainLabel*>("keepSafe");
        const QColor ink = testsupport::drawn::ink(safe);
        const QColor expected = h.my->safeNum() > 0 ? QColor(0xFF, 0, 0) : QColor(0x82, 0x84, 0x88);
        QVERIFY2(testsupport::drawn::near(ink, expected), qPrintable(ink.name()));
        QTRY_COMPARE(button("level")->text(), level);
        // circleView goes with the unverified state: visible in the rows that expect "未实名认证",
        // hidden in the verified one.
        QCOMPARE(h.my->findChild<QWidget*>("circleView")->isVisible(), level == "未实名认证");
    }

    // A screen reader hears each card's figure after its title, the balance button's state
    // (following a click and the keyboard), and the header's nickname and real-name state.
    void figuresAreRead_data() {
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("safe");
        QTest::addColumn<QString>("level");
        QTest::newRow("verified") << DemoAccounts::kDemoMobile << "安全保障中"
                                  << "实名认证";
        QTest::newRow("not verified") << DemoAccounts::kDemoNewUserMobile << "存在1个风险"
                                      << "未实名认证";
    }
    void figuresAreRead() {
        QFETCH(QString, mobile);
        QFETCH(QString, safe);
        QFETCH(QString, level);
        h.signIn(mobile);
        h.showAndLoad();
        QTRY_COMPARE(label("keepSafe"), safe);
        QTRY_COMPARE(button("level")->text(), level);
        const auto read = [this](const char* name, QAccessible::Text text) {
            QAccessibleInterface* reader =
                QAccessible::queryAccessibleInterface(h.my->findChild<QWidget*>(name));
            return reader ? reader->text(text) : QStringLiteral("<none %1>").arg(name);
        };
        QCOMPARE(read("safeCell", QAccessible::Name), QString("我的认证"));
        QCOMPARE(read("safeCell", QAccessible::Description), safe);
        QCOMPARE(read("orderCell", QAccessible::Name), QString("我的订单"));
        // Compared with the label on screen and not with a fixed number, so what is read aloud and
        // what is seen cannot drift apart. The header's check further down does the same with the
        // nickname.
        QCOMPARE(read("orderCell", QAccessible::Description), label("order"));
        QCOMPARE(read("feedbackCell", QAccessible::Description), QString("报告问题有奖"));
        QCOMPARE(read("titleBG", QAccessible::Name), QString("基本资料"));
        QCOMPARE(read("titleBG", QAccessible::Description), label("name") + "，" + level);

        // Folds two flags into one number: 1 for checked, 0 for unchecked, -1 for a button that is
        // not checkable. A button that lost its checkable state thus fails differently from one in
        // the wrong position.
        const auto balanceShown = [this] {
            const QAccessible::State state =
                QAccessible::queryAccessibleInterface(button("moneyButton"))->state();
            return state.checkable ? (state.checked ? 1 : 0) : -1;  // -1: no state to read
        };
        QCOMPARE(balanceShown(), 0);
        QCOMPARE(read("walletCell", QAccessible::Description), QString("余额已隐藏"));
        h.f.click(button("moneyButton"));
        QCOMPARE(balanceShown(), 1);
        QCOMPARE(read("walletCell", QAccessible::Description), h.my->saveMoney());
        // Space activates the button that has the keyboard focus, so the focus must be set before
        // the key is pressed. The balance is shown at this point, so the key press hides it again.
        button("moneyButton")->setFocus(Qt::TabFocusReason);
        h.f.press(Qt::Key_Space);
        QCOMPARE(label("money"), QString("****"));
        QCOMPARE(balanceShown(), 0);
        QCOMPARE(read("walletCell", QAccessible::Description), QString("余额已隐藏"));
    }

    // "我的订单" is the number of orders the service holds for the account: the demo
    // consultant's sixteen, one more once an application went out, the same after signing in
    // again; none for another account.
    void theOrderCountIsTheAccountsOrders() {
        h.signIn(DemoAccounts::kDemoMobile);
        h.showAndLoad();
        QTRY_COMPARE(label("order"), QString("16"));
        applyForAnOrder();
        // Appearing again reloads the figures, which is how the new order reaches the label: 16 +
        // 1 = 17.
        h.showAndLoad();
        QTRY_COMPARE(label("order"), QString("17"));
        h.signIn(DemoAccounts::kDemoMobile);
        h.showAndLoad();
        QTRY_COMPARE(label("order"), QString("17"));
        // A different account must read 0 even though the label showed 17 just before, so a count
        // left over from the previous user would fail here.
        h.signIn(DemoAccounts::kDemoNewUserMobile);
        h.showAndLoad();
        QTRY_COMPARE(label("order"), QString("0"));
    }

    // Figures without "authentication" and "userinfo": two risks; a text amount.
    void figuresWithoutFields() {
        h.signIn(DemoAccounts::kDemoMobile);
        // Emptied first, so that isEmpty() after the failed header load proves that nothing from
        // the reply was merged into the session.
        core::Session::shared().profileInfo = QJsonObject();
        // One scripted reply answers both loads. The figures accept it: the text "88" becomes
        // "88.00" and the number 3 becomes "3". The header needs "userinfo" and fails on the same
        // data.
        h.f.server->replyEnvelope("/user2/profile", 0,
                                  QJsonObject{{"money", "88"}, {"ordercount", 3}});
        h.showMyTab();
        QTRY_COMPARE(label("keepSafe"), QString("存在2个风险"));
        QCOMPARE(label("order"), QString("3"));
        QCOMPARE(h.my->saveMoney(), QString("88.00"));
        // The same reply has no "userinfo" for the header: a failed load, shown once.
        QTRY_VERIFY(Fixture::topAlert());
        QCOMPARE(Fixture::alertMessages(), QStringList{core::kNetworkErrorText});
        Fixture::answerAlert();
        QVERIFY(core::Session::shared().profileInfo.isEmpty());
        // Takes the scripted reply away and puts the demo's own handlers back. The load that
        // follows must fill the profile, which shows that one failed load does not stop later
        // ones.
        h.f.server->removeHandler("/user2/profile");
        h.f.demo->install();
        h.showAndLoad();
        QTRY_VERIFY(!core::Session::shared().profileInfo.isEmpty());
    }

    // Before any figures reply the amount reads "--"; a tap shows the empty balance.
    void eyeBeforeFigures() {
        h.signIn(DemoAccounts::kDemoMobile);
        // With no reply ever arriving, the label starts as the mask "****" and the tap replaces it
        // with the still empty amount. The choice is stored as "1" all the same, without waiting
        // for figures.
        h.f.server->replyNever("/user2/profile");
        h.showMyTab();
        QCOMPARE(label("money"), QString("****"));
        Fixture::tap(button("moneyButton"));
        QCOMPARE(label("money"), QString());
        QCOMPARE(platform::UserDefaults::standard().stringForKey("show_kidn"), QString("1"));
    }

    // The number at the start of a row's name is the tag behind the control; walletOneTap() passes
    // the wallet's 600 to openPageTag() directly. The other columns are the opened screen's name
    // and title, the back title left on the tab, and the reported event.
    void tags_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("back");
        QTest::addColumn<QString>("event");
        QTest::newRow("501 orders") << "orderCell"
                                    << "OrderViewController"
                                    << "我的订单"
                                    << ""
                                    << "me_order";
        QTest::newRow("601 security") << "safeCell"
                                      << "SafeViewController"
                                      << "我的认证"
                                      << ""
                                      << "me_renzheng";
        QTest::newRow("602 partners") << "partnerCell"
                                      << "MyCompanyViewController"
                                      << "赚钱合伙人"
                                      << ""
                                      << "me_invited";
        QTest::newRow("604 about") << "aboutCell"
                                   << "webViewController"
                                   << "关于Daxulo"
                                   << "返回"
                                   << "me_about";
        QTest::newRow("605 settings") << "settingButton"
                                      << "SettingViewController"
                                      << "设置"
                                      << ""
                                      << "me_set";
        QTest::newRow("700 feedback") << "feedbackCell"
                                      << "OpinionViewController"
                                      << "意见反馈"
                                      << ""
                                      << "feedback_home";
        QTest::newRow("600 wallet") << "walletCell"
                                    << "MyMoneyViewController"
                                    << "我的钱包"
                                    << ""
                                    << "me_money";
    }

    void tags() {
        QFETCH(QString, control);
        QFETCH(QString, screen);
        QFETCH(QString, title);
        QFETCH(QString, back);
        QFETCH(QString, event);
        h.signIn(DemoAccounts::kDemoMobile);
        h.showAndLoad();
        // Set to a different value beforehand, so that "home" after the tap can only come from
        // opening the page. It is checked for the partner and about cells.
        core::Session::shared().webPageMode = "nohome";
        // Searched from the window and not from h.my, so a control placed outside the tab's own
        // widget tree is found as well.
        auto* target = h.f.window->findChild<QPushButton*>(control);
        QVERIFY(target);
        Fixture::tap(target);
        // Waits because the wallet row first requests its data and pushes its screen once the
        // reply is there.
        QTRY_COMPARE(top()->objectName(), screen);
        QCOMPARE(top()->title(), title);
        QCOMPARE(backTitle(), back);
        QVERIFY(top()->hidesBottomBarWhenPushed());
        // Comparing the whole list also catches an event reported twice or an additional one.
        QCOMPARE(h.events(), QStringList{event});
        if (control == "partnerCell" || control == "aboutCell") {
            QCOMPARE(core::Session::shared().webPageMode, QString("home"));
        }
        if (control == "walletCell") {
            auto* wallet = qobject_cast<ui::PlaceholderScreen*>(top());
            QVERIFY(wallet);
            // The placeholder keeps the data it was opened with, so the hand-over can be read
            // back. 123456750 fen divided by 100 is 1234567.50, the same balance that
            // headerAndFigures() sees as "1,234,567.50".
            const QJsonObject info = wallet->received().value("moneyInfo").toJsonObject();
            // The demo wallet's figures: the balance in fen and the two demo cards.
            QCOMPARE(info.value("freetotal").toString(), QString("123456750"));
            QCOMPARE(info.value("bindnum").toString(), QString("2"));
        }
    }

    // The tag without a control of its own opens the same wallet with its own event.
    void balanceTag() {
        h.signIn(DemoAccounts::kDemoMobile);
        h.showAndLoad();
        // Called directly, since there is no widget to tap for this tag. It ends on the same
        // screen as the wallet cell, so the event name is what tells the two apart.
        h.my->openPageTag(500);
        QTRY_COMPARE(top()->objectName(), QString("MyMoneyViewController"));
        QCOMPARE(h.events(), QStringList{"me_balance"});
        h.my->openPageTag(12345);  // any other tag does nothing
        QCOMPARE(top()->objectName(), QString("MyMoneyViewController"));
    }

    void walletFailure() {
        h.signIn(DemoAccounts::kDemoMobile);
        h.showAndLoad();
        // Code 1 marks a failure, where figuresWithoutFields() uses 0 for a success. The message
        // must reach the alert unchanged.
        h.f.server->replyEnvelope("/wallet/mywallet", 1, QJsonValue(), "钱包暂不可用");
        Fixture::tap(button("walletCell"));
        QTRY_VERIFY(Fixture::topAlert());
        QCOMPARE(Fixture::answerAlert(), QString("钱包暂不可用"));
        QCOMPARE(top(), static_cast<platform::ViewController*>(h.my));
        // The event belongs to a wallet that really opened, so a failed request reports none.
        QVERIFY(h.events().isEmpty());
    }

    // A second tap while the wallet loads sends nothing.
    void walletOneTap() {
        h.signIn(DemoAccounts::kDemoMobile);
        h.showAndLoad();
        // The first attempt is a tap and the second calls openPageTag() itself, going past the
        // button. Merely disabling the cell would therefore not be enough; the page opening has to
        // refuse while a request is under way.
        h.f.checkOneSubmit(
            "/wallet/mywallet", [this] { Fixture::tap(button("walletCell")); },
            [this] { h.my->openPageTag(600); });
        QCOMPARE(top(), static_cast<platform::ViewController*>(h.my));
    }

    // `answer` is the index of the alert button to press: 0 is "再考虑一下" and stays on the tab, 1 is
    // "去绑定" and opens the phone screen. An account that has a number expects no alert and goes
    // straight to the real-name screen.
    void levelTap_data() {
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<int>("answer");  // -1: no alert expected
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("title");
        QTest::newRow("no number: later") << DemoAccounts::kDemoUnboundMobile << 0 << ""
                                          << "";
        QTest::newRow("no number: bind")
            << DemoAccounts::kDemoUnboundMobile << 1 << "HomePhoneViewController"
            << "手机绑定";
        QTest::newRow("bound") << DemoAccounts::kDemoNewUserMobile << -1
                               << "RealNameverifyViewController"
                               << "实名认证";
    }

    void levelTap() {
        QFETCH(QString, mobile);
        QFETCH(int, answer);
        QFETCH(QString, screen);
        QFETCH(QString, title);
        h.signIn(mobile);
        h.showAndLoad();
        QTRY_VERIFY(button("level")->isVisible());
        Fixture::tap(button("level"));
        if (answer >= 0) {
            // Tag and button titles are read before answerAlert(), which presses the button and
            // hands back the alert's message.
            platform::AlertView* alert = Fixture::onlyAlert();
            QVERIFY(alert);
            QCOMPARE(alert->tag(), account::MyViewController::kBindPhoneAlertTag);
            QCOMPARE(Fixture::buttonTitles(alert), QStringList({"再考虑一下", "去绑定"}));
            QCOMPARE(Fixture::answerAlert(answer), QString("未绑定手机号，请先绑定"));
        }
        // A row without a screen expects the tap to leave the tab on top, so it ends here and
        // skips the wait for a push.
        if (screen.isEmpty()) {
            QCOMPARE(top(), static_cast<platform::ViewController*>(h.my));
            return;
        }
        QTRY_COMPARE(top()->objectName(), screen);
        QCOMPARE(top()->title(), title);
    }

    // Before any header reply the profile is empty: the real-name screen opens.
    void levelTapBeforeReply() {
        h.signIn(DemoAccounts::kDemoUnboundMobile);
        h.f.server->replyNever("/user2/profile");
        h.showMyTab();
        // In levelTap() the same account gets the alert about its missing number. With an empty
        // profile the number is unknown, and that must not be treated as missing.
        core::Session::shared().profileInfo = QJsonObject();  // as before any profile load
        h.my->openLevel();
        QVERIFY(!Fixture::topAlert());
        QTRY_COMPARE(top()->objectName(), QString("RealNameverifyViewController"));
    }

    void supportChat_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("group");
        QTest::newRow("chosen city") << "kf_1000_city"
                                     << "kf_1000_city";
        QTest::newRow("none stored") << ""
                                     << "kf_5071_1382047259608";
    }

    void supportChat() {
        QFETCH(QString, stored);
        QFETCH(QString, group);
        // The row without a stored code writes nothing, so it exercises the absent key and expects
        // the fallback group.
        if (!stored.isEmpty()) {
            platform::UserDefaults::standard().setObject(stored, "kf_team_code");
        }
        h.signIn(DemoAccounts::kDemoNewUserMobile);
        h.showAndLoad();
        // The top screen is read straight after the tap, without a wait: unlike the wallet, the
        // chat has to open within the tap itself.
        Fixture::tap(button("serviceCell"));
        auto* chat = qobject_cast<kits::supportchat::SupportChatViewController*>(top());
        QVERIFY(chat);
        QCOMPARE(chat->options().groupId, group);
        QCOMPARE(chat->options().userImage, QString());
        QVERIFY(chat->hidesBottomBarWhenPushed());
        QVERIFY(h.events().isEmpty());
    }

    void guideOnce_data() {
        QTest::addColumn<QString>("close");
        QTest::newRow("after 3 s") << "time";
        QTest::newRow("tap") << "tap";
        QTest::newRow("button") << "button";
        QTest::newRow("button double-clicked") << "double click";
        QTest::newRow("button pressed, then released") << "press, release";
    }

    void guideOnce() {
        QFETCH(QString, close);
        // The key "myView" records that the guide has been shown. It is removed before the tab
        // appears, otherwise the guide would not come up.
        platform::UserDefaults::standard().removeObjectForKey("myView");
        h.signIn(DemoAccounts::kDemoMobile);
        h.showMyTab();
        QWidget* guide = h.f.window->findChild<QWidget*>("leadPage");
        QVERIFY(guide && guide->isVisible());
        QVERIFY(h.f.window->findChild<QWidget*>("leadImage")->isVisible());
        // The key is already stored while the guide is still open, so it counts as seen however it
        // gets closed.
        QCOMPARE(platform::UserDefaults::standard().stringForKey("myView"), QString("myView"));
        if (close == "time") {
            // Moves the test clock and does not really wait: at 2900 ms the guide is still there,
            // and 100 ms more reach the 3000 ms at which it closes.
            Clock::advance(2900);
            QVERIFY(guide->isVisible());
            Clock::advance(100);
        } else if (close == "tap") {
            Fixture::tapView(guide, QPoint(100, 300));
        } else if (close == "press, release") {
            // A person's press held a moment on the close button, over the settings button: the
            // guide stays until the release, and neither half reaches the button beneath.
            auto* closeButton = guide->findChild<QPushButton*>("leadClose");
            // Mouse events sent to the window's handle take window coordinates, and Qt then picks
            // the receiving widget by position. That is what makes it possible to see whether a
            // press falls through to the button beneath.
            const QPoint at = closeButton->mapTo(h.f.window, closeButton->rect().center());
            QTest::mousePress(h.f.window->windowHandle(), Qt::LeftButton, {}, at);
            Clock::advance(150);
            QVERIFY(guide->isVisible());
            QVERIFY(!h.f.window->findChild<QPushButton*>("settingButton")->isDown());
            QTest::mouseRelease(h.f.window->windowHandle(), Qt::LeftButton, {}, at);
        } else if (close == "button") {
            // A person's click, through the window: the settings button lies under it.
            h.f.tapThroughWindow(guide->findChild<QPushButton*>("leadClose"));
        } else {
            // The close button lies over the settings button: the second click of a double
            // click lands nowhere, and the tab stays as it is.
            auto* closeButton = guide->findChild<QPushButton*>("leadClose");
            // Worked out before the double click, because the guide and its close button may be
            // gone afterwards.
            const QPoint at = closeButton->mapTo(h.f.window, closeButton->rect().center());
            h.f.doubleClick(closeButton);
            auto* settings = h.f.window->findChild<QPushButton*>("settingButton");
            // Proves that the settings button really lies at the clicked point; if the layout
            // moved it away, the rest of this case would pass without testing anything. childAt()
            // returns the innermost widget, hence the ancestor check.
            QWidget* under = h.f.window->childAt(at);
            QVERIFY(under && (under == settings || settings->isAncestorOf(under)));
            // Gives a screen opened by a stray second click the time to appear before the top of
            // the stack is compared.
            h.f.settleRequests();
            QCOMPARE(top(), static_cast<platform::ViewController*>(h.my));
        }
        // deleteLater() takes effect when its deferred event is handled, so those events are
        // delivered here at once. `guide` must not be used after this line.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!h.f.visible<QWidget>("leadPage"));
        QVERIFY(!h.f.visible<QWidget>("leadImage"));
        h.f.settleRequests();
        QCOMPARE(top(), static_cast<platform::ViewController*>(h.my));
        // Passes the 3 s mark for the rows that closed the guide early, so a timer left running
        // would fire here. The tab then appears again and must not bring the guide back, since the
        // key is stored.
        Clock::advance(5000);  // a late close does nothing
        h.showMyTab();
        QVERIFY(!h.f.visible<QWidget>("leadPage"));
    }

    // Without a signed-in user the tab hands over to the home tab and asks nothing.
    void signedOut() {
        h.f.settleRequests();  // what earlier tests left in flight has arrived
        // The count is compared before and after, so requests already recorded by the server do
        // not matter.
        const int before = h.f.server->requestCount("/user2/profile");
        h.showMyTab();
        QCOMPARE(h.tabs->selectedIndex(), 0);
        h.f.settleRequests();
        QCOMPARE(h.f.server->requestCount("/user2/profile"), before);
        // The body is not built for a signed-out visitor either.
        QVERIFY(!h.my->isComplete());
    }

    // Replies that come after sign-out change nothing.
    void lateReplies() {
        h.signIn(DemoAccounts::kDemoMobile);
        // The hold must be in place before the tab appears, or a reply could slip through ahead of
        // the sign-out.
        h.f.server->holdReplies("/user2/profile");
        h.showMyTab();
        // Both loads must be waiting at the server before the sign-out, so that their replies
        // really are late ones.
        QTRY_COMPARE(h.f.server->heldCount("/user2/profile"), 2);
        core::Session& session = core::Session::shared();
        session.isLogin = false;
        session.userInfo = QJsonObject();
        session.profileInfo = QJsonObject();
        session.imTokenInfo = QJsonObject();
        core::SessionDefaults::setLogin(false);  // as sign-out does; supersedes a pending store
        core::SessionDefaults::clearUserInfo();
        core::SessionDefaults::setRcinfo(QJsonObject());
        // Taken after the sign-out and before the release, so the later comparison is against
        // whatever the sign-out left behind, without assuming what that is.
        const QVariant storedUser = platform::UserDefaults::standard().objectForKey("userinfo");
        const QJsonObject storedToken = core::SessionDefaults::rcinfo();
        h.f.server->releaseHeld("/user2/profile", 0);
        h.f.server->releaseHeld("/user2/profile", 0);
        // The checks below expect that nothing changed, which would also hold if the replies had
        // not been handled yet. Settling the requests and running the event loop makes sure they
        // had their chance.
        h.f.settleRequests();
        QCoreApplication::processEvents();
        QVERIFY(session.userInfo.isEmpty());
        QVERIFY(session.profileInfo.isEmpty());
        QVERIFY(session.imTokenInfo.isEmpty());
        QCOMPARE(platform::UserDefaults::standard().objectForKey("userinfo"), storedUser);
        QCOMPARE(core::SessionDefaults::rcinfo(), storedToken);
        // The order label still shows its placeholder, so the late figures did not reach the
        // screen either.
        QCOMPARE(label("order"), QString("--"));
        QVERIFY(!Fixture::topAlert());
    }

    // The header and the avatar answer one tap with one profile screen, however often the
    // tab appeared.
    void headerTapOnce() {
        h.signIn(DemoAccounts::kDemoMobile);
        h.showAndLoad();
        // The second appearance is deliberate: if tap handling were attached again each time, one
        // tap would now push two screens.
        h.showAndLoad();
        Fixture::tapView(h.my->findChild<QWidget*>("showImg"));
        // Two controllers are the tab itself and one profile screen.
        QCOMPARE(h.nav->viewControllers().size(), 2);
        QCOMPARE(top()->objectName(), QString("UserInfoViewController"));
        QCOMPARE(top()->title(), QString("基本资料"));
        // Returns to the tab so that the tap on the header starts from one controller again and
        // can be counted the same way.
        h.nav->popViewController(false);
        Fixture::tapView(h.my->findChild<QWidget*>("titleBG"), QPoint(300, 20));
        QCOMPARE(h.nav->viewControllers().size(), 2);
        QCOMPARE(top()->objectName(), QString("UserInfoViewController"));
        // Two appearances must still leave a single avatar view.
        QCOMPARE(h.my->findChildren<platform::RoundImageView*>().size(), 1);
    }

    // A hostile nickname (long, unbroken, mixed scripts, marks of direction, empty) in the
    // header: drawn from its start and cut with "…" inside the window, never cut mid-glyph at
    // its edge; the layout check finds nothing on the tab.
    void hostileNickname_data() { testsupport::layoutcheck::addHostileTextRows(); }
    void hostileNickname() {
        QFETCH(QString, text);
        h.signIn(DemoAccounts::kDemoMobile);
        // Changed on the server after sign-in, because the user id is needed, and before the tab
        // appears, so the name travels through the ordinary header load.
        h.f.demo->accounts().setUserField(core::Session::shared().userId(), "nickname", text);
        h.showAndLoad();
        // The label keeps the full text; shortening happens in the drawing alone, which is why the
        // next checks look at the drawn result and the geometry.
        QTRY_COMPARE(label("name"), text);
        const auto* name = h.my->findChild<platform::PlainLabel*>("name");
        QVERIFY(mytabtest::drawnFromItsStart(name));
        // The label's right edge is converted to window coordinates first, since its own rectangle
        // says nothing about where it sits in the window.
        QVERIFY(name->mapTo(h.my->window(), name->rect().bottomRight()).x() <
                h.my->window()->width());
        // The findings are joined into one message, so a failure lists the whole set at once.
        const QStringList findings = testsupport::layoutcheck::findings(h.my);
        QVERIFY2(findings.isEmpty(), qPrintable(findings.join(u'\n')));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the generated .moc has to be included here
// after it; without that include its meta-object code would be missing at link time.
BROKER_TEST_MAIN(TestMyTab)
#include "tst_mytab.moc"
