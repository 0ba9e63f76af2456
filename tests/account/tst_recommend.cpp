/*
 * Opens the about page, the recommend page and the new-user profile as real widgets and checks
 * what they draw, where a tap or key leads and what they leave in ShareKit. The tests reach their
 * screen through open(), which presents a fresh navigation stack on the fixture's root, so the top
 * of nav tells where a tap went. ShareKit, Analytics and Session are shared by the whole process:
 * init() puts known values in the first two, and a test that needs a regcode stores it in Session
 * before it builds the screen. Timed steps move by platform::Clock::advance(), not by waiting.
 */
#include <QPushButton>

#include "account/AboutUsViewController.h"
#include "account/AccountTestSupport.h"
#include "account/RecommendViewController.h"
#include "account/RegeditViewController.h"
#include "account/WeChatInfoViewController.h"
#include "core/AppConfig.h"
#include "kits/analytics/Analytics.h"
#include "kits/share/ShareKit.h"
#include "platform/Device.h"
#include "platform/GuidePages.h"
#include "platform/NavigationController.h"
#include "platform/PageControl.h"
#include "platform/PagingScrollView.h"
#include "platform/PlainLabel.h"
#include "support/Drawn.h"
#include "support/TestEnvironment.h"

using account::AboutUsViewController;
using account::RecommendViewController;
using accounttest::Fixture;
using kits::share::ShareKit;

class TestRecommend : public QObject {
    Q_OBJECT

private:
    Fixture f;
    // Replaced by each open(), so read it only after open() in the same test.
    platform::NavigationController* nav = nullptr;

    // Pushes the screen above a plain root controller, so that popping it still leaves a page on
    // the stack. Whatever the screen needs beforehand, by setter or in Session, must be set before
    // this call. The QPointer turns null when the screen is deleted, so a test never holds a stale
    // address.
    template <typename Screen>
    QPointer<Screen> open(Screen* screen) {
        nav = new platform::NavigationController(new platform::ViewController);
        f.root->presentViewController(nav, false);
        nav->pushViewController(screen, false);
        return screen;
    }

private Q_SLOTS:
    // Runs before every data row too. The WeChat values here are the ones couponLink() expects
    // back once the recommend page has gone.
    void init() {
        f.setUp();
        ShareKit::shared().reset();
        ShareKit::shared().setWeChat("wx-startup", "startup-secret", "https://start.example");
        kits::analytics::Analytics::shared().reset();
    }

    void cleanup() {
        f.tearDown();
        ShareKit::shared().reset();
    }

    // About page.

    void aboutPages() {
        // With instant animations off, time counts, and the test has to step the clock past the
        // entrance itself.
        platform::Animation::setInstant(false);
        auto screen = open(new AboutUsViewController);
        platform::GuidePages* guide = screen->guide();
        QCOMPARE(guide->pageCount(), 3);
        QCOMPARE(guide->entranceDuration(), 300);
        QVERIFY(guide->isSkipButtonHidden());
        QCOMPARE(guide->pageControlY(), 0);
        const QSize size = platform::Device::screenSize();
        // The pages stop 100 short of the screen height, which leaves a strip for the version
        // label: on a screen 667 high they end at 567, and the label has to start at or below that
        // edge.
        QCOMPARE(guide->geometry(), QRect(0, 0, size.width(), size.height() - 100));
        QCOMPARE(screen->versionLabel()->text(), platform::Device::bundleVersion());
        QCOMPARE(screen->versionLabel()->property("tag").toInt(), 10);
        // Drawn inside the view (under the bar, shorter than the screen) and under the pages.
        QWidget* version = screen->versionLabel();
        QVERIFY(version->isVisible());
        QVERIFY(version->geometry().bottom() < screen->height());
        // Mapped to window coordinates, because a label that fits its own view can still fall off
        // the window when a bar pushes the view down.
        QVERIFY(screen->mapTo(screen->window(), version->geometry().bottomLeft()).y() <
                screen->window()->height());
        QVERIFY(version->y() >= guide->geometry().bottom());
        // A visible label may still paint nothing, so the drawn pixels are looked at as well.
        QVERIFY(testsupport::drawn::ink(version).isValid());
        QStringList slogans;
        for (int i = 0; i < guide->pageCount(); ++i) {
            slogans << guide->scrollView()->page(i)->findChild<QLabel*>("guideSlogan")->text();
        }
        QCOMPARE(slogans,
                 (QStringList{"迅 速 找 到 超 低 利 率 产 品", "智 能 筛 选 靠 谱 客 户 交 易",
                              "金 融 专 业 值 热 血 飙 升"}));
        // Equals entranceDuration(), so the entrance is over before the pages are scrolled.
        platform::Clock::advance(300);
        guide->scrollView()->scrollToPage(2, false);
        QCOMPARE(guide->pageControl()->currentPage(), 2);
        QCOMPARE(kits::analytics::Analytics::shared().records().first().name,
                 QString("AboutUsView"));
    }

