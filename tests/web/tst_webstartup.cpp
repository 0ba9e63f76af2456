// The web engine stays out of the start: the program links none of it, its first frame is
// shown without any of it mapped, and the engine's module is opened with the first web page.
// Then the whole road through the module: a page with the header fields, the bridge, a second
// (pushed) page, and sign-out. This test does not link the module itself.
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "app/AppDelegate.h"
#include "app/AppKits.h"
#include "app/PageController.h"
#include "core/Session.h"
#include "kits/location/LocationKit.h"
#include "platform/AlertView.h"
#include "platform/Clock.h"
#include "platform/NavigationController.h"
#include "platform/ViewController.h"
#include "sandbox/lib/DemoPages.h"
#include "support/AppFixture.h"
#include "support/Drawn.h"
#include "support/TestEnvironment.h"
#include "ui/Loding.h"
#include "ui/web/PlainWebView.h"
#include "ui/web/WebModule.h"
#include "ui/web/WebModuleLoader.h"
#include "wallet/MoneyResultViewController.h"

namespace {

// The files this process has mapped whose path contains part.
QStringList mapped(const QString& part) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    QStringList found;
    if (!maps.open(QIODevice::ReadOnly)) {
        return {QStringLiteral("(no /proc/self/maps)")};
    }
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QString text = QString::fromUtf8(line);
        const QString file = text.section(QLatin1Char(' '), -1);
        if (file.contains(part) && !found.contains(file)) {
            found.append(file);
        }
    }
    return found;
}

QStringList threadNames() {
    QStringList names;
    for (const QString& task :
         QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (comm.open(QIODevice::ReadOnly)) {
            names.append(QString::fromUtf8(comm.readAll()).trimmed());
        }
    }
    return names;
}

bool engineThreadsRun() {
    const QStringList names = threadNames();
    return std::any_of(names.cbegin(), names.cend(), [](const QString& name) {
        return name.startsWith(QLatin1String("Chrome_"));
    });
}

sandbox::Response html(const QString& body) {
    return sandbox::Response::raw(
        QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>%1"
                       "</body></html>")
            .arg(body)
            .toUtf8(),
        "text/html; charset=utf-8");
}

// A page that, once loaded, navigates by script to address (JavaScript text): no person's
// gesture.
sandbox::Response navigatesTo(const QString& address) {
    return html(QStringLiteral("<p>x</p><script>window.addEventListener('load', () => "
                               "setTimeout(() => { location.href = %1; }, 0));</script>")
                    .arg(address));
}

constexpr int kEngineMs = 30000;  // the engine's first start, on real I/O

}  // namespace

class TestWebStartup : public QObject {
    Q_OBJECT

    testsupport::AppFixture f;

    platform::NavigationController* homeStack() const {
        return qobject_cast<platform::NavigationController*>(f.page()->viewControllers().value(0));
    }
    // Opens a web page the way the application's screens do: from the module, pushed.
    platform::ViewController* open(const QString& title, const QString& url = QString()) {
        platform::ViewController* page = ui::WebModuleLoader::webViewController(title, url);
        if (page) {
            core::Session::shared().webPageMode = QStringLiteral("home");
            homeStack()->pushViewController(page, false);
        }
        return page;
    }
    QUrl apiUrl(const QString& path) const { return f.server.baseUrl().resolved(QUrl(path)); }

private Q_SLOTS:
    void initTestCase() {
        f.start();
        sandbox::DemoPages::install(f.server);
    }

    // The program's own dependencies, as the dynamic loader resolves them at start.
    void programLinksNoWebEngine() {
        QProcess ldd;
        ldd.start(QStringLiteral("ldd"), {QStringLiteral(BROKER_APP_FILE)});
        QVERIFY(ldd.waitForFinished(30000));
        const QString libraries = QString::fromUtf8(ldd.readAllStandardOutput());
        QVERIFY2(libraries.contains(QLatin1String("libQt6Widgets")), qPrintable(libraries));
        QVERIFY2(!libraries.contains(QLatin1String("WebEngine")), qPrintable(libraries));
        QVERIFY2(!libraries.contains(QLatin1String("brokerweb")), qPrintable(libraries));
    }

