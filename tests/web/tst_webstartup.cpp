// The web engine starts with the first web page, not with the application: before it, no
// profile, no engine threads and no helper processes exist.
#include <QtTest>

#include "WebTestSupport.h"
#include "app/AppDelegate.h"
#include "app/PageController.h"
#include "kits/location/LocationKit.h"
#include "platform/AlertView.h"
#include "platform/Animation.h"
#include "platform/NavigationController.h"
#include "platform/TabBarController.h"
#include "platform/Window.h"
#include "sandbox/lib/KitRelay.h"
#include "support/AppFixture.h"
#include "support/TestEnvironment.h"
#include "ui/web/WebProfile.h"
#include "ui/web/webViewController.h"

namespace {
bool engineThreadsRun() {
    const QStringList names = webtest::threadNames();
    return std::any_of(names.cbegin(), names.cend(), [](const QString& name) {
        return name.startsWith(QLatin1String("Chrome_"));
    });
}
bool helperProcessesRun() {
    const QStringList children = webtest::childProcesses();
    return std::any_of(children.cbegin(), children.cend(), [](const QString& name) {
        return name.startsWith(QLatin1String("QtWebEngine"));
    });
}
}  // namespace

class TestWebStartup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The real launch reaches the tab bar without the engine.
    void launchReachesTheTabBarWithoutTheEngine() {
        sandbox::Server api;
        sandbox::KitRelay relay;
        QVERIFY(api.start());
        QVERIFY(relay.start());
        testsupport::resetApp(api.baseUrl(), relay.baseUrl());
        kits::location::LocationKit::shared().setFix(QStringLiteral("fail"));
        {
            app::AppDelegate delegate;
            delegate.didFinishLaunchingWithOptions();
            QTRY_VERIFY(delegate.pageController());
            QVERIFY(delegate.pageController()->isVisible());
            QCoreApplication::processEvents();

            QVERIFY(!ui::WebProfile::exists());
            QVERIFY2(!engineThreadsRun(),
                     qPrintable(webtest::threadNames().join(QLatin1Char(' '))));
            QVERIFY(!helperProcessesRun());
            for (platform::AlertView* alert : platform::AlertView::visibleAlerts()) {
                alert->dismissWithClickedButtonIndex(0, false);
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void engineStartsWithTheFirstPage() {
        sandbox::Server api;
        QVERIFY(api.start());
        sandbox::DemoPages::install(api);
        webtest::useService(api);
        platform::Animation::setInstant(true);

        // The application's objects: the window, a tab bar controller with a navigation stack.
        platform::Window window;
        window.makeKeyAndVisible();
        auto* tabs = new platform::TabBarController;
        auto* nav = new platform::NavigationController(new platform::ViewController);
        tabs->setViewControllers({nav});
        window.setRootViewController(tabs);
        QCoreApplication::processEvents();

        QVERIFY(!ui::WebProfile::exists());
        QVERIFY2(!engineThreadsRun(), qPrintable(webtest::threadNames().join(QLatin1Char(' '))));
        QVERIFY(!helperProcessesRun());

        // Creating a page screen is not opening it.
        auto* page = new ui::webViewController;
        page->setTitle(QStringLiteral("法律条款"));
        QVERIFY(!ui::WebProfile::exists());

        nav->pushViewController(page, false);
        QVERIFY(ui::WebProfile::exists());
        QVERIFY(webtest::waitForLoad(*page->webView()));
        QCOMPARE(api.requestCount(QStringLiteral("/h5/law.html")), 1);
        QVERIFY(engineThreadsRun());
        QTRY_VERIFY(helperProcessesRun());
    }
};

BROKER_TEST_MAIN(TestWebStartup)
#include "tst_webstartup.moc"
