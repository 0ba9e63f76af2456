#include <QPushButton>

#include "account/JoinViewController.h"
#include "account/PartnerTestSupport.h"
#include "kits/share/ShareKit.h"
#include "platform/RemoteImageView.h"
#include "support/TestEnvironment.h"
#include "ui/share/ShareSheet.h"
#include "ui/web/PlainWebView.h"

using account::InvitationViewController;
using account::JoinViewController;
using account::MyCompanyViewController;
using partnertest::Fixture;
using sandbox::DemoAccounts;
using sandbox::Response;

// The invitation page of the partner programme and the join screen, against the demo service.
class TestInvitation : public QObject {
    Q_OBJECT

private:
    partnertest::Fixture f;

    // An invitation page alone on the stack.
    InvitationViewController* invitationPage() {
        auto* page = new InvitationViewController;
        page->setNav(f.nav);
        ui::ScreenPush::push(f.nav->topViewController(), page);
        return page;
    }

    // The programme of mobile, its summary arrived.
    MyCompanyViewController* programme(const QString& mobile) {
        f.signIn(mobile);
        MyCompanyViewController* screen = f.openProgramme();
        // Until its summary has arrived (network time, not the platform clock).
        if (screen && !QTest::qWaitFor(
                          [screen] {
                              return screen->invitationPage()->state() !=
                                     InvitationViewController::State::Waiting;
                          },
                          10000)) {
            return nullptr;
        }
        return screen;
    }

    JoinViewController* openJoin() {
        Fixture::tap(f.visible<QPushButton>("beMember"));
        return qobject_cast<JoinViewController*>(f.nav->topViewController());
    }

private Q_SLOTS:
    void initTestCase() { account::registerScenes(); }

    void init() {
        f.setUpStack();
        kits::share::ShareKit::shared().reset();
        kits::share::ShareKit::shared().setResponseCode(200);
    }

    void cleanup() { f.tearDown(); }