    // 功能介绍 by the keys: the dots are the one stop that turns the pages, and the pages end
    // at the first and the last.
    void aboutPagesTurnByTheKeys() {
        auto screen = open(new AboutUsViewController);
        platform::GuidePages* guide = screen->guide();
        platform::PageControl* dots = guide->pageControl();
        QVERIFY(f.tabTo(dots));
        QCOMPARE(dots->accessibleDescription(), QStringLiteral("第1页，共3页"));
        // Pages count from 0, while the spoken description counts from 1. Starting at page 0,
        // three presses give 1, 2 and again 2: the last press must not run past the end or wrap
        // round.
        for (const int page : {1, 2, 2}) {
            f.press(Qt::Key_Right);
            platform::Clock::advance(400);
            QCOMPARE(guide->currentPage(), page);
        }
        QCOMPARE(dots->accessibleDescription(), QStringLiteral("第3页，共3页"));
        for (const int page : {1, 0, 0}) {
            f.press(Qt::Key_Left);
            platform::Clock::advance(400);
            QCOMPARE(guide->currentPage(), page);
        }
        // The page index alone could be right with the view stopped between pages; offset 0 shows
        // that it came to rest on the first.
        QCOMPARE(guide->scrollView()->contentOffset(), 0);
    }

    // Recommend page.

    // The list of recommended friends is empty: Tab passes it by, as it draws no ring round an
    // empty box.
    void anEmptyListIsNoStop() {
        open(new RecommendViewController);
        const QStringList stops = f.tabCycle();
        QVERIFY2(stops.contains("shareBtn") && stops.contains("moreBtn") &&
                     !stops.contains("recommendList"),
                 qPrintable(stops.join(u' ')));
    }

    // The link must carry the code percent-encoded: in "a&b=c d" a bare & would end the regcode at
    // "a" and begin another parameter, so it goes as a%26b%3Dc%20d. An empty code keeps the
    // parameter with no value.
    void couponLink_data() {
        QTest::addColumn<QString>("regcode");
        QTest::addColumn<QString>("link");
        const QString site = core::AppConfig::shared().couponSiteURL();
        QTest::newRow("code") << "R10001" << site + "/share/coofeecoupon?regcode=R10001";
        QTest::newRow("empty") << "" << site + "/share/coofeecoupon?regcode=";
        QTest::newRow("encoded") << "a&b=c d" << site + "/share/coofeecoupon?regcode=a%26b%3Dc%20d";
    }

    void couponLink() {
        QFETCH(QString, regcode);
        QFETCH(QString, link);
        QVERIFY(link.startsWith("http://"));
        core::Session::shared().userInfo = QJsonObject{{"regcode", regcode}};
        auto screen = open(new RecommendViewController);
        // The label shows the code as stored; only the link has it encoded.
        QCOMPARE(f.find<QLabel>("code")->text(), regcode);
        ShareKit& kit = ShareKit::shared();
        QCOMPARE(kit.weChatUrl(), link);
        QCOMPARE(kit.weChatAppId(), core::AppConfig::shared().recommendWechatAppId());
        QCOMPARE(kit.weChatAppSecret(), core::AppConfig::shared().recommendWechatAppSecret());
        // The missions page covers it: the recommend settings hold.
        Fixture::tap(f.find<QPushButton>("moreBtn"));
        QCOMPARE(nav->topViewController()->objectName(), QString("MissionViewController"));
        QCOMPARE(nav->topViewController()->title(), QString("更多任务"));
        QCOMPARE(kit.weChatAppId(), core::AppConfig::shared().recommendWechatAppId());
        nav->popViewController(false);
        QCOMPARE(kit.weChatAppId(), core::AppConfig::shared().recommendWechatAppId());
        // It leaves the stack: the start-up ones return.
        nav->popViewController(false);
        // Polled, since the settings may come back only after the event loop has run, later than
        // the pop itself.
        QTRY_COMPARE(kit.weChatAppId(), QString("wx-startup"));
        QCOMPARE(kit.weChatAppSecret(), QString("startup-secret"));
        QCOMPARE(kit.weChatUrl(), QString("https://start.example"));
    }

