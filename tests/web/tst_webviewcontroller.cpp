// The web page screens driven as a user would, against the service's real pages: which address
// each title opens, the link policy, the pushed page's buttons, every bridge key, a bridge call
// from another origin, the share sheet and its results. Pages come from the web module, as the
// application's screens get them. One window serves every case, and the cases on the service's
// bridge page share one loaded page: each new page costs the engine a renderer's start.
#include <QAbstractButton>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineHistory>

#include "WebTestSupport.h"
#include "account/InvitationViewController.h"
#include "activities/NewActivityViewController.h"
#include "app/AppScenes.h"
#include "core/Session.h"
#include "kits/analytics/Analytics.h"
#include "kits/share/ShareKit.h"
#include "platform/ActionSheet.h"
#include "platform/AlertView.h"
#include "platform/Animation.h"
#include "platform/Carousel.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/PagingScrollView.h"
#include "platform/SceneRegistry.h"
#include "platform/UrlOpener.h"
#include "platform/Window.h"
#include "products/ProductInfoViewController.h"
#include "sandbox/lib/DemoHome.h"
#include "support/Drawn.h"
#include "support/TestEnvironment.h"
#include "ui/BannerRoutes.h"
#include "ui/EaseLoadingView.h"
#include "ui/PlaceholderScreen.h"
#include "ui/WindowLoading.h"
#include "ui/share/ShareSheet.h"
#include "ui/web/PlainWebView.h"
#include "ui/web/WebModuleLoader.h"
#include "ui/web/WebProgressBar.h"
#include "ui/web/nextWebViewController.h"
#include "ui/web/webViewController.h"
#include "wallet/MoneyResultViewController.h"

using webtest::html;

// Two local servers stand behind the cases: api plays the service, and foreign plays another
// origin and records what reaches it. init() clears the recorders and points the application at
// api; a case then gets a page from open() or openBridgePage(), acts on it with tap(), click() or
// run(), and reads the result from the navigation stack, the window's overlays and the servers'
// request lists. cleanup() takes the stack back to the shared bridge page, or to the root when
// there is none, and checks that it got there. bridgePage and bridgeInUse link these steps: they
// decide whether the shared page outlives a case, so a case that builds its stack without open()
// has to clear bridgePage itself.
class TestWebViewController : public QObject {
    Q_OBJECT

    sandbox::Server api;
    // Differs from api by its port alone. That makes it another origin for headers and bridge
    // calls while its host stays the service's host, which is why its plain http pages still load.
    sandbox::Server foreign;
    platform::Window* window = nullptr;
    // A plain root controller lies at the bottom and is counted in viewControllers().size(): 2
    // means the root and one web page, 3 means one more screen pushed above that page.
    platform::NavigationController* nav = nullptr;
    // The bridge page the bridge cases share; it stays pushed (at the bottom) once opened,
    // until a case that does not use it opens a page of its own.
    QPointer<ui::webViewController> bridgePage;
    // init() clears it and openBridgePage() sets it. open() reads it to tell a call that creates
    // the shared page from a call by a case that wants a stack of its own.
    bool bridgeInUse = false;  // this case works on the shared bridge page

    // The cases pass paths without a leading slash, such as "h5/law.html", which are resolved
    // below the server's base address. The handlers are registered under the served path,
    // "/h5/law.html".
    QUrl apiUrl(const QString& path) const { return api.baseUrl().resolved(QUrl(path)); }
    QUrl foreignUrl(const QString& path) const { return foreign.baseUrl().resolved(QUrl(path)); }

