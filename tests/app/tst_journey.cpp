// A newcomer's first run of the whole application against the demo service: the "my" tab's
// sign-in gate, the code sign-in, and back to the tab bar signed in, with the IM connection up.
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "app/AppDelegate.h"
#include "app/PageController.h"
#include "core/Global.h"
#include "core/Session.h"
#include "kits/location/LocationKit.h"
#include "platform/TabBar.h"
#include "platform/Window.h"
#include "sandbox/lib/DemoAccounts.h"
#include "sandbox/lib/DemoService.h"
#include "sandbox/lib/KitRelay.h"
#include "sandbox/lib/Server.h"
#include "support/AppFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestEnvironment.h"

using app::AppDelegate;

class TestJourney : public QObject {
    Q_OBJECT

private:
    sandbox::Server m_server;
    sandbox::KitRelay m_relay;
    std::unique_ptr<sandbox::DemoService> m_demo;
    std::unique_ptr<AppDelegate> m_app;

    testsupport::ScreenFixture m_screen;  // on the application's key window

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_server.start());
        QVERIFY(m_relay.start());
        m_demo = std::make_unique<sandbox::DemoService>(&m_server);
        QVERIFY(m_demo->loadData());
        m_demo->install();
    }

    void newcomerSignsInFromTheMyTab() {
        testsupport::resetApp(m_server.baseUrl(), m_relay.baseUrl());
        kits::location::LocationKit::shared().setFix(QStringLiteral("fail"));
        m_app = std::make_unique<AppDelegate>();
        m_app->didFinishLaunchingWithOptions();
        QTRY_VERIFY(m_app->pageController());
        app::PageController* page = m_app->pageController();
        // The launch ends once the first frame is up: until then a blocker takes every tap.
        QTRY_VERIFY(m_app->isLaunchComplete());
        m_screen.dismissAlerts();  // the location notice

        // The "my" tab is behind the sign-in gate.
        page->tabBar()->buttonAt(4)->click();
        QTRY_VERIFY(page->presentedViewController());
        QTRY_VERIFY(m_screen.visible<QLineEdit>(QStringLiteral("phoneNum")));

        const QString mobile = sandbox::DemoAccounts::kDemoMobile;
        m_screen.type(QStringLiteral("phoneNum"), mobile);
        m_screen.tap(QStringLiteral("getCodeBtn"));
        QTRY_COMPARE(m_server.requestCount(QStringLiteral("/sms2/login")), 1);
        QTRY_VERIFY(m_screen.showsText(QStringLiteral("已经向(138****8000)发送验证码，请输入")));

        m_screen.type(QStringLiteral("codeNum"), sandbox::DemoAccounts::kDemoCode);
        m_screen.tap(QStringLiteral("nextBtn"));

        // Signed in: the sign-in flow is gone, nothing covers the tab bar, the IM kit connects.
        const QString userId = m_demo->accounts().userIdForMobile(mobile);
        QTRY_VERIFY(core::Session::shared().isLogin);
        QTRY_VERIFY(!page->presentedViewController());
        QVERIFY(m_screen.shownWindow()
                    ->overlays(platform::OverlayKind::Loading | platform::OverlayKind::Blocker |
                               platform::OverlayKind::Mask | platform::OverlayKind::Sheet)
                    .isEmpty());
        QTRY_VERIFY(m_relay.connectedImUsers().contains(userId));

        // The gate is open now, and the next request carries the user's fields.
        page->tabBar()->buttonAt(4)->click();
        QTRY_COMPARE(page->selectedIndex(), 4);
        QVERIFY(!page->presentedViewController());
        bool answered = false;
        core::Global::getData(
            QStringLiteral("/userbase/getuserinfo"), {}, this,
            [&](const QJsonValue&) { answered = true; }, [&](const QString&) { answered = true; });
        QTRY_VERIFY(answered);
        QCOMPARE(
            QString::fromUtf8(
                m_server.lastRequest(QStringLiteral("/userbase/getuserinfo")).header("appuserid")),
            userId);
    }

    void cleanupTestCase() {
        m_screen.dismissAlerts();
        m_app.reset();
        m_demo.reset();
    }
};

BROKER_TEST_MAIN(TestJourney)
#include "tst_journey.moc"