    // Any status text is joined, only "" is not.
    void status_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("joined");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("zero") << "0" << true;
        QTest::newRow("one") << "1" << true;
        QTest::newRow("blank") << " " << true;
    }

    void status() {
        QFETCH(QString, status);
        QFETCH(bool, joined);
        InvitationViewController* page = invitationPage();
        QVERIFY(!f.visible<QWidget>("hasCompanyView"));
        QVERIFY(!f.visible<QWidget>("havntCompanyView"));
        const QString show = f.server->baseUrl().toString() + "h5/partnerInvite.html";
        page->setStatus(status, "https://example.com/i", "邀请", show, "");
        QCOMPARE(bool(f.visible<QWidget>("hasCompanyView")), joined);
        QCOMPARE(bool(f.visible<QWidget>("havntCompanyView")), !joined);
        QCOMPARE(page->webView()->requestedUrl(), QUrl(show));
        QTRY_COMPARE_WITH_TIMEOUT(f.server->requestCount("/h5/partnerInvite.html"), 1, 20000);
        const auto sent = f.server->lastRequest("/h5/partnerInvite.html");
        QVERIFY(!sent.hasHeader("appuserid"));
        QVERIFY(!sent.hasHeader("deviceid"));
    }

    // "showurl" loads only over https, or http of the service's own host.
    void showUrl_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("loads");
        QTest::newRow("https") << "https://example.com/invite.html" << true;
        QTest::newRow("http of another host") << "http://example.com/invite.html" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("bridge") << "https://callnative//%7B%22key%22%3A%22login%22%7D" << false;
        QTest::newRow("empty") << "" << false;
    }

    void showUrl() {
        QFETCH(QString, address);
        QFETCH(bool, loads);
        InvitationViewController* page = invitationPage();
        page->setStatus("", "", "", address, "");
        QCOMPARE(page->webView()->requestedUrl().isEmpty(), !loads);
    }

    // Before the summary the buttons do nothing; the invite button opens the sheet whether or
    // not the image has come.
    void buttons() {
        InvitationViewController* page = invitationPage();
        page->findChild<QWidget*>("havntCompanyView")->show();
        Fixture::tap(f.visible<QPushButton>("beMember"));
        Fixture::tap(f.visible<QPushButton>("getMember"));
        QCOMPARE(f.nav->topViewController(), page);
        QVERIFY(!page->shareSheet()->isOpen());

        f.server->replyNever("/h5/images/slow.png");
        page->setStatus("", "https://example.com/i", "来做合伙人", "",
                        f.server->baseUrl().toString() + "h5/images/slow.png");
        Fixture::tap(f.visible<QPushButton>("getMember"));
        QVERIFY(page->shareSheet()->isOpen());
        Fixture::tap(f.visible<QPushButton>("wxButton"));
        QTRY_COMPARE(kits::share::ShareKit::shared().shares().size(), 1);
        QVERIFY(kits::share::ShareKit::shared().shares().first().image.isNull());
        QTRY_VERIFY(Fixture::topAlert());
        QCOMPARE(Fixture::answerAlert(), QString("分享成功"));
        QVERIFY(page->shareSheet()->isOpen());  // a chat share leaves it open
    }

    // The share image is sent once it has loaded.
    void shareImage() {
        InvitationViewController* page = invitationPage();
        page->setStatus("1", "https://example.com/i", "来做合伙人", "",
                        f.server->baseUrl().toString() + "h5/images/share_icon.png");
        auto* image = page->findChild<platform::RemoteImageView*>("shareImg");
        QVERIFY(image);
        QTRY_VERIFY(!image->isLoading());
        QVERIFY(!image->isShowingPlaceholder());
        Fixture::tap(f.visible<QPushButton>("getMember1"));
        QVERIFY(page->shareSheet()->isOpen());
        Fixture::tap(f.visible<QPushButton>("pyqButton"));
        QTRY_COMPARE(kits::share::ShareKit::shared().shares().size(), 1);
        QVERIFY(!kits::share::ShareKit::shared().shares().first().image.isNull());
        QTRY_VERIFY(Fixture::topAlert());
        QCOMPARE(Fixture::answerAlert(), QString("分享成功"));
        QTRY_VERIFY(!page->shareSheet()->isOpen());  // a Moments share closes it
    }

    // The new consultant joins the demo consultant's team: empty code, refusals, then success,
    // which switches the page to joined without asking for the summary again.
    void join() {
        MyCompanyViewController* screen = programme(DemoAccounts::kDemoNewUserMobile);
        QVERIFY(screen);
        QCOMPARE(screen->invitationPage()->state(), InvitationViewController::State::NotJoined);
        JoinViewController* join = openJoin();
        QVERIFY(join);
        QCOMPARE(join->title(), QString("成为合伙人"));

        Fixture::tap(f.visible<QPushButton>("joinBtn"));
        QCOMPARE(Fixture::answerAlert(), QString("合伙人编码不能为空。"));
        f.settleRequests();
        QCOMPARE(f.server->requestCount("/partner/join"), 0);

        const QString own = f.partners()->regcodeOf(f.userId(DemoAccounts::kDemoNewUserMobile));
        const QList<QPair<QString, QString>> refused{{"R99999", "合伙人编码不存在。"},
                                                     {" ", "合伙人编码不存在。"},
                                                     {own, "不能加入自己的合伙人团队。"}};
        for (const auto& [code, message] : refused) {
            Fixture::type(f.visible<QLineEdit>("code"), code);
            Fixture::tap(f.visible<QPushButton>("joinBtn"));
            QTRY_VERIFY(Fixture::topAlert());
            QCOMPARE(Fixture::answerAlert(), message);
            QTRY_VERIFY(f.overlaysClear());  // the summary read again under the overlay
            QCOMPARE(f.server->lastRequest("/partner/join").queryValue("regcode"), code);
            QCOMPARE(f.nav->topViewController(), join);
            QCOMPARE(f.visible<QLineEdit>("code")->text(), code);
        }

        // Each refusal read the summary again (the code may have gone through unseen): not
        // joined, the screen stays.
        f.settleRequests();
        QCOMPARE(f.nav->topViewController(), join);
        const int summaries = f.partnerRequests().size();
        const QString leader = f.userId(DemoAccounts::kDemoMobile);
        Fixture::type(f.visible<QLineEdit>("code"), f.partners()->regcodeOf(leader));
        Fixture::tap(f.visible<QPushButton>("joinBtn"));
        QTRY_VERIFY(Fixture::topAlert());
        QCOMPARE(Fixture::answerAlert(), QString("加入合伙人成功。"));
        QTRY_COMPARE(f.nav->topViewController(), screen);
        QCOMPARE(screen->invitationPage()->state(), InvitationViewController::State::Joined);
        QVERIFY(screen->invitationPage()->findChild<QWidget*>("hasCompanyView")->isVisible());
        QVERIFY(!screen->invitationPage()->findChild<QWidget*>("havntCompanyView")->isVisible());
        f.settleRequests();
        QCOMPARE(f.partnerRequests().size(), summaries);
        QCOMPARE(f.partners()->teamOf(f.userId(DemoAccounts::kDemoNewUserMobile)), leader);

        // "成为合伙人" no longer opens the join screen.
        screen->invitationPage()->findChild<QWidget*>("havntCompanyView")->show();
        Fixture::tap(f.visible<QPushButton>("beMember"));
        QCOMPARE(f.nav->topViewController(), screen);

        // A second join is refused by the service.
        auto* again = new JoinViewController;
        ui::ScreenPush::push(screen, again);
        Fixture::type(f.visible<QLineEdit>("code"), f.partners()->regcodeOf(leader));
        Fixture::tap(f.visible<QPushButton>("joinBtn"));
        QTRY_VERIFY(Fixture::topAlert());
        QCOMPARE(Fixture::answerAlert(), QString("您已加入合伙人团队。"));
        // The summary read again says joined: back to the programme.
        QTRY_COMPARE(f.nav->topViewController(), screen);
    }

    // The join went out and its answer never came readable. The alert says it may have been
    // made and where to look instead of inviting a retry; the summary is read again at once and
    // until it has answered "加入" sends nothing. Joined after all: back to the programme,
    // which shows it; not joined: the code stays typed and "加入" sends it again.
    void joinWithTheAnswerLost_data() {
        QTest::addColumn<bool>("acted");
        QTest::newRow("the service took it") << true;
        QTest::newRow("the service never saw it") << false;
    }
    void joinWithTheAnswerLost() {
        QFETCH(bool, acted);
        const QString path = QStringLiteral("/partner/join");
        const QString summary = QStringLiteral("/partner/my");
        MyCompanyViewController* screen = programme(DemoAccounts::kDemoNewUserMobile);
        QVERIFY(screen);
        JoinViewController* join = openJoin();
        QVERIFY(join);
        const QString leader = f.userId(DemoAccounts::kDemoMobile);
        const QString code = f.partners()->regcodeOf(leader);
        Fixture::type(f.visible<QLineEdit>("code"), code);
        if (acted) {
            f.server->spoilNextReply(
                path, [](const sandbox::Response&) { return sandbox::Response::drop(); });
        } else {
            f.server->reply(path, sandbox::Response::drop());
        }
        f.settleRequests();
        const int summaries = f.partnerRequests().size();
        f.server->holdReplies(summary);
        Fixture::tap(f.visible<QPushButton>("joinBtn"));
        QTRY_VERIFY(Fixture::topAlert());
        const QString shown = Fixture::topAlert()->message();
        QVERIFY2(shown.startsWith(QStringLiteral("未能收到加入结果")), qPrintable(shown));
        QVERIFY(shown.contains(QStringLiteral("合伙人计划")));
        QTRY_COMPARE(f.server->heldCount(summary), 1);
        QCOMPARE(Fixture::answerAlertWithKey(Qt::Key_Return), shown);

        // The summary is not back: "加入" sends nothing.
        Fixture::tap(f.visible<QPushButton>("joinBtn"));
        f.settleRequests();
        QCOMPARE(f.server->requestCount(path), 1);
        QVERIFY(!Fixture::topAlert());

        f.server->holdReplies(summary, false);
        QVERIFY(f.server->releaseHeld(summary));
        f.settleRequests();
        QCOMPARE(f.partnerRequests().size(), summaries + 1);
        QVERIFY(!Fixture::topAlert());
        if (acted) {
            QTRY_COMPARE(f.nav->topViewController(), screen);
            QCOMPARE(screen->invitationPage()->state(), InvitationViewController::State::Joined);
            QCOMPARE(f.partners()->teamOf(f.userId(DemoAccounts::kDemoNewUserMobile)), leader);
            return;
        }
        QCOMPARE(f.nav->topViewController(), join);
        QCOMPARE(f.visible<QLineEdit>("code")->text(), code);
        QCOMPARE(screen->invitationPage()->state(), InvitationViewController::State::NotJoined);
        // Free again: "加入" sends the code once more.
        f.server->removeHandler(path);
        f.demo->install();
        Fixture::tap(f.visible<QPushButton>("joinBtn"));
        QTRY_VERIFY(Fixture::topAlert());
        QCOMPARE(Fixture::answerAlert(), QString("加入合伙人成功。"));
        QCOMPARE(f.server->requestCount(path), 2);
    }

    // One join at a time: while the service holds it, the window is covered and another tap
    // sends nothing. Sent and never answered, it may have been made: the time-out ends it with
    // the alert saying so, and the overlay goes.
    void oneJoinAtATime() {
        const QString path = QStringLiteral("/partner/join");
        f.signIn(DemoAccounts::kDemoNewUserMobile);
        auto* join = new JoinViewController;
        ui::ScreenPush::push(f.nav->topViewController(), join);
        Fixture::type(f.visible<QLineEdit>("code"), "R1");
        QPushButton* button = f.visible<QPushButton>("joinBtn");
        f.server->replyNever(path);
        Fixture::tap(button);
        QTRY_COMPARE(f.server->requestCount(path), 1);
        QVERIFY(!f.overlaysClear());
        f.tapAgain(button);
        f.settleRequests();
        QCOMPARE(f.server->requestCount(path), 1);
        platform::Clock::advance(10000);
        QTRY_VERIFY(Fixture::topAlert());
        QVERIFY(Fixture::answerAlert().startsWith(QStringLiteral("未能收到加入结果")));
        QTRY_VERIFY(f.overlaysClear());
        QCOMPARE(f.nav->topViewController(), join);
        f.server->removeHandler(path);
        f.demo->install();
    }

    // Below another screen the join tells nobody and still returns there.
    void joinBelowAnotherScreen() {
        f.signIn(DemoAccounts::kDemoNewUserMobile);
        platform::ViewController* below = f.nav->topViewController();
        auto* join = new JoinViewController;
        ui::ScreenPush::push(below, join);
        Fixture::type(f.visible<QLineEdit>("code"),
                      f.partners()->regcodeOf(f.userId(DemoAccounts::kDemoMobile)));
        Fixture::tap(f.visible<QPushButton>("joinBtn"));
        QTRY_VERIFY(Fixture::topAlert());
        QCOMPARE(Fixture::answerAlert(), QString("加入合伙人成功。"));
        QTRY_COMPARE(f.nav->topViewController(), below);
    }

    void joinEndsSession() {
        f.signIn(DemoAccounts::kDemoNewUserMobile);
        f.server->replyEnvelope("/partner/join", -5, {}, "登录失效");
        auto* join = new JoinViewController;
        ui::ScreenPush::push(f.nav->topViewController(), join);
        Fixture::type(f.visible<QLineEdit>("code"), "R1");
        Fixture::tap(f.visible<QPushButton>("joinBtn"));
        QTRY_COMPARE(f.sessionEnds, 1);
        QVERIFY(!Fixture::topAlert());
        QVERIFY(f.overlaysClear());
    }
};

BROKER_TEST_MAIN(TestInvitation)
#include "tst_invitation.moc"