    // Opens a web page the way the app's screens do: from the web module, pushed.
    ui::webViewController* open(const QString& title, const QString& url = {},
                                const QString& isZhifu = QString()) {
        // The shared page is dropped on the first call in a case. After that bridgePage is null,
        // so a second open() in the same case pushes above the first page, as the end of
        // plainHttpOnlyFromTheServiceHost() does.
        if (bridgePage && !bridgeInUse) {
            // A case of its own starts from the root.
            nav->popToRootViewController(false);
            // Cleared by hand because a QPointer turns null only when its object is deleted.
            // cleanup() would otherwise try to pop to a page that has already left the stack. The
            // line after it runs the deletions that deleteLater() has queued, which would else
            // wait for the event loop.
            bridgePage = nullptr;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // Opening a page has to change this to "nohome", which titleChoosesTheServicePage()
        // checks. Starting from the other value keeps a leftover from an earlier page from passing
        // that check.
        core::Session::shared().webPageMode = QStringLiteral("home");
        // The loader hands back a general type. The cast gives null both when nothing was made and
        // when the object is of another class, so one test covers the two.
        auto* page = qobject_cast<ui::webViewController*>(
            ui::WebModuleLoader::webViewController(title, url, isZhifu));
        if (!page) {
            qWarning("no page: %s", qPrintable(ui::WebModuleLoader::errorString()));
            return nullptr;
        }
        // The bar takes the text of its back button from the item below the new screen, so the
        // title is set on the present top controller, and before the push.
        nav->topViewController()->navigationItem()->setBackBarButtonTitle(QStringLiteral("返回"));
        nav->pushViewController(page, false);
        return page;
    }
    static bool loaded(ui::WebPageController* page) {
        return webtest::waitForLoad(*page->webView());
    }
    // The result is dropped, but the script has been through the engine when the call returns.
    // That is why cases use run(page, "1") as a round trip: a navigation asked for earlier gets
    // its turn before the checks that nothing happened.
    static void run(ui::WebPageController* page, const QString& script) {
        webtest::runScript(page->webView()->page(), script);
    }
    // Clicks the element with the id in the page (a tapped link or button).
    static void click(ui::WebPageController* page, const QString& id) {
        // A click made by script carries no user's gesture, unlike tap(). The id goes into the
        // script between single quotes as it is, so it must hold no quote itself.
        run(page, QStringLiteral("document.getElementById('%1').click()").arg(id));
    }
    // Taps the element with the id with a real mouse click, so the page sees a user's gesture.
    // The engine drops input that comes before the page's first frame: two animation frames
    // tell that it has drawn one.
    static void tap(ui::WebPageController* page, const QString& id) {
        run(page, QStringLiteral("window.drawnForTap = false; requestAnimationFrame(() => "
                                 "requestAnimationFrame(() => { window.drawnForTap = true; }))"));
        // Asks the page again on each try until the flag set by the second animation frame is
        // true. A page whose process is just starting can be slow to draw, hence a limit well
        // above the usual one of QTRY_VERIFY.
        QTRY_VERIFY_WITH_TIMEOUT(
            webtest::runScript(page->webView()->page(), QStringLiteral("window.drawnForTap"))
                .toBool(),
            20000);
        // The value of the last expression comes back as a list holding the element's centre,
        // relative to the visible part of the page. An element at x 8 with a width of 40 gives 28.
        // The element has to lie inside the view, since nothing scrolls to it. "var" allows the
        // script to run twice in one document, where a repeated "const" would be an error.
        const QVariantList box =
            webtest::runScript(page->webView()->page(),
                               QStringLiteral("var r = document.getElementById('%1')"
                                              ".getBoundingClientRect(); [r.x + r.width / 2, "
                                              "r.y + r.height / 2]")
                                   .arg(id))
                .toList();
        // When no element has the id the script throws and the list comes back empty, so the tap
        // stops here instead of clicking at a wrong place. A failed check leaves tap() alone: the
        // case records the failure and goes on with its next line.
        QCOMPARE(box.size(), 2);
        // The web view draws and takes input through an inner widget, which it names as its focus
        // proxy. A mouse event sent to the view itself would not reach the page.
        QWidget* target = page->webView()->focusProxy();
        QVERIFY(target);
        const QPoint point(box.at(0).toInt(), box.at(1).toInt());
        QTest::mouseClick(target, Qt::LeftButton, {}, point);
    }
    template <typename T>
    T* top() const {
        // Gives null when the top screen is of another class, so QTRY_VERIFY(top<T>()) can be used
        // to wait for a push.
        return qobject_cast<T*>(nav->topViewController());
    }
    // Null while no alert is shown, which lets QTRY_VERIFY(alert()) wait for one. With several
    // showing, the last in the list is taken.
    static platform::AlertView* alert() {
        const QList<platform::AlertView*> alerts = platform::AlertView::visibleAlerts();
        return alerts.isEmpty() ? nullptr : alerts.last();
    }
    // An alert must be showing already, because alert() is used here without a test. The cases
    // wait with QTRY_VERIFY(alert()) or compare the alert's texts first.
    static void tapAlertButton(const QString& title) {
        QAbstractButton* button = alert()->buttonWithTitle(title);
        QVERIFY(button);
        button->click();
    }
    // A controller without the property gives an empty string, which matches no scene, so
    // QTRY_COMPARE on it goes on waiting until the expected screen is on top.
    QString topScene() const {
        return nav->topViewController()->property("sceneIdentifier").toString();
    }

    // Clicks "返回" of the top web page through the window: the pushed page's own button when
    // it shows one, else the bar's.
    void pressBack() {
        QAbstractButton* back = nullptr;
        // A pushed page can carry its own pair of buttons in place of the bar's. When that view is
        // absent or hidden, the search falls to the navigation bar.
        if (auto* next = top<ui::nextWebViewController>();
            next && next->backView() && next->backView()->isVisible()) {
            back = next->backView()->findChild<QAbstractButton*>(QStringLiteral("backButton"));
        } else {
            back = nav->navigationBar()->findChild<QAbstractButton*>(
                QStringLiteral("backActionButton"));
        }
        QVERIFY(back);
        QVERIFY(back->isVisible());
        // The click goes to the native window at the button's place, not to the button, so Qt
        // finds the receiver as it does for a real press. An overlay lying over the button would
        // take the click, which back->click() would not show.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          back->mapTo(window, back->rect().center()));
    }

    // A page of one colour, as tall as the window, on a document of no colour of its own (a
    // clear page stays clear).
    static constexpr QRgb kPageBlue = 0xFF0000FF;
    // Registers the reply and then gives its address, so the page can be loaded at once. The block
    // is 2000 px tall against a window of 667, and the margin is taken off the body, so the colour
    // reaches the edges of the view.
    QUrl bluePage() {
        api.reply(QStringLiteral("/h5/blue.html"),
                  html(QStringLiteral("<style>body{margin:0}</style>"
                                      "<div style=\"height:2000px;background:#0000ff\"></div>")));
        return apiUrl(QStringLiteral("h5/blue.html"));
    }
    // The window shows the page at the web view's centre (the engine paints after the load).
    static bool pageShown(QWidget* web) {
        const QImage picture = testsupport::drawn::picture(web);
        // The colour has to match exactly: a page not yet painted, or one dimmed by a mask, does
        // not count as shown. A null picture gives false, so callers can poll this.
        return !picture.isNull() &&
               picture.pixel(picture.width() / 2, picture.height() / 2) == kPageBlue;
    }
    // control (a pop-up's button or view; only part of it, in its coordinates, when given) is
    // drawn over the page: nothing of the page's own colour shows on it (through a pop-up's
    // clear or translucent parts the page shows dimmed).
    static bool drawnAbovePage(QWidget* control, const char* what, QRect part = {}) {
        if (!control || !control->isVisible()) {
            qWarning("%s: not shown", what);
            return false;
        }
        // An unset part is an invalid rectangle, and the whole control is then taken. A part is
        // given where the control has clear areas of its own, as the rounded corners of the
        // loading view.
        const QImage picture =
            testsupport::drawn::picture(control).copy(part.isValid() ? part : control->rect());
        int page = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                // Only the page's pure colour counts. Seen through a translucent mask the page has
                // a darker blue, so it adds nothing here, while a page painted over the control
                // adds all the pixels it covers.
                page += picture.pixel(x, y) == kPageBlue ? 1 : 0;
            }
        }
        if (page > 0) {
            qWarning("%s: %d of %lld pixels are the page's", what, page,
                     qint64(picture.width()) * picture.height());
        }
        // An empty picture has no pixel of the page's colour either, so it is refused separately;
        // without that test it would pass.
        return !picture.isNull() && page == 0;
    }
    // The share sheet's mask dims the page beside its panel.
    static bool maskDimsPage(QWidget* web) {
        const QImage picture = testsupport::drawn::picture(web);
        // The point is 20 px below the top of the view at half its width, far from the panel,
        // which takes the lowest 200 px of the window.
        const QColor shown = picture.pixelColor(picture.width() / 2, 20);
        // The undimmed page has a blue of 255, so 200 or more means that no mask lies over it.
        // Zero would mean that nothing of the page shows through. A black mask of 40 percent, for
        // example, would leave 153.
        if (!(shown.blue() < 200 && shown.blue() > 0)) {
            qWarning("the mask leaves the page %s", qPrintable(shown.name()));
            return false;
        }
        return true;
    }
    // Every kind of pop-up over the page web (already shown) of the screen on top: an alert, an
    // action sheet, the loading view, the share sheet (mask and panel), the share stand-in's
    // card and the share result's alert.
    void popupsOverPage(QWidget* web, ui::ShareSheet* sheet, const std::function<void()>& share) {
        // Each pop-up is closed before the next one is opened, and without animation, so that a
        // picture shows one kind over the page and not the rest of the one before.
        platform::AlertView* notice = platform::AlertView::showAlert(
            QStringLiteral("提示"), QStringLiteral("加入合伙人成功。"), {QStringLiteral("确定")});
        QVERIFY(drawnAbovePage(notice->buttonWithTitle(QStringLiteral("确定")), "alert"));
        notice->dismissWithClickedButtonIndex(0, false);

        auto* menu = new platform::ActionSheet(QString(), nullptr, QStringLiteral("取消"), {},
                                               {QStringLiteral("拍照")});
        menu->showInView(web);
        QVERIFY(drawnAbovePage(menu->buttonWithTitle(QStringLiteral("拍照")), "action sheet"));
        menu->dismissWithClickedButtonIndex(menu->cancelButtonIndex(), false);

        ui::WindowLoading loading;
        loading.beginLoading();
        // Its dark square in the middle, inside the rounded corners.
        auto* busy = loading.view()->findChild<ui::EaseLoadingView*>();
        // Two thirds of the side, centred: a square of 90 would give an inner part of 60, taken 30
        // to the left of and above the centre. The corners, where the page may show, stay outside
        // it.
        const int inner = ui::EaseLoadingView::kSquareSize * 2 / 3;
        QVERIFY(drawnAbovePage(
            busy, "loading view",
            QRect(busy->rect().center() - QPoint(inner / 2, inner / 2), QSize(inner, inner))));
        loading.endLoading();
        // Runs the queued deletions now, so that nothing left of the loading view can lie over the
        // page when the share sheet is pictured.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // Twice: the mask still dims the page after the first sheet.
        for (int round = 0; round < 2; ++round) {
            // share is the screen's own way to open the sheet: a direct call of showMask() for the
            // web page screens, a press of the button on the invitation page.
            share();
            QTRY_VERIFY(sheet->isOpen());
            auto* cancel = sheet->panel()->findChild<QAbstractButton*>("cancelButton");
            QVERIFY(drawnAbovePage(cancel, "share sheet"));
            QVERIFY(maskDimsPage(web));
            sheet->panel()->findChild<QAbstractButton*>(QStringLiteral("wxButton"))->click();
            auto* sent = window->findChild<QAbstractButton*>(QStringLiteral("shareSentButton"));
            QVERIFY(drawnAbovePage(sent, "share stand-in"));
            sent->click();
            QTRY_VERIFY(alert());
            QCOMPARE(alert()->message(), QStringLiteral("分享成功"));
            QVERIFY(drawnAbovePage(alert()->buttonAt(0), "share result"));
            alert()->buttonAt(0)->click();
            // After a share to a chat the sheet stays open, as shareResults() checks, so the round
            // has to close it by hand. The second round would otherwise find the old sheet open
            // and prove nothing about a new mask.
            if (sheet->isOpen()) {
                cancel->click();
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // The service's bridge page, loaded: the one the bridge cases share (cleanup() brings the
    // stack back to it), opened by the first of them.
    ui::webViewController* openBridgePage() {
        // Set before open() is called further down, so that open() does not treat the call as one
        // by a case of its own.
        bridgeInUse = true;
        const QUrl address = apiUrl(QStringLiteral("h5/bridge.html"));
        // The page is reused only when it is on top. In any other state the stack is taken down to
        // the root and a new page is opened.
        if (bridgePage && nav->topViewController() == bridgePage) {
            // An unchanged address means no reload, which is what saves the time. The document
            // then keeps the state the earlier cases left in it, so a bridge case must not count
            // on a fresh one.
            if (bridgePage->webView()->url() != address) {
                bridgePage->webView()->load(address);
                if (!loaded(bridgePage)) {
                    return nullptr;
                }
            }
            return bridgePage;
        }
        nav->popToRootViewController(false);
        bridgePage = open(QStringLiteral("x"), address.toString());
        // Null when the page could not be made or its load failed. The cases check for it with
        // QVERIFY(page) before they use the page.
        return bridgePage && loaded(bridgePage) ? bridgePage.data() : nullptr;
    }

private Q_SLOTS:
    // A server that does not start ends the run here, since Qt Test skips the cases when
    // initTestCase() fails. The scenes are registered before a page exists, because bridge calls
    // open their screens by scene identifier.
    void initTestCase() {
        QVERIFY(api.start());
        QVERIFY(foreign.start());
        sandbox::DemoPages::install(api);
        // The application's scenes, with the stand-ins of the screens the bridge opens.
        app::AppScenes::registerScenes();
        platform::Animation::setInstant(true);
        window = new platform::Window;
        window->makeKeyAndVisible();
        auto* root = new platform::ViewController;
        root->setObjectName(QStringLiteral("root"));
        nav = new platform::NavigationController(root);
        window->setRootViewController(nav);
    }
    void cleanupTestCase() {
        // The window goes first, then the deletions which that queues are run, so the web views do
        // not wait for an event loop that may not come round again.
        delete window;
        window = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Runs before each row of a data-driven case, not once for each case. Counts such as "one
    // request" or "one share" are therefore counted from zero in each row.
    void init() {
        webtest::useService(api);
        // One case switches animations on. Setting this again here and in cleanup() keeps a
        // failure in the middle of that case from slowing the ones after it.
        platform::Animation::setInstant(true);
        platform::Device::reset();
        // The version that the row "关于Daxulo" expects in its address as "?v=345".
        platform::Device::setBundleVersion(QStringLiteral("345"));
        kits::share::ShareKit::shared().reset();
        kits::analytics::Analytics::shared().reset();
        api.clearRequests();
        foreign.clearRequests();
        bridgeInUse = false;
    }
    // What a case leaves goes: alerts, presented screens, the share sheet, overlays, and every
    // page above the shared bridge page (or above the root before it exists).
    void cleanup() {
        // The order goes from the top down: alerts, then presented screens, then the sheet, then
        // the stack, and last the overlays still left. Animations are off first, so that each step
        // is finished when its call returns.
        platform::Animation::setInstant(true);
        // The index -1 belongs to no button, so the alert is closed without choosing an answer
        // that could open a further screen.
        for (platform::AlertView* open : platform::AlertView::visibleAlerts()) {
            open->dismissWithClickedButtonIndex(-1, false);
        }
        // Works on a copy of the list, because dismissing changes the window's own. It is walked
        // backwards, so the screen presented last goes first and none is taken away from under
        // another.
        const QList<platform::ViewController*> presented = window->presentedControllers();
        for (auto it = presented.crbegin(); it != presented.crend(); ++it) {
            (*it)->dismissViewController(false);
        }
        // The shared page stays alive between cases, and so would its open sheet. It is closed
        // through the page, which keeps the page's own state in step; removing the overlays alone
        // would not do that.
        if (bridgePage && bridgePage->shareSheet()->isOpen()) {
            bridgePage->closePick();
        }
        if (bridgePage) {
            nav->popToViewController(bridgePage, false);
        } else {
            nav->popToRootViewController(false);
        }
        window->removeOverlays(platform::kAllOverlayKinds);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Checked here so that a leftover screen is charged to the case that left it and not to
        // the next one. The cast gives both branches of the choice one pointer type.
        QCOMPARE(nav->topViewController(),
                 bridgePage ? static_cast<platform::ViewController*>(bridgePage.data())
                            : nav->viewControllers().first());
    }

    // The path column is what follows the server's address, with a doubled slash where the
    // screen's address has one. The version column is empty where the address carries no "v"
    // value.
    void titleChoosesTheServicePage_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("version");
        QTest::newRow("法律条款") << QStringLiteral("法律条款") << QStringLiteral("/h5/law.html")
                                  << QString();
        QTest::newRow("联系我们") << QStringLiteral("联系我们")
                                  << QStringLiteral("/h5/contact.html") << QString();
        QTest::newRow("顾问等级") << QStringLiteral("顾问等级")
                                  << QStringLiteral("/h5/explain.html") << QString();
        QTest::newRow("安全保障") << QStringLiteral("安全保障") << QStringLiteral("/h5/safety.html")
                                  << QString();
        QTest::newRow("使用帮助") << QStringLiteral("使用帮助") << QStringLiteral("/h5/help.html")
                                  << QString();
        QTest::newRow("邀请好友") << QStringLiteral("邀请好友") << QStringLiteral("/h5/activity")
                                  << QString();
        // The addresses of the two hall titles hold a doubled slash. The full address is compared
        // with it, while the path the server sees is worked out separately.
        QTest::newRow("培训大厅") << QStringLiteral("培训大厅") << QStringLiteral("//h5/train")
                                  << QString();
        QTest::newRow("活动大厅") << QStringLiteral("活动大厅") << QStringLiteral("//h5/act")
                                  << QString();
        QTest::newRow("贷款工具箱")
            << QStringLiteral("贷款工具箱") << QStringLiteral("/h5/tools.html") << QString();
        QTest::newRow("关于Daxulo") << QStringLiteral("关于Daxulo")
                                    << QStringLiteral("/h5/about.html") << QStringLiteral("345");
    }
    void titleChoosesTheServicePage() {
        QFETCH(QString, title);
        QFETCH(QString, path);
        QFETCH(QString, version);
        ui::webViewController* page = open(title);
        QVERIFY(loaded(page));
        // The base address ends in a slash, so the first one of path is cut off: "//h5/train" adds
        // "/h5/train" and the doubled slash stays in the result. For "关于Daxulo" the end is
        // "h5/about.html?v=345".
        QCOMPARE(page->address().toString(), api.baseUrl().toString() + path.mid(1) +
                                                 (version.isEmpty() ? QString() : "?v=" + version));
        // The server's parser reads "//h5" of "//h5/train" as a host name.
        const QString served = path.startsWith(QLatin1String("//h5")) ? path.mid(4) : path;
        // With "//h5" read as a host, "//h5/train" arrives as "/train", which is what mid(4)
        // leaves. The other paths are served as they are written.
        QCOMPARE(api.requestCount(served), 1);
        const sandbox::RecordedRequest request = api.lastRequest(served);
        // Where the address has no "v" the value read is empty, the same as the empty version of
        // the row, so one comparison serves both kinds.
        QCOMPARE(request.queryValue(QStringLiteral("v")), version);
        QCOMPARE(request.header("appusertoken"), QByteArray("tok"));
        QCOMPARE(request.header("deviceid"), QByteArray("DEV-1"));
        QVERIFY(!request.hasHeader("citycode"));
        // The page of "关于Daxulo" calls itself "关于", so there the document's title and the title in
        // the bar differ. The bar keeps the title the screen was opened with.
        QCOMPARE(page->webView()->title(), version.isEmpty() ? title : QStringLiteral("关于"));
        QCOMPARE(nav->navigationBar()->titleLabel()->text(), title);
        QCOMPARE(core::Session::shared().webPageMode, QStringLiteral("nohome"));
        // The url given from outside stays empty when the title chose the page; the address in use
        // is read from address().
        QCOMPARE(page->url(), QString());
    }

    void progressBarGoesAfterTheFirstLoad() {
        ui::webViewController* page = open(QStringLiteral("法律条款"));
        // The guarded pointer tells when the widget itself is deleted. The page drops its own
        // pointer as soon as the load ends, and the deletion may come later, so the first is
        // checked at once and the second is waited for.
        QPointer<ui::WebProgressBar> bar = page->progressView();
        QVERIFY(bar);
        QCOMPARE(bar->height(), 3);
        // QRect::bottom() is the last row inside the rectangle: a bar from y 20 with a height of
        // 44 ends at 63, and the strip then begins at 64, with no gap and no overlap.
        QCOMPARE(bar->y(), nav->navigationBar()->geometry().bottom() + 1);
        QVERIFY(loaded(page));
        QVERIFY(!page->progressView());
        QTRY_VERIFY(!bar);
    }

    void timedOutLoadEndsTheProgressBar() {
        // The server takes the request and does not answer, so nothing but the time limit can end
        // the load.
        api.replyNever(QStringLiteral("/h5/slow.html"));
        ui::webViewController* page =
            open(QStringLiteral("x"), apiUrl(QStringLiteral("h5/slow.html")).toString());
        // The request has to be at the server before the clock is moved. Otherwise the time could
        // pass before the load has begun and the limit would not be measured from its start.
        QTRY_COMPARE(api.requestCount(QStringLiteral("/h5/slow.html")), 1);
        QTRY_VERIFY(page->webView()->isLoading());
        // The application's clock is moved by hand, so no real time passes. After 9999 ms the bar
        // is still there and one more millisecond removes it, which fixes the limit at exactly
        // 10000.
        platform::Clock::advance(9999);
        QVERIFY(page->progressView());
        platform::Clock::advance(1);
        QVERIFY(!page->progressView());
        QVERIFY(alert() == nullptr);  // a failed load shows no message
    }

    void analyticsPageNamesTheUrl() {
        const QString url = apiUrl(QStringLiteral("h5/law.html")).toString();
        ui::webViewController* page = open(QStringLiteral("t"), url);
        QVERIFY(loaded(page));
        // Leaving the screen is what writes "pageEnd". The recorder was emptied in init(), so the
        // two records are the begin and the end of this one page.
        nav->popViewController(false);
        const QList<kits::analytics::AnalyticsRecord> records =
            kits::analytics::Analytics::shared().records();
        QCOMPARE(records.size(), 2);
        QCOMPARE(records.at(0).kind, QStringLiteral("pageBegin"));
        QCOMPARE(records.at(0).name, QStringLiteral("WebView:") + url);
        QCOMPARE(records.at(1).kind, QStringLiteral("pageEnd"));
    }

    void addressGivenLoadsAsGiven_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("isZhifu");
        QTest::addColumn<QString>("expected");
        // "%E4%BD%A0" is 你 in UTF-8, already escaped. If the screen escaped it again the server
        // would read the text "%E4%BD%A0" and not the character.
        QTest::newRow("url as set")
            << QStringLiteral("h5/law.html?a=%E4%BD%A0") << QString() << QStringLiteral("你");
        // Here the address holds a raw character and a space. The value "huifu" marks a payment
        // page, whose address the screen escapes itself before loading.
        QTest::newRow("payment page escaped") << QStringLiteral("h5/law.html?a=你 好")
                                              << QStringLiteral("huifu") << QStringLiteral("你 好");
    }
    void addressGivenLoadsAsGiven() {
        QFETCH(QString, url);
        QFETCH(QString, isZhifu);
        QFETCH(QString, expected);
        // The title is one that has a page of its own, at the same path. The query "a" shows that
        // the address given was loaded and not the one the title stands for.
        ui::webViewController* page =
            open(QStringLiteral("法律条款"), api.baseUrl().toString() + url, isZhifu);
        QVERIFY(loaded(page));
        QCOMPARE(api.requestCount(QStringLiteral("/h5/law.html")), 1);
        QCOMPARE(api.lastRequest(QStringLiteral("/h5/law.html")).queryValue(QStringLiteral("a")),
                 expected);
    }

    void tappedLinkPushesAPage() {
        ui::webViewController* page = open(QStringLiteral("法律条款"));
        QVERIFY(loaded(page));
        // A real tap is used because the engine tells a person's click from a script's, and the
        // link policy depends on where a navigation comes from.
        tap(page, QStringLiteral("help"));
        QTRY_VERIFY(top<ui::nextWebViewController>());
        auto* next = top<ui::nextWebViewController>();
        QCOMPARE(next->url(), apiUrl(QStringLiteral("h5/help.html")).toString());
        QVERIFY(loaded(next));
        QCOMPARE(api.requestCount(QStringLiteral("/h5/help.html")), 1);
        // The link was taken over by the new screen, so the first page must not have followed it
        // as well.
        QCOMPARE(page->webView()->url(), apiUrl(QStringLiteral("h5/law.html")));  // stayed
        QCOMPARE(page->navigationItem()->backBarButtonTitle().value_or(QString()),
                 QStringLiteral("返回"));
        QVERIFY(next->hidesBottomBarWhenPushed());

        // The pushed page: no title, "返回" and "关闭" at the left.
        QCOMPARE(nav->navigationBar()->titleLabel()->text(), QString());
        QWidget* backView = next->backView();
        QVERIFY(backView);
        QVERIFY(backView->isVisible());
        auto* back = backView->findChild<QAbstractButton*>(QStringLiteral("backButton"));
        auto* close = backView->findChild<QAbstractButton*>(QStringLiteral("closeButton"));
        QCOMPARE(back->text(), QStringLiteral("返回"));
        QCOMPARE(close->text(), QStringLiteral("关闭"));
        QCOMPARE(back->property("tag").toInt(), 10001);
        QCOMPARE(close->property("tag").toInt(), 10002);

        // A link in the pushed page pushes another.
        tap(next, QStringLiteral("law"));
        // Four screens: the root, the first page and two pushed pages. "返回" then leads to three
        // and "关闭" from there straight to one, where a plain pop would have left two.
        QTRY_COMPARE(nav->viewControllers().size(), 4);
        auto* third = top<ui::nextWebViewController>();
        QVERIFY(loaded(third));

        // "返回" with no history pops one screen; "关闭" goes back to the root.
        third->backView()->findChild<QAbstractButton*>(QStringLiteral("backButton"))->click();
        QTRY_COMPARE(nav->viewControllers().size(), 3);
        QCOMPARE(nav->topViewController(), next);
        close->click();
        QTRY_COMPARE(nav->viewControllers().size(), 1);
    }

    void backWalksThePageHistoryFirst() {
        ui::webViewController* page = open(QStringLiteral("使用帮助"));
        QVERIFY(loaded(page));
        // A form goes ahead in the page (not a tapped link).
        run(page, QStringLiteral("var f = document.createElement('form'); f.action = 'law.html';"
                                 "var b = document.createElement('button'); b.id = 'send';"
                                 "b.textContent = 'send'; f.appendChild(b);"
                                 "document.body.prepend(f);"));
        tap(page, QStringLiteral("send"));
        // Submitting a form with GET and no named field gives the action's address with an empty
        // query, hence the question mark at the end of "law.html?". The button has an id but no
        // name, so it adds nothing.
        QTRY_COMPARE(page->webView()->url(), apiUrl(QStringLiteral("h5/law.html?")));
        QTRY_VERIFY(page->webView()->history()->canGoBack());
        QCOMPARE(nav->viewControllers().size(), 2);
        auto* back =
            nav->navigationBar()->findChild<QAbstractButton*>(QStringLiteral("backActionButton"));
        QVERIFY(back);
        QCOMPARE(back->text(), QStringLiteral("返回"));
        back->click();
        QTRY_COMPARE(page->webView()->url(), apiUrl(QStringLiteral("h5/help.html")));
        QCOMPARE(nav->viewControllers().size(), 2);
        // The second press has to wait until the history stands at its first entry. Pressed
        // sooner, it could still find an entry to go back to and would not leave the screen.
        QTRY_VERIFY(!page->webView()->history()->canGoBack());
        back->click();
        QTRY_COMPARE(nav->viewControllers().size(), 1);
    }

    // "返回" passes over a page that moved on by itself (no person's press or key; after its
    // load, so the engine keeps it in the history) at once or after any pause, instead of
    // landing on it, where it would move on again or, restored as it was, hold the person for a
    // second press: when it is the first entry, the screen is left. Qt 6.4 reports the script's
    // move as a clicked link; it stays in its screen (a tap would push one). The page is opened
    // directly, or reached by a tapped link in a screen of its own or in place (the link names a
    // keep-in-place domain). Qt 6.4's engine keeps no back-forward cache (a page shown again
    // reloads), so a page restored from one is played by a page that moves on only the first
    // time it is shown.
    void backSkipsEntriesThePageLeftByItself_data() {
        QTest::addColumn<QString>("road");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<bool>("restored");
        // Three roads, three delays and two kinds of return give 18 rows, each named after its
        // values, as in "opened, 400 ms, restored".
        for (const char* road : {"opened", "link, own screen", "link, in place"}) {
            for (const int delayMs : {0, 400, 2000}) {
                for (const bool restored : {false, true}) {
                    QTest::addRow("%s, %d ms%s", road, delayMs, restored ? ", restored" : "")
                        << QString::fromLatin1(road) << delayMs << restored;
                }
            }
        }
    }
    void backSkipsEntriesThePageLeftByItself() {
        QFETCH(QString, road);
        QFETCH(int, delayMs);
        QFETCH(bool, restored);
        // The page sets a timer when its load has ended. With %1 as true it does so on its first
        // showing only: the mark in sessionStorage belongs to one web view, so a later visit there
        // finds it and stays, while a new screen starts without it.
        api.reply(QStringLiteral("/h5/moves.html"),
                  html(QStringLiteral("<p>moving on</p><script>onload = function () {"
                                      "if (%1 && sessionStorage.getItem('shown')) return;"
                                      "sessionStorage.setItem('shown', '1');"
                                      "setTimeout(function () { location.href = 'moved.html'; },"
                                      " %2); };</script>")
                           .arg(restored ? QStringLiteral("true") : QStringLiteral("false"))
                           .arg(delayMs)));
        api.reply(QStringLiteral("/h5/moved.html"), html(QStringLiteral("<p>moved on</p>")));
        // Both links lead to the same page. The first has a plain address and gets a screen of its
        // own; the second names a keep-in-place domain in its query, and so it loads in the screen
        // that shows the link.
        api.reply(QStringLiteral("/h5/links.html"),
                  html(QStringLiteral("<p><a id=\"own\" href=\"moves.html\">own screen</a></p>"
                                      "<p><a id=\"here\" href=\"moves.html?via=fang.com\">"
                                      "in place</a></p>")));
        const QUrl links = apiUrl(QStringLiteral("h5/links.html"));
        const QUrl moved = apiUrl(QStringLiteral("h5/moved.html"));
        const bool opened = road == QLatin1String("opened");
        ui::webViewController* page =
            open(QStringLiteral("x"),
                 opened ? apiUrl(QStringLiteral("h5/moves.html")).toString() : links.toString());
        // The page that will move on by itself: the first screen, or the pushed one when the link
        // opened its own. screens follows it, with 2 for "opened" and "link, in place" and 3 for
        // "link, own screen".
        ui::WebPageController* moving = page;
        qsizetype screens = 2;
        if (!opened) {
            QVERIFY(loaded(page));
            const bool ownScreen = road == QLatin1String("link, own screen");
            tap(page, ownScreen ? QStringLiteral("own") : QStringLiteral("here"));
            if (ownScreen) {
                QTRY_VERIFY(top<ui::nextWebViewController>());
                moving = top<ui::nextWebViewController>();
                screens = 3;
            }
        }
        // The page may move on before its first load has reported its end: wait until it settles.
        QTRY_COMPARE_WITH_TIMEOUT(moving->webView()->url(), moved, 20000);
        QTRY_VERIFY(!moving->webView()->isLoading());
        QCOMPARE(nav->viewControllers().size(), screens);  // the move pushed no screen
        // Makes sure that the engine kept the page that moved on as an entry. Without one there
        // would be nothing to pass over, and the press would leave the screen for another reason.
        QTRY_VERIFY(moving->webView()->history()->canGoBack());

        pressBack();
        // The history here is links, moves, moved. One press has to go back two entries, to links,
        // and stay in the same screen.
        if (road == QLatin1String("link, in place")) {
            QTRY_COMPARE(page->webView()->url(), links);
            QTRY_VERIFY(!page->webView()->isLoading());
            // Compared again after the load has ended, because a landing that moved on by itself
            // would show the right address for a moment only.
            QCOMPARE(page->webView()->url(), links);
            QCOMPARE(nav->viewControllers().size(), 2);
        } else {
            // No entry is left before the page that moved on, so the screen goes: 2 becomes 1 when
            // the page was opened directly, and 3 becomes 2 when a link had pushed it, with the
            // page of links still in place below.
            QTRY_COMPARE(nav->viewControllers().size(), screens - 1);
            if (!opened) {
                QCOMPARE(nav->topViewController(), page);
                QCOMPARE(page->webView()->url(), links);
            }
        }
        QCOMPARE(api.requestCount(QStringLiteral("/h5/moves.html")), 1);  // never shown again
    }

    // Going back to a page the person tapped away from still lands there, and a page that moves
    // on by script right after the person's tap on it (a button that leads on) is theirs too.
    void backLandsOnPagesThePersonLeft_data() {
        QTest::addColumn<QString>("tapped");
        QTest::newRow("tapped link") << QStringLiteral("law");
        QTest::newRow("tapped button that moves on") << QStringLiteral("go");
    }
    void backLandsOnPagesThePersonLeft() {
        QFETCH(QString, tapped);
        // The button moves on by a timer 400 ms after the press, the same delay as one of the rows
        // that are passed over. What makes the difference is the person's press just before, so
        // "返回" must land on this page.
        api.reply(QStringLiteral("/h5/links.html"),
                  html(QStringLiteral("<p><a id=\"law\" href=\"law.html?via=fang.com\">law</a></p>"
                                      "<p><button id=\"go\" onclick=\"setTimeout(function () {"
                                      "location.href = 'law.html?via=fang.com'; }, 400)\">go"
                                      "</button></p>")));
        const QUrl links = apiUrl(QStringLiteral("h5/links.html"));
        ui::webViewController* page = open(QStringLiteral("x"), links.toString());
        QVERIFY(loaded(page));
        tap(page, tapped);
        QTRY_COMPARE_WITH_TIMEOUT(page->webView()->url(),
                                  apiUrl(QStringLiteral("h5/law.html?via=fang.com")), 20000);
        QTRY_VERIFY(!page->webView()->isLoading());
        // Both addresses name the keep-in-place domain, so the new page is a history entry in the
        // same screen. That leaves an entry for the press on "返回" to go back to.
        QCOMPARE(nav->viewControllers().size(), 2);
        pressBack();
        QTRY_COMPARE(page->webView()->url(), links);
        QTRY_VERIFY(!page->webView()->isLoading());
        QCOMPARE(nav->viewControllers().size(), 2);
    }

    // The demo service's pages that move on by themselves 400 ms after their load, where a
    // person finds them: the home page's banner "春季放款节" and the link "新手课程" of 培训大厅
    // (a screen of its own). One "返回" leaves each for the screen before.
    void demoPagesThatMoveOnTakeOneBack_data() {
        QTest::addColumn<QString>("road");
        QTest::newRow("home banner") << QStringLiteral("home banner");
        QTest::newRow("培训大厅") << QStringLiteral("培训大厅");
    }
    void demoPagesThatMoveOnTakeOneBack() {
        QFETCH(QString, road);
        // The banner road does not go through open(), so the stack is cleared here, and bridgePage
        // with it. If the pointer were kept, cleanup() would try to go back to a page that is no
        // longer on the stack.
        nav->popToRootViewController(false);
        bridgePage = nullptr;
        qsizetype screens = 0;
        if (road == QLatin1String("home banner")) {
            // Takes the first entry of the demo service's own home data, so the case follows the
            // banner as the application gets it. The two comparisons after it stop the case if
            // another banner has come to stand first.
            QJsonObject banner = sandbox::DemoHome()
                                     .pageData(QString())
                                     .value(QLatin1String("focus"))
                                     .toArray()
                                     .at(0)
                                     .toObject();
            QCOMPARE(banner.value(QLatin1String("type")).toString(), QStringLiteral("url"));
            QCOMPARE(banner.value(QLatin1String("title")).toString(), QStringLiteral("春季放款节"));
            // The demo service names its own address; this one runs on another port.
            banner.insert(QStringLiteral("url"),
                          api.baseUrl()
                              .resolved(QUrl(banner.value(QLatin1String("url")).toString()))
                              .toString());
            auto* routes = new ui::BannerRoutes(nav->topViewController());
            routes->open(banner);
            QTRY_VERIFY(top<ui::webViewController>());
            screens = 2;
        } else {
            ui::webViewController* hall = open(QStringLiteral("培训大厅"));
            QVERIFY(loaded(hall));
            tap(hall, QStringLiteral("course"));
            QTRY_VERIFY(top<ui::nextWebViewController>());
            screens = 3;
        }
        auto* page = qobject_cast<ui::WebPageController*>(nav->topViewController());
        QVERIFY(page);
        // The page that moves on, and the one it leads to. The first is served exactly once when
        // "返回" passes over it; a second request would mean that it had been shown again.
        const QString from = road == QLatin1String("home banner")
                                 ? QStringLiteral("/h5/spring.html")
                                 : QStringLiteral("/h5/course.html");
        const QUrl to =
            apiUrl(road == QLatin1String("home banner") ? QStringLiteral("h5/act")
                                                        : QStringLiteral("h5/lesson.html"));
        QTRY_COMPARE_WITH_TIMEOUT(page->webView()->url(), to, 20000);
        QTRY_VERIFY(!page->webView()->isLoading());
        QCOMPARE(nav->viewControllers().size(), screens);
        pressBack();
        QTRY_COMPARE(nav->viewControllers().size(), screens - 1);
        QCOMPARE(api.requestCount(from), 1);
    }

    void paymentLinkStaysOnlyInTheFirstPage() {
        // The domain test reads the whole address, so a query naming it is enough here.
        api.reply(QStringLiteral("/h5/pay.html"),
                  html(QStringLiteral("<a id=\"pay\" href=\"law.html?via=chinapnr.com\">pay</a>")));
        ui::webViewController* page =
            open(QStringLiteral("x"), apiUrl(QStringLiteral("h5/pay.html")).toString());
        QVERIFY(loaded(page));
        // The address names a payment domain, so the first page follows the link itself. The stack
        // keeps its two screens and the web view has the new address.
        tap(page, QStringLiteral("pay"));
        QVERIFY(loaded(page));
        QCOMPARE(page->webView()->url(), apiUrl(QStringLiteral("h5/law.html?via=chinapnr.com")));
        QCOMPARE(nav->viewControllers().size(), 2);

        // In a pushed page the same link opens a further page.
        run(page, QStringLiteral("history.back()"));
        QVERIFY(loaded(page));
        api.reply(QStringLiteral("/h5/hop.html"),
                  html(QStringLiteral("<a id=\"pay\" href=\"law.html?via=chinapnr.com\">pay</a>")));
        // The link is added after the step back, because that step shows a document of its own and
        // an element added before would be gone.
        run(page, QStringLiteral("var a=document.createElement('a');a.id='hop';a.href='hop.html';"
                                 "a.textContent='hop';document.body.appendChild(a);"));
        tap(page, QStringLiteral("hop"));
        QTRY_VERIFY(top<ui::nextWebViewController>());
        auto* next = top<ui::nextWebViewController>();
        QVERIFY(loaded(next));
        tap(next, QStringLiteral("pay"));
        // The root, the first page, the page behind "hop" and the one behind "pay". The domain
        // that kept the link in place in the first page has no such effect in a pushed one.
        QTRY_COMPARE(nav->viewControllers().size(), 4);
    }

    void newWindowLinksFollowThePolicy() {
        api.reply(QStringLiteral("/h5/blank.html"),
                  html(QStringLiteral("<a id=\"out\" target=\"_blank\" href=\"law.html\">x</a>")));
        ui::webViewController* page =
            open(QStringLiteral("x"), apiUrl(QStringLiteral("h5/blank.html")).toString());
        QVERIFY(loaded(page));
        // A link with target "_blank" makes the engine ask for a new window and not for a
        // navigation of the page, so it takes another road to the policy. The result has to be the
        // one a plain link gives, a pushed screen.
        tap(page, QStringLiteral("out"));
        QTRY_VERIFY(top<ui::nextWebViewController>());
        QCOMPARE(top<ui::nextWebViewController>()->url(),
                 apiUrl(QStringLiteral("h5/law.html")).toString());
    }

    void otherSchemesNeverLoad() {
        api.reply(QStringLiteral("/h5/schemes.html"),
                  html(QStringLiteral("<a id=\"file\" href=\"file:///etc/hostname\">f</a>"
                                      "<a id=\"custom\" href=\"weixin://dl/chat\">w</a>")));
        ui::webViewController* page =
            open(QStringLiteral("x"), apiUrl(QStringLiteral("h5/schemes.html")).toString());
        QVERIFY(loaded(page));
        // Three roads out of http are tried: a local file, another application's scheme, and a
        // script that goes to a data address. After the round trip the page must still be where it
        // was, with no screen added.
        click(page, QStringLiteral("file"));
        click(page, QStringLiteral("custom"));
        run(page, QStringLiteral("location.href = 'data:text/html,<p>x</p>'"));
        run(page, QStringLiteral("1"));  // let the engine settle
        QCOMPARE(page->webView()->url(), apiUrl(QStringLiteral("h5/schemes.html")));
        QCOMPARE(nav->viewControllers().size(), 2);
    }

    // No road to a web page hands the user's or the device's fields to another origin, not
    // even on the redirected hop the engine would follow with them: the other origin records
    // everything it receives. The service's page that redirects there still gets them. The
    // home page hands a tapped banner to the same routes as the activity page.
    void noFieldsReachAnotherOrigin_data() {
        QTest::addColumn<QString>("road");
        for (const char* road :
             {"web page", "payment page", "pushed page", "home banner", "activity banner"}) {
            QTest::newRow(road) << QString::fromLatin1(road);
        }
    }
    void noFieldsReachAnotherOrigin() {
        QFETCH(QString, road);
        core::Session::shared().isLogin = true;
        const QUrl out = apiUrl(QStringLiteral("h5/out"));
        const QUrl landing = foreignUrl(QStringLiteral("landing.html"));
        // The service answers with a redirect to the other origin. The first hop must carry the
        // fields and the second must not, though the engine would go from one to the other by
        // itself.
        api.reply(QStringLiteral("/h5/out"), webtest::redirect(landing));
        foreign.reply(QStringLiteral("/landing.html"), html(QStringLiteral("<p>landed</p>")));
        const QJsonObject banner{{"type", "url"}, {"url", out.toString()}, {"title", "活动"}};

        if (road == QLatin1String("web page")) {
            open(QStringLiteral("x"), out.toString());
        } else if (road == QLatin1String("payment page")) {
            open(QStringLiteral("绑定银行卡"), out.toString(), QStringLiteral("huifu"));
        } else if (road == QLatin1String("pushed page")) {
            api.reply(QStringLiteral("/h5/links.html"),
                      html(QStringLiteral("<a id=\"out\" href=\"out\">out</a>")));
            ui::webViewController* page =
                open(QStringLiteral("x"), apiUrl(QStringLiteral("h5/links.html")).toString());
            QVERIFY(loaded(page));
            tap(page, QStringLiteral("out"));
            QTRY_VERIFY(top<ui::nextWebViewController>());
        } else if (road == QLatin1String("home banner")) {
            // The web page is there to give the routes a screen to open from. The banner then
            // leads to a further page above it.
            open(QStringLiteral("x"), apiUrl(QStringLiteral("h5/law.html")).toString());
            auto* routes = new ui::BannerRoutes(nav->topViewController());
            routes->open(banner);
        } else {
            // The activity page gets its banners from this reply, so it has to be in place before
            // the screen is made.
            api.replyEnvelope(QStringLiteral("/activity/focus"), 0,
                              QJsonObject{{"list", QJsonArray{banner}}});
            open(QStringLiteral("x"), apiUrl(QStringLiteral("h5/law.html")).toString());
            auto* screen = new activities::NewActivityViewController;
            nav->pushViewController(screen, false);
            QTRY_VERIFY(screen->banner());
            for (platform::AlertView* open : platform::AlertView::visibleAlerts()) {
                open->dismissWithClickedButtonIndex(-1, false);
            }
            // Proves that the click reached the carousel and counted as a tap. Without it, a click
            // that went nowhere would show up only as a long wait for a page.
            QSignalSpy tapped(screen->banner(), &platform::Carousel::tapped);
            QTest::mouseClick(screen->banner()->scrollView()->page(0), Qt::LeftButton, {},
                              QPoint(50, 50));
            QCOMPARE(tapped.size(), 1);
        }
        QTRY_VERIFY(nav->topViewController()->inherits("ui::WebPageController"));
        auto* page = qobject_cast<ui::WebPageController*>(nav->topViewController());
        QVERIFY(page);
        // The landing page has to be reached first. Until then the other origin may have received
        // nothing, and the check on its requests would be made too early.
        QTRY_COMPARE_WITH_TIMEOUT(page->webView()->url(), landing, 20000);

        // The fields did go to the service, so their absence at the other origin comes from the
        // redirected hop and not from a session that had none to send. The test for an empty list
        // below guards against the same kind of hollow pass.
        QCOMPARE(api.lastRequest(QStringLiteral("/h5/out")).header("appusertoken"),
                 QByteArray("tok"));
        QCOMPARE(api.lastRequest(QStringLiteral("/h5/out")).header("deviceid"),
                 QByteArray("DEV-1"));
        const QList<sandbox::RecordedRequest> received = foreign.requests();
        QVERIFY(!received.isEmpty());
        // Looks at all that the other origin received and not at the page alone, so a request the
        // engine adds by itself is held to the same rule.
        for (const sandbox::RecordedRequest& request : received) {
            for (const char* name :
                 {"deviceid", "appid", "appuserid", "appusertoken", "appversion"}) {
                QVERIFY2(!request.hasHeader(name),
                         qPrintable(request.path + QLatin1Char(' ') + QLatin1String(name)));
            }
        }
        api.removeHandler(QStringLiteral("/h5/out"));
    }

    // Every bridge key from the service's bridge page.

    void bridgeLogin() {
        ui::webViewController* page = openBridgePage();
        QVERIFY(page);
        click(page, QStringLiteral("login"));
        // Sign-in is presented over the window and not pushed, so it is looked for among the
        // presented controllers. The page below keeps its address: the bridge call is a navigation
        // that is taken up and not carried out.
        QTRY_COMPARE(window->presentedControllers().size(), 1);
        QCOMPARE(window->presentedControllers().first()->property("sceneIdentifier").toString(),
                 QStringLiteral("loginScene"));
        QCOMPARE(page->webView()->url(), apiUrl(QStringLiteral("h5/bridge.html")));
    }

    void bridgeRegedit_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("tip");
        // This text ends in "&" and "#", which have a meaning of their own in an address. They
        // have to arrive on the result screen unchanged.
        QTest::newRow("status 1") << QStringLiteral("regeditOk") << QStringLiteral("开户成功？&#");
        QTest::newRow("other status")
            << QStringLiteral("regedit") << QStringLiteral("恭喜您，绑定汇付账号成功。");
    }
    void bridgeRegedit() {
        QFETCH(QString, button);
        QFETCH(QString, tip);
        ui::webViewController* page = openBridgePage();
        QVERIFY(page);
        click(page, button);
        QTRY_COMPARE(topScene(), QStringLiteral("MoneyResultViewController"));
        auto* result = qobject_cast<wallet::MoneyResultViewController*>(nav->topViewController());
        QVERIFY(result);
        QCOMPARE(result->tipStr(), tip);
        QVERIFY(nav->topViewController()->hidesBottomBarWhenPushed());
    }

    void bridgeConsultant_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("message");  // the alert, empty when none
        QTest::addColumn<bool>("opensVerification");
        QTest::newRow("never applied") << QStringLiteral("1") << QString() << true;
        QTest::newRow("under review")
            << QStringLiteral("2") << QStringLiteral("顾问认证审核中，请耐心等待。") << false;
        QTest::newRow("refused") << QStringLiteral("3")
                                 << QStringLiteral("顾问认证失败，请重新提交审核。") << true;
        QTest::newRow("verified") << QStringLiteral("4") << QString() << false;
    }
    void bridgeConsultant() {
        QFETCH(QString, status);
        QFETCH(QString, message);
        QFETCH(bool, opensVerification);
        core::Session::shared().isLogin = true;
        // Set before the click, not before the page is opened: the shared page may have been
        // loaded by an earlier case, so the status has to be read from the session when the call
        // comes in.
        core::Session::shared().userInfo =
            QJsonObject{{QStringLiteral("consultantstatus"), status}};
        ui::webViewController* page = openBridgePage();
        QVERIFY(page);
        click(page, QStringLiteral("consultant"));
        if (!message.isEmpty()) {
            QTRY_VERIFY(alert());
            QCOMPARE(alert()->title(), QStringLiteral("提示"));
            QCOMPARE(alert()->message(), message);
            // A pending application has nothing to choose, so its alert has one button. A refused
            // one offers to wait at index 0 and to go on at index 1, and only the second opens the
            // verification screen.
            if (status == QLatin1String("2")) {
                QCOMPARE(alert()->numberOfButtons(), 1);
                tapAlertButton(QStringLiteral("确定"));
            } else {
                QCOMPARE(alert()->buttonTitleAtIndex(0), QStringLiteral("稍后审核"));
                QCOMPARE(alert()->buttonTitleAtIndex(1), QStringLiteral("去审核"));
                tapAlertButton(QStringLiteral("去审核"));
            }
        } else {
            // With no alert to wait for, the round trip through the page and the events after it
            // give the call time to be handled.
            run(page, QStringLiteral("1"));
            QCoreApplication::processEvents();
        }
        if (opensVerification) {
            QTRY_COMPARE(nav->topViewController()->objectName(),
                         QStringLiteral("ConsultantverifyViewController"));
            QCOMPARE(topScene(), QStringLiteral("consultantverify"));
            QCOMPARE(nav->topViewController()->title(), QStringLiteral("金融顾问认证"));
        } else {
            QCoreApplication::processEvents();
            QCOMPARE(nav->topViewController(), page);
        }
    }

    void bridgeShareGates_data() {
        QTest::addColumn<bool>("isLogin");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("message");  // alert shown; empty: none
        QTest::addColumn<bool>("login");       // sign-in presented
        QTest::addColumn<bool>("sheet");       // the share sheet opened
        // The status would allow sharing, but the sign-in comes first. This row shows that the
        // login is tested before the status.
        QTest::newRow("signed out") << false << QStringLiteral("4") << QString() << true << false;
        QTest::newRow("never applied")
            << true << QStringLiteral("1") << QStringLiteral("您还没有进行顾问审核，请提交。")
            << false << false;
        QTest::newRow("under review")
            << true << QStringLiteral("2") << QStringLiteral("顾问认证审核中，请耐心等待。")
            << false << false;
        QTest::newRow("refused") << true << QStringLiteral("3")
                                 << QStringLiteral("顾问认证失败，请重新提交审核。") << false
                                 << false;
        QTest::newRow("verified") << true << QStringLiteral("4") << QString() << false << true;
        QTest::newRow("status as a number")
            << true << QString() << QStringLiteral("顾问认证审核中，请耐心等待。") << false
            << false;
    }
    void bridgeShareGates() {
        QFETCH(bool, isLogin);
        QFETCH(QString, status);
        QFETCH(QString, message);
        QFETCH(bool, login);
        QFETCH(bool, sheet);
        core::Session::shared().isLogin = isLogin;
        // An empty status in the row stands for the number 2 in the user's data, where the other
        // rows have text. It must lead to the same message as the text "2".
        core::Session::shared().userInfo =
            status.isEmpty() ? QJsonObject{{QStringLiteral("consultantstatus"), 2}}
                             : QJsonObject{{QStringLiteral("consultantstatus"), status}};
        ui::webViewController* page = openBridgePage();
        QVERIFY(page);
        click(page, QStringLiteral("shareLogin"));
        if (login) {
            QTRY_COMPARE(window->presentedControllers().size(), 1);
        } else if (!message.isEmpty()) {
            QTRY_VERIFY(alert());
            QCOMPARE(alert()->message(), message);
        } else {
            QTRY_VERIFY(page->shareSheet()->isOpen());
            QCOMPARE(page->shareContent(), QStringLiteral("顾问专享"));
            // The call gave no address of its own to share, so the page's address is the one that
            // is shared.
            QCOMPARE(page->shareUrl(), apiUrl(QStringLiteral("h5/bridge.html")).toString());
        }
        // Compared in all rows, so a row with an alert or a sign-in also shows that the sheet
        // stayed closed. The mask goes with the sheet: one when it is open, none otherwise.
        QCOMPARE(page->shareSheet()->isOpen(), sheet);
        QCOMPARE(window->overlays(platform::OverlayKind::Mask).size(), sheet ? 1 : 0);
    }

    void bridgeDeclaration() {
        // The overlay covers the window while the request runs: seen when it arrives.
        auto overlaysWhileAsking = std::make_shared<qsizetype>(-1);
        // The server is a member of the test and lives longer than the window, so the handler must
        // be able to see that the window is gone.
        QPointer<platform::Window> shown = window;
        api.setHandler(QStringLiteral("/product2/detail"), [=](const sandbox::RecordedRequest&) {
            if (shown) {
                *overlaysWhileAsking = shown->overlays(platform::OverlayKind::Loading).size();
            }
            return sandbox::Response::envelope(
                0, QJsonObject{{QStringLiteral("productnum"), QStringLiteral("1001")},
                               {QStringLiteral("name"), QStringLiteral("房产抵押贷")}});
        });
        ui::webViewController* page = openBridgePage();
        QVERIFY(page);
        click(page, QStringLiteral("declaration"));
        QTRY_COMPARE(topScene(), QStringLiteral("ProductInfoViewController"));
        // One loading overlay while the service was being asked and none once the detail is on
        // screen.
        QCOMPARE(*overlaysWhileAsking, qsizetype(1));
        QCOMPARE(window->overlays(platform::OverlayKind::Loading).size(), 0);
        const sandbox::RecordedRequest request =
            api.lastRequest(QStringLiteral("/product2/detail"));
        QCOMPARE(request.queryValue(QStringLiteral("productnum")), QStringLiteral("1001"));
        QCOMPARE(nav->topViewController()->title(), QStringLiteral("产品详情"));
        // The product's detail, made with the record the service sent.
        auto* product =
            qobject_cast<products::ProductInfoViewController*>(nav->topViewController());
        QVERIFY(product);
        QCOMPARE(product->productInfo().value(QLatin1String("name")).toString(),
                 QStringLiteral("房产抵押贷"));
        // A single space, where the tapped links set "返回": the back button of the product screen
        // shows no word.
        QCOMPARE(page->navigationItem()->backBarButtonTitle().value_or(QString()),
                 QStringLiteral(" "));
    }

    void bridgeDeclarationFailure() {
        // A code other than 0 means a refusal, and the text the service sent with it is what the
        // alert shows. The overlay has to go on this road too, or the window would stay covered.
        api.replyEnvelope(QStringLiteral("/product2/detail"), 1, QJsonValue(),
                          QStringLiteral("产品已下架"));
        ui::webViewController* page = openBridgePage();
        QVERIFY(page);
        click(page, QStringLiteral("declaration"));
        QTRY_VERIFY(alert());
        QCOMPARE(alert()->title(), QStringLiteral("提示"));
        QCOMPARE(alert()->message(), QStringLiteral("产品已下架"));
        QCOMPARE(alert()->buttonTitleAtIndex(0), QStringLiteral("确定"));
        QCOMPARE(window->overlays(platform::OverlayKind::Loading).size(), 0);
        QCOMPARE(nav->topViewController(), page);
    }

    void bridgeFromAnotherOriginIsIgnored() {
        // The page makes its calls in the form the bridge expects, so nothing but its origin can
        // be the reason for their being ignored.
        foreign.reply(QStringLiteral("/evil.html"),
                      html(QStringLiteral("<script>function callNative(m) {"
                                          "location.href='https://callnative//'+"
                                          "encodeURIComponent(JSON.stringify(m));}</script>"
                                          "<a id=\"x\" href=\"#\">x</a>")));
        ui::webViewController* page =
            open(QStringLiteral("x"), foreignUrl(QStringLiteral("evil.html")).toString());
        QVERIFY(loaded(page));
        QVERIFY(!foreign.lastRequest(QStringLiteral("/evil.html")).hasHeader("appusertoken"));
        // One call would present a screen and the other would push one, so the two checks below
        // cover both ways in which a call could take effect.
        run(page, QStringLiteral("callNative({key:'login'})"));
        run(page, QStringLiteral("callNative({key:'regedit',status:'1',msg:'x'})"));
        run(page, QStringLiteral("1"));
        QCoreApplication::processEvents();
        QVERIFY(window->presentedControllers().isEmpty());
        QCOMPARE(nav->topViewController(), page);
        QCOMPARE(page->webView()->url(), foreignUrl(QStringLiteral("evil.html")));
    }

    // Both ways round the page's address that a review found: a link of the service's page
    // that stays in place (its address names a keep-in-place domain) through another origin's
    // redirect, and a tap in a frame of another origin that navigates the top page. Neither is
    // acted on.
    void bridgeRefusedUnlessThePageStartedIt_data() {
        QTest::addColumn<bool>("viaFrame");
        QTest::newRow("redirect") << false;
        QTest::newRow("foreign frame") << true;
    }
    void bridgeRefusedUnlessThePageStartedIt() {
        QFETCH(bool, viaFrame);
        const QByteArray call = QUrl::toPercentEncoding(QStringLiteral("{\"key\":\"login\"}"));
        const QString bridge = QStringLiteral("https://callnative//") + QString::fromLatin1(call);
        foreign.reply(QStringLiteral("/bounce"), webtest::redirect(QUrl(bridge)));
        // The address is put in by a single arg(). It holds escapes such as "%3A", and a further
        // arg() on the result would take their "%3" for a place marker. The frame tells its parent
        // by a message when it is ready to be tapped.
        foreign.reply(QStringLiteral("/top.html"),
                      html(QStringLiteral("<div id=\"pad\" style=\"height:200px\" "
                                          "onclick=\"top.location='%1'\">tap</div>"
                                          "<script>parent.postMessage('ready', '*')</script>")
                               .arg(bridge)));
        api.reply(QStringLiteral("/h5/ways.html"),
                  html(QStringLiteral("<script>addEventListener('message', "
                                      "() => { window.frameReady = true; })</script>"
                                      "<iframe id=\"frame\" style=\"width:300px;height:220px;"
                                      "border:0\" src=\"%1\"></iframe><br>"
                                      "<a id=\"hop\" href=\"%2\">hop</a>")
                           .arg(foreignUrl(QStringLiteral("top.html")).toString(),
                                foreignUrl(QStringLiteral("bounce?via=chinapnr.com")).toString())));
        ui::webViewController* page =
            open(QStringLiteral("x"), apiUrl(QStringLiteral("h5/ways.html")).toString());
        QVERIFY(loaded(page));
        // Waits for the frame's own message, which says that its document has run its script and
        // has the element to tap.
        QTRY_VERIFY(
            webtest::runScript(page->webView()->page(), QStringLiteral("!!window.frameReady"))
                .toBool());
        // Made after the first load has ended, so an entry in it can come only from the navigation
        // that follows.
        QSignalSpy ended(page->webView(), &ui::WebView::loadEnded);
        if (viaFrame) {
            // The frame is 300 by 220, so its centre at 150, 110 falls on the block of 200 px
            // inside it. A gesture is needed because the engine refuses a frame of another origin
            // that moves the top page without one.
            tap(page, QStringLiteral("frame"));  // a user's gesture, inside the frame
        } else {
            // The address names a payment domain, so the link stays in the page and the redirect
            // is followed there, up to the hop that would be a bridge call.
            click(page, QStringLiteral("hop"));
            QTRY_COMPARE(foreign.requestCount(QStringLiteral("/bounce")), 1);
        }
        QTRY_VERIFY(!ended.isEmpty());  // the navigation was stopped
        // A call the page itself makes afterwards is acted on; the refused one would have been
        // acted on first.
        run(page, QStringLiteral("location.href = 'https://callnative//' + encodeURIComponent("
                                 "'{\"key\":\"regedit\",\"status\":\"1\",\"msg\":\"ok\"}')"));
        // Calls are handled in order, so when the result of this later one shows, the refused one
        // has had its turn. That makes the check for no presented screen meaningful without a
        // fixed wait.
        QTRY_COMPARE(topScene(), QStringLiteral("MoneyResultViewController"));
        QVERIFY(window->presentedControllers().isEmpty());
        QCOMPARE(nav->viewControllers().size(), 3);  // nothing pushed but the result
        QCOMPARE(page->webView()->url(), apiUrl(QStringLiteral("h5/ways.html")));
    }

    // Plain http only from the service's own host, given, tapped or redirected to; "localhost"
    // is another host name for the second server here.
    void plainHttpOnlyFromTheServiceHost_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("given") << QStringLiteral("given");
        QTest::newRow("tapped") << QStringLiteral("tapped");
        QTest::newRow("redirected") << QStringLiteral("redirected");
    }
    void plainHttpOnlyFromTheServiceHost() {
        QFETCH(QString, how);
        QUrl elsewhere = foreignUrl(QStringLiteral("plain.html"));
        // The same server under another host name. It would answer if it were asked, so a count of
        // zero shows that no request was made.
        elsewhere.setHost(QStringLiteral("localhost"));
        foreign.reply(QStringLiteral("/plain.html"), html(QStringLiteral("<p>plain</p>")));
        api.reply(QStringLiteral("/h5/away"), webtest::redirect(elsewhere));
        api.reply(
            QStringLiteral("/h5/out.html"),
            html(QStringLiteral("<a id=\"out\" href=\"%1\">out</a>").arg(elsewhere.toString())));
        // Emptied first, so that the check below shows that the refused address was not handed to
        // the system's browser either.
        platform::UrlOpener::clearRequests();
        ui::webViewController* page = nullptr;
        if (how == QLatin1String("given")) {
            page = open(QStringLiteral("x"), elsewhere.toString());
        } else if (how == QLatin1String("tapped")) {
            page = open(QStringLiteral("x"), apiUrl(QStringLiteral("h5/out.html")).toString());
            QVERIFY(loaded(page));
            tap(page, QStringLiteral("out"));
        } else {
            page = open(QStringLiteral("x"), apiUrl(QStringLiteral("h5/away")).toString());
            // The redirect has to be served before the checks, or they would pass simply because
            // nothing had happened yet.
            QTRY_COMPARE(api.requestCount(QStringLiteral("/h5/away")), 1);
        }
        QTRY_VERIFY(page->webView());
        run(page, QStringLiteral("1"));  // let the engine settle
        QCoreApplication::processEvents();
        QCOMPARE(foreign.requestCount(QStringLiteral("/plain.html")), 0);
        QCOMPARE(nav->viewControllers().size(), 2);  // nothing pushed
        QVERIFY(platform::UrlOpener::requests().isEmpty());

        // The service's host on another port is still the service's host.
        open(QStringLiteral("x"), foreignUrl(QStringLiteral("plain.html")).toString());
        QTRY_COMPARE(foreign.requestCount(QStringLiteral("/plain.html")), 1);
    }

    // The share sheet and its results.

    void shareResults_data() {
        QTest::addColumn<bool>("moments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("staysOpen");
        // The columns after the code are the alert's title and message, and whether the sheet is
        // still open afterwards. That last one depends on the target and not on the outcome: a
        // chat leaves it open, moments close it.
        QTest::newRow("chat, success")
            << false << 200 << QStringLiteral("成功") << QStringLiteral("分享成功") << true;
        QTest::newRow("chat, failure")
            << false << 0 << QStringLiteral("抱歉") << QStringLiteral("分享失败") << true;
        QTest::newRow("moments, success")
            << true << 200 << QStringLiteral("成功") << QStringLiteral("分享成功") << false;
        QTest::newRow("moments, cancelled")
            << true << 503 << QStringLiteral("抱歉") << QStringLiteral("分享失败") << false;
    }
    void shareResults() {
        QFETCH(bool, moments);
        QFETCH(int, code);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(bool, staysOpen);
        kits::share::ShareKit::shared().setResponseCode(code);
        ui::webViewController* page = openBridgePage();
        QVERIFY(page);
        click(page, QStringLiteral("share"));
        QTRY_VERIFY(page->shareSheet()->isOpen());
        QWidget* panel = page->shareSheet()->panel();
        // The window is 375 by 667, so a panel 200 high starts at 467 and touches the lower edge.
        QCOMPARE(panel->geometry(), QRect(0, 667 - 200, 375, 200));
        QVERIFY(window->overlays().contains(page->shareSheet()->mask()));
        panel
            ->findChild<QAbstractButton*>(moments ? QStringLiteral("pyqButton")
                                                  : QStringLiteral("wxButton"))
            ->click();
        QTRY_VERIFY(alert());
        QCOMPARE(alert()->title(), title);
        QCOMPARE(alert()->message(), message);
        QCOMPARE(alert()->numberOfButtons(), 1);
        QCOMPARE(alert()->buttonTitleAtIndex(0), QStringLiteral("好"));
        QCOMPARE(page->shareSheet()->isOpen(), staysOpen);
        QCOMPARE(window->overlays(platform::OverlayKind::Sheet).size(), staysOpen ? 1 : 0);

        // One record is expected, made on the button's press whatever the outcome. It shows which
        // target was asked for and that the text and the picture came through whole.
        const QList<kits::share::ShareRecord> shares = kits::share::ShareKit::shared().shares();
        QCOMPARE(shares.size(), 1);
        QCOMPARE(shares.first().platform, moments ? kits::share::SharePlatform::WechatTimeline
                                                  : kits::share::SharePlatform::WechatSession);
        QCOMPARE(shares.first().url, apiUrl(QStringLiteral("h5/bridge.html")).toString());
        QCOMPARE(shares.first().text, QStringLiteral("贷款经纪 — 分享测试"));
        QCOMPARE(shares.first().image, QImage(QStringLiteral(":/images/qxgw_logo_about.png")));
        tapAlertButton(QStringLiteral("好"));
        // The share can be tried again.
        QVERIFY(!alert());
    }

    void sheetClosesByCancelOrMask_data() {
        QTest::addColumn<bool>("mask");
        QTest::newRow("取消") << false;
        QTest::newRow("dimmed area") << true;
    }
    void sheetClosesByCancelOrMask() {
        QFETCH(bool, mask);
        // The fade is what this case looks at, so animations run here, driven by the clock that is
        // moved by hand.
        platform::Animation::setInstant(false);
        ui::webViewController* page = openBridgePage();
        QVERIFY(page);
        click(page, QStringLiteral("share"));
        QTRY_VERIFY(page->shareSheet()->isOpen());
        platform::Clock::advance(300);
        // A second call while the sheet is open must add nothing. A further mask would dim the
        // page twice and stay behind after the sheet had closed.
        page->showMask(true);  // twice: still one mask and one panel, on top
        platform::Clock::advance(300);
        QCOMPARE(window->overlays(platform::OverlayKind::Mask).size(), 1);
        QCOMPARE(window->overlays(platform::OverlayKind::Sheet).size(), 1);
        QCOMPARE(window->overlays().last(), page->shareSheet()->panel());
        if (mask) {
            // The point 100, 100 lies on the mask well above the panel, which begins at 467, so
            // the press lands on the dimmed area.
            QTest::mouseClick(page->shareSheet()->mask(), Qt::LeftButton, {}, QPoint(100, 100));
        } else {
            page->shareSheet()
                ->panel()
                ->findChild<QAbstractButton*>(QStringLiteral("cancelButton"))
                ->click();
        }
        // Half-way through the fade the mask is still there. After 350 ms in all it is gone, once
        // the queued deletions have been run.
        platform::Clock::advance(150);
        QCOMPARE(window->overlays(platform::OverlayKind::Mask).size(), 1);  // still fading
        platform::Clock::advance(200);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(window->overlays(platform::OverlayKind::Mask).size(), 0);
        QCOMPARE(window->overlays(platform::OverlayKind::Sheet).size(), 0);
        platform::Animation::setInstant(true);
    }

    // Pop-ups are drawn over web pages: the web page screens' white page, and the invitation
    // page's clear one.
    void popupsDrawOverTheWebPage() {
        ui::webViewController* page = open(QStringLiteral("x"), bluePage().toString());
        QVERIFY(loaded(page));
        // The end of the load does not mean that the page is painted. Without this wait the
        // pop-ups could be pictured over an empty view, and the page's colour would be absent for
        // the wrong reason.
        QTRY_VERIFY_WITH_TIMEOUT(pageShown(page->webView()), 20000);
        popupsOverPage(page->webView(), page->shareSheet(), [page] { page->showMask(true); });
    }
    void popupsDrawOverTheInvitationPage() {
        auto* invitation = new account::InvitationViewController;
        nav->pushViewController(invitation, false);
        // Made before setStatus() starts the load, so the signal cannot come before there is
        // something to record it.
        QSignalSpy ended(invitation->webView(), &ui::PlainWebView::loadEnded);
        invitation->setStatus(QString(), apiUrl(QStringLiteral("h5/share")).toString(),
                              QStringLiteral("邀请"), bluePage().toString(), QString());
        QVERIFY(ended.wait(20000));
        QWidget* web = invitation->webView();
        QTRY_VERIFY_WITH_TIMEOUT(pageShown(web), 20000);
        // This screen opens its sheet from a button, so the round goes through that button and
        // covers its connection as well.
        popupsOverPage(web, invitation->shareSheet(), [invitation] {
            invitation->findChild<QAbstractButton*>(QStringLiteral("getMember"))->click();
        });
    }

    void pushedPageSharesItsIconToMoments() {
        kits::share::ShareKit::shared().setResponseCode(kits::share::ShareKit::kSuccess);
        api.reply(QStringLiteral("/h5/links.html"),
                  html(QStringLiteral("<a id=\"bridge\" href=\"bridge.html\">b</a>")));
        ui::webViewController* page =
            open(QStringLiteral("x"), apiUrl(QStringLiteral("h5/links.html")).toString());
        QVERIFY(loaded(page));
        tap(page, QStringLiteral("bridge"));
        QTRY_VERIFY(top<ui::nextWebViewController>());
        auto* next = top<ui::nextWebViewController>();
        QVERIFY(loaded(next));
        click(next, QStringLiteral("share"));
        QTRY_VERIFY(next->shareSheet()->isOpen());
        // The page's icon is fetched on its own and can arrive after the load has ended, so it is
        // waited for. Sharing sooner would find no picture to send.
        QTRY_VERIFY(!next->shareImg().isNull());
        QCOMPARE(next->shareImg().size(), QSize(16, 16));
        next->openWX();
        QTRY_VERIFY(alert());
        // Closed before the second share, so that the next wait for an alert finds the new one and
        // not this.
        tapAlertButton(QStringLiteral("好"));
        next->openPYQ();
        QTRY_VERIFY(alert());
        const QList<kits::share::ShareRecord> shares = kits::share::ShareKit::shared().shares();
        QCOMPARE(shares.size(), 2);
        // A share to a chat sends the application's logo, and one to moments the page's own icon,
        // which is known by its size of 16 by 16.
        QCOMPARE(shares.at(0).image, QImage(QStringLiteral(":/images/qxgw_logo_about.png")));
        QCOMPARE(shares.at(1).image.size(), QSize(16, 16));
    }
};

// The class is declared in a .cpp file and has Q_OBJECT, so the code moc generates for it has to
// be included after the class; otherwise its slots and meta-object would not link.
BROKER_TEST_MAIN(TestWebViewController)
#include "tst_webviewcontroller.moc"
