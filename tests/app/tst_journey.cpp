// A newcomer's first run of the whole application against the demo service: the "my" tab's
// sign-in gate, the code sign-in, and back to the tab bar signed in, with the IM connection up.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "app/AppDelegate.h"
#include "app/PageController.h"
#include "core/Global.h"
#include "core/Session.h"
#include "kits/location/LocationKit.h"
#include "platform/AlertView.h"
#include "platform/TabBar.h"
#include "platform/Window.h"
#include "sandbox/lib/DemoAccounts.h"
#include "sandbox/lib/DemoService.h"
#include "sandbox/lib/KitRelay.h"
#include "sandbox/lib/Server.h"
#include "support/AppFixture.h"
#include "support/TestEnvironment.h"

using app::AppDelegate;
using platform::AlertView;

class TestJourney : public QObject {
    Q_OBJECT

private:
    sandbox::Server m_server;
    sandbox::KitRelay m_relay;
    std::unique_ptr<sandbox::DemoService> m_demo;
    std::unique_ptr<AppDelegate> m_app;

    platform::Window* window() const { return platform::Window::keyWindow(); }

    template <typename T>
    T* visible(const QString& name) const {
        for (T* widget : window()->findChildren<T*>(name)) {
            if (widget->isVisible()) {
                return widget;
            }
        }
        return nullptr;
    }

    static void type(QLineEdit* field, const QString& text) {
        QVERIFY(field);
        field->setFocus();
        for (const QChar c : text) {
            QTest::keyClick(field, c.toLatin1());
        }
    }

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
        for (AlertView* alert : AlertView::visibleAlerts()) {  // the location notice
            alert->dismissWithClickedButtonIndex(0, false);
        }

        // The "my" tab is behind the sign-in gate.
        page->tabBar()->buttonAt(4)->click();
        QTRY_VERIFY(page->presentedViewController());
        QTRY_VERIFY(visible<QLineEdit>(QStringLiteral("phoneNum")));

        const QString mobile = sandbox::DemoAccounts::kDemoMobile;
        type(visible<QLineEdit>(QStringLiteral("phoneNum")), mobile);
        QTest::mouseClick(visible<QPushButton>(QStringLiteral("getCodeBtn")), Qt::LeftButton);
        QTRY_COMPARE(m_server.requestCount(QStringLiteral("/sms2/login")), 1);
        QTRY_VERIFY(
            visible<QLabel>(QStringLiteral("tips")) &&
            visible<QLabel>(QStringLiteral("tips"))->text().contains(QStringLiteral("****")));

        type(visible<QLineEdit>(QStringLiteral("codeNum")), sandbox::DemoAccounts::kDemoCode);
        QTest::mouseClick(visible<QPushButton>(QStringLiteral("nextBtn")), Qt::LeftButton);

        // Signed in: the sign-in flow is gone, nothing covers the tab bar, the IM kit connects.
        const QString userId = m_demo->accounts().userIdForMobile(mobile);
        QTRY_VERIFY(core::Session::shared().isLogin);
        QTRY_VERIFY(!page->presentedViewController());
        QVERIFY(window()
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
        for (AlertView* alert : AlertView::visibleAlerts()) {
            alert->dismissWithClickedButtonIndex(0, false);
        }
        m_app.reset();
        m_demo.reset();
    }
};

BROKER_TEST_MAIN(TestJourney)
#include "tst_journey.moc"