    // The real launch, signed in: at its first frame nothing of the engine is mapped, no
    // engine thread runs; the kits start after it and still bring none.
    void firstFrameWithoutTheEngine() {
        f.reset();
        testsupport::storeSignedInSession(QStringLiteral("1001"),
                                          QStringLiteral("demo-token-1001"));
        kits::location::LocationKit::shared().setFix(QStringLiteral("fail"));
        f.delegate = std::make_unique<app::AppDelegate>();
        bool shown = false;
        QStringList atFirstFrame;
        QStringList kitsAtFirstFrame;
        connect(f.delegate.get(), &app::AppDelegate::firstFrameShown, this, [&] {
            shown = true;
            atFirstFrame =
                mapped(QStringLiteral("WebEngine")) + mapped(QStringLiteral("brokerweb"));
            kitsAtFirstFrame = app::AppKits::calls();
        });
        QVERIFY(f.delegate->didFinishLaunchingWithOptions());
        QTRY_VERIFY(shown);
        QVERIFY2(atFirstFrame.isEmpty(), qPrintable(atFirstFrame.join(QLatin1Char(' '))));
        QVERIFY(kitsAtFirstFrame.isEmpty());
        QVERIFY(f.page() && f.page()->isVisible());

        QTRY_VERIFY(f.delegate->isLaunchComplete());
        QVERIFY(app::AppKits::calls().contains(QStringLiteral("im.connect")));
        QVERIFY(mapped(QStringLiteral("WebEngine")).isEmpty());
        QVERIFY(!ui::WebModuleLoader::isLoaded());
        QVERIFY2(!engineThreadsRun(), qPrintable(threadNames().join(QLatin1Char(' '))));
        for (platform::AlertView* alert : platform::AlertView::visibleAlerts()) {
            alert->dismissWithClickedButtonIndex(0, false);
        }
    }

    // The first page a person opens: the call returns at once with the loading overlay on the
    // window while a worker loads the module's libraries, and the page is pushed once they are
    // in. A plain web view made meanwhile is a stand-in that takes the screen's calls and holds
    // the engine's view afterwards; an address the engine's view refuses ends as a failed load.
    // Real time here: the worker's end is not on the platform clock (the loop below waits for
    // its event; the timer only ends a test that would otherwise hang).
    void firstPageOpensWithoutHoldingTheWindow() {
        QVERIFY(f.delegate && f.delegate->isLaunchComplete());
        QVERIFY(!ui::WebModuleLoader::isLoaded());
        platform::NavigationController* nav = homeStack();
        const int depth = int(nav->viewControllers().size());
        platform::Clock::useRealTime();
        QEventLoop opened;
        // What the home page's "贷款工具箱" does when tapped.
        ui::WebModuleLoader::openWebViewController(nav, QStringLiteral("贷款工具箱"), {}, {},
                                                   [nav, &opened](platform::ViewController* page) {
                                                       opened.quit();
                                                       QVERIFY(page);
                                                       page->setTitle(QStringLiteral("贷款工具箱"));
                                                       nav->pushViewController(page, false);
                                                   });
        QVERIFY(ui::WebModuleLoader::isOpening());
        QVERIFY(!ui::WebModuleLoader::isLoaded());
        QVERIFY(ui::isEALoading(f.delegate->window()));
        QCOMPARE(int(nav->viewControllers().size()), depth);

        QWidget host;
        host.resize(375, 400);
        ui::PlainWebView* plain = ui::PlainWebView::create(&host);
        QVERIFY(plain);
        plain->resize(host.size());
        const QUrl own = apiUrl(QStringLiteral("/"));
        QVERIFY(plain->loadUrl(own));
        QCOMPARE(plain->requestedUrl(), own);
        ui::PlainWebView* refused = ui::PlainWebView::create(&host);
        QVERIFY(refused);
        QSignalSpy refusedEnded(refused, &ui::PlainWebView::loadEnded);
        QVERIFY(refused->loadUrl(QUrl(QStringLiteral("http://elsewhere.example/"))));
        QVERIFY(!ui::WebModuleLoader::isLoaded());

        QTimer::singleShot(kEngineMs, &opened, [&opened] { opened.exit(1); });
        QCOMPARE(opened.exec(), 0);
        QCOMPARE(int(nav->viewControllers().size()), depth + 1);
        QVERIFY(ui::WebModuleLoader::isLoaded());
        QVERIFY(!ui::WebModuleLoader::isOpening());
        QVERIFY(!ui::isEALoading(f.delegate->window()));
        QCOMPARE(nav->topViewController()->title(), QStringLiteral("贷款工具箱"));

        auto* engineView = plain->findChild<ui::PlainWebView*>();
        QVERIFY(engineView);
        QCOMPARE(engineView->requestedUrl(), own);
        QCOMPARE(plain->requestedUrl(), own);
        QCOMPARE(engineView->geometry(), plain->rect());
        QCOMPARE(refusedEnded.size(), 1);
        QCOMPARE(refusedEnded.at(0).at(0).toBool(), false);
        QVERIFY(refused->requestedUrl().isEmpty());
        // Made now, with the module in: the engine's view itself.
        ui::PlainWebView* later = ui::PlainWebView::create(&host);
        QVERIFY(later && !later->findChild<ui::PlainWebView*>());
        nav->popToRootViewController(false);
        platform::Clock::useVirtualTime();
    }