    // An empty alert column means that no alert may appear; of the three codes only 200 brings
    // one.
    void share_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("alert");
        QTest::newRow("shared") << 200 << "分享成功。";
        QTest::newRow("cancelled") << ShareKit::kCancelled << "";
        QTest::newRow("failed") << 500 << "";
    }

    void share() {
        QFETCH(int, code);
        QFETCH(QString, alert);
        core::Session::shared().userInfo = QJsonObject{{"regcode", "R10001"}};
        // Set before the tap, so the share gets this row's answer.
        ShareKit::shared().setResponseCode(code);
        open(new RecommendViewController);
        Fixture::tap(f.find<QPushButton>("shareBtn"));
        QStringList shown;
        // Button names are built from kTargets, so the order of that list is also the order of the
        // captions compared below.
        for (const QString& target : RecommendViewController::kTargets) {
            QVERIFY(f.find<QPushButton>("share_" + target));
            shown << f.find<QPushButton>("share_" + target)->text();
        }
        QCOMPARE(shown, (QStringList{"微信好友", "微信朋友圈", "新浪微博", "短信"}));
        Fixture::tap(f.find<QPushButton>("share_sina"));
        QTRY_COMPARE(ShareKit::shared().shares().size(), 1);
        const auto record = ShareKit::shared().shares().first();
        QCOMPARE(record.platform, kits::share::SharePlatform::Sina);
        QCOMPARE(record.text, RecommendViewController::kShareText);
        QVERIFY(!record.image.isNull());
        QVERIFY(record.url.endsWith("regcode=R10001"));
        QCOMPARE(ShareKit::shared().sheetAppKey(), core::AppConfig::shared().analyticsAppKey());
        // Choosing a target must also close the sheet, so its buttons can no longer be found.
        QVERIFY(!f.find<QPushButton>("share_sina"));
        // Polling cannot prove that something stays away, so the clock and the event loop get one
        // turn before the check that no alert is up.
        if (alert.isEmpty()) {
            platform::Clock::advance(10);
            QCoreApplication::processEvents();
            QVERIFY(!Fixture::topAlert());
        } else {
            QTRY_VERIFY(Fixture::topAlert());
            QCOMPARE(Fixture::answerAlert(), alert);
        }
    }

    void cancelSharesNothing() {
        open(new RecommendViewController);
        Fixture::tap(f.find<QPushButton>("shareBtn"));
        Fixture::tap(f.find<QPushButton>("shareCancel"));
        QVERIFY(ShareKit::shared().shares().isEmpty());
        // Cancelling must also leave nothing lying over the page.
        QVERIFY(f.overlaysClear());
    }

    // The new-user profile in code mode offers the shorter sign-up form.
    void quickRegister() {
        // Mode, phone and code are set before open() shows the profile; the form it leads to must
        // receive the same phone and code.
        auto* profile = new account::WeChatInfoViewController;
        profile->setWeChatLogin(false);
        profile->setPhoneNumberStr("15812345678");
        profile->setCodeNumberStr("123456");
        open(profile);
        Fixture::tap(f.find<QPushButton>("quickRegister"));
        platform::ViewController* form = nav->topViewController();
        QCOMPARE(form->objectName(), QString("RegeditViewController"));
        // The cast gives null for another type, and the check after it ends the test before the
        // pointer is used.
        auto* regedit = qobject_cast<account::RegeditViewController*>(form);
        QVERIFY(regedit);
        QCOMPARE(regedit->phoneNum(), QString("15812345678"));
        QCOMPARE(regedit->code(), QString("123456"));
        QCOMPARE(regedit->title(), QString("快速注册"));
    }

    void noQuickRegisterForWeChat() {
        auto* profile = new account::WeChatInfoViewController;
        profile->setWeChatLogin(true);
        open(profile);
        QVERIFY(!f.find<QPushButton>("quickRegister"));
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so its moc output has to be included after
// it or the test will not link.
BROKER_TEST_MAIN(TestRecommend)
#include "tst_recommend.moc"