    // After the start, through the module opened by the first page: headers on the service's
    // pages, the bridge, a page pushed for a link, and none of the user's fields after
    // sign-out. Continues the launch above.
    void theWholeRoadAfterTheStart() {
        QVERIFY(f.delegate && f.delegate->isLaunchComplete());
        platform::NavigationController* nav = homeStack();
        QVERIFY(nav);
        const int rootDepth = int(nav->viewControllers().size());

        // The first page opens the module; creating the screen does not start the engine yet.
        platform::ViewController* law = open(QStringLiteral("法律条款"));
        QVERIFY2(law, qPrintable(ui::WebModuleLoader::errorString()));
        QVERIFY(ui::WebModuleLoader::isLoaded());
        QVERIFY(!mapped(QStringLiteral("libQt6WebEngineCore")).isEmpty());
        QCOMPARE(law->objectName(), QStringLiteral("webViewController"));
        QVERIFY(ui::WebModuleLoader::module()->engineStarted());  // its view loaded on push
        QTRY_COMPARE_WITH_TIMEOUT(f.server.requestCount(QStringLiteral("/h5/law.html")), 1,
                                  kEngineMs);
        const sandbox::RecordedRequest first = f.server.lastRequest(QStringLiteral("/h5/law.html"));
        QCOMPARE(first.header("appuserid"), QByteArray("1001"));
        QCOMPARE(first.header("appusertoken"), QByteArray("ut-1001"));
        QCOMPARE(first.header("deviceid"), core::Session::shared()
                                               .deviceHeaders.value(QStringLiteral("deviceid"))
                                               .toString()
                                               .toUtf8());
        QTRY_VERIFY(engineThreadsRun());

        // The bridge: a service page asks for the result screen.
        f.server.reply(QStringLiteral("/h5/opens-result.html"),
                       navigatesTo(QStringLiteral("'https://callnative//' + encodeURIComponent("
                                                  "JSON.stringify({key: 'regedit', status: '1', "
                                                  "msg: '开户成功'}))")));
        open(QStringLiteral("x"), apiUrl(QStringLiteral("h5/opens-result.html")).toString());
        QTRY_COMPARE_WITH_TIMEOUT(nav->topViewController()->property("sceneIdentifier").toString(),
                                  QStringLiteral("MoneyResultViewController"), kEngineMs);
        auto* result = qobject_cast<wallet::MoneyResultViewController*>(nav->topViewController());
        QVERIFY(result);
        QCOMPARE(result->tipStr(), QStringLiteral("开户成功"));
        nav->popToRootViewController(false);

        // A page that moves on by script stays in its screen; a link the person taps pushes a
        // second page, from the module too. The test links no engine class: the view and its
        // input widget are reached as widgets.
        f.server.reply(QStringLiteral("/h5/follows.html"),
                       navigatesTo(QStringLiteral("'help.html'")));
        open(QStringLiteral("x"), apiUrl(QStringLiteral("h5/follows.html")).toString());
        QTRY_COMPARE_WITH_TIMEOUT(f.server.requestCount(QStringLiteral("/h5/help.html")), 1,
                                  kEngineMs);
        QCOMPARE(int(nav->viewControllers().size()), rootDepth + 1);
        nav->popToRootViewController(false);
        // A link over the whole page, blue: once the window shows it the engine has drawn the
        // page and takes input (it drops what comes before its first frame).
        f.server.reply(QStringLiteral("/h5/tap.html"),
                       html(QStringLiteral("<a href=\"help.html\" style=\"position:fixed;"
                                           "inset:0;background:#0000ff\">help</a>")));
        platform::ViewController* tapPage =
            open(QStringLiteral("x"), apiUrl(QStringLiteral("h5/tap.html")).toString());
        auto* view = tapPage->findChild<QWidget*>(QStringLiteral("webView"));
        QVERIFY(view);
        QTRY_VERIFY(view->focusProxy());
        // The launch's location alert may still come up; a pop-up takes the click, so it is
        // answered first.
        const auto drawnAndUncovered = [view] {
            for (platform::AlertView* alert : platform::AlertView::visibleAlerts()) {
                alert->dismissWithClickedButtonIndex(0, false);
            }
            return testsupport::drawn::near(
                testsupport::drawn::picture(view).pixelColor(view->width() / 2, view->height() / 2),
                QColor(0, 0, 255), 8);
        };
        QTRY_VERIFY_WITH_TIMEOUT(drawnAndUncovered(), kEngineMs);
        QTest::mouseClick(view->focusProxy(), Qt::LeftButton, {}, view->rect().center());
        QTRY_COMPARE_WITH_TIMEOUT(nav->topViewController()->objectName(),
                                  QStringLiteral("nextWebViewController"), kEngineMs);
        QCOMPARE(int(nav->viewControllers().size()), rootDepth + 2);
        QTRY_COMPARE_WITH_TIMEOUT(f.server.requestCount(QStringLiteral("/h5/help.html")), 2,
                                  kEngineMs);
        QCOMPARE(f.server.lastRequest(QStringLiteral("/h5/help.html")).header("appusertoken"),
                 QByteArray("ut-1001"));
        nav->popToRootViewController(false);

        // Sign-out: the next page carries the device's fields and none of the user's.
        f.delegate->logout();
        for (platform::AlertView* alert : platform::AlertView::visibleAlerts()) {
            alert->dismissWithClickedButtonIndex(0, false);
        }
        if (f.page()->presentedViewController()) {
            f.page()->presentedViewController()->dismissViewController(false);
        }
        QTRY_VERIFY(!f.page()->presentedViewController());
        open(QStringLiteral("联系我们"));
        QTRY_COMPARE_WITH_TIMEOUT(f.server.requestCount(QStringLiteral("/h5/contact.html")), 1,
                                  kEngineMs);
        const sandbox::RecordedRequest after =
            f.server.lastRequest(QStringLiteral("/h5/contact.html"));
        QVERIFY(after.hasHeader("deviceid"));
        QVERIFY(!after.hasHeader("appuserid"));
        QVERIFY(!after.hasHeader("appusertoken"));
        nav->popToRootViewController(false);
    }

    void cleanupTestCase() {
        f.delegate.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

BROKER_TEST_MAIN(TestWebStartup)
#include "tst_webstartup.moc"
