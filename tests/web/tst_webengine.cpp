// The web engine pieces against real pages: which requests carry the device and user headers,
// the bridge's origin check, new-window navigations, the load time-out.
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineProfile>

#include "WebTestSupport.h"
#include "platform/Clock.h"
#include "support/TestEnvironment.h"
#include "ui/web/WebBridge.h"
#include "ui/web/WebProfile.h"

using webtest::html;

// Loads pages of two sandbox servers through ui::WebView and compares what the servers received
// with what the navigation handler saw. Views from makeView() fill navigations and bridgeCalls,
// which the tests read and init() empties before each test and data row. Where a bridge call must
// be ignored, a test first waits for the attempt to appear in navigations and only then checks
// that bridgeCalls did not grow; without that wait the check could pass before anything had
// happened.
class TestWebEngine : public QObject {
    Q_OBJECT

    sandbox::Server api;
    sandbox::Server foreign;  // another port: another origin
    // Holds what the handler was asked about in arrival order, cancelled navigations included,
    // from all views of the current test. Tests clear it once a page has loaded, so that only the
    // effects of the next action are left.
    QList<ui::WebPage::Navigation> navigations;
    // Grows only when WebBridge::message() returned a message; a bridge address it turned down
    // shows up in navigations alone.
    QList<QJsonObject> bridgeCalls;

    QUrl apiUrl(const QString& path) const { return api.baseUrl().resolved(QUrl(path)); }
    QUrl foreignUrl(const QString& path) const { return foreign.baseUrl().resolved(QUrl(path)); }

    // A view whose navigations are recorded; bridge addresses are cancelled, messages the
    // bridge acts on are recorded too.
    std::unique_ptr<ui::WebView> makeView() {
        auto view = std::make_unique<ui::WebView>();
        view->resize(375, 603);
        // The handler captures this and writes to the members, so a view must not outlive the test
        // object; the tests keep each view in a local unique_ptr.
        view->webPage()->setNavigationHandler([this](const ui::WebPage::Navigation& nav) {
            // Recorded before the decision, so that cancelled navigations can be waited for as
            // well.
            navigations.append(nav);
            if (ui::WebBridge::isBridgeAddress(nav.url)) {
                if (auto message = ui::WebBridge::message(nav.forBridge())) {
                    bridgeCalls.append(*message);
                }
                // Cancelled whether or not a message was read: a bridge address is a call, not a
                // page to show.
                return false;
            }
            return true;
        });
        return view;
    }

    // False stands for a failed load as well as for no end within waitForLoad()'s 20 s. The spy
    // there is created after load() returns, so it counts on the end coming later from the event
    // loop.
    bool load(ui::WebView& view, const QUrl& url) {
        view.load(url);
        return webtest::waitForLoad(view);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(api.start());
        QVERIFY(foreign.start());
        // The tests below tell the servers apart by origin and would prove nothing if both had the
        // same one.
        QVERIFY(api.baseUrl() != foreign.baseUrl());
        sandbox::DemoPages::install(api);
        webtest::useService(api);
    }

    void init() {
        api.clearRequests();
        foreign.clearRequests();
        navigations.clear();
        bridgeCalls.clear();
    }

    void profileIsPrivateWithoutHttpCache() {
        auto view = makeView();
        QWebEngineProfile* profile = view->page()->profile();
        // Compares pointers: the view's page runs on the one shared profile, so the two settings
        // checked next hold for all views built on it.
        QCOMPARE(profile, ui::WebProfile::shared());
        QVERIFY(profile->isOffTheRecord());
        // The tests count requests at the servers, and a page or picture answered from a cache
        // would never arrive there.
        QCOMPARE(profile->httpCacheType(), QWebEngineProfile::NoCache);
    }

    void apiPageCarriesHeadersOtherOriginsNone() {
        foreign.reply(QStringLiteral("/logo.png"),
                      sandbox::Response::raw(sandbox::DemoPages::shareIcon(), "image/png"));
        api.reply(QStringLiteral("/h5/away.png"),
                  webtest::redirect(foreignUrl(QStringLiteral("logo.png"))));
        // Three pictures take three routes: straight to the other origin, straight to the service,
        // and to the service's away.png, which redirects to the other origin.
        api.reply(QStringLiteral("/h5/page.html"),
                  html(QStringLiteral("<img src=\"%1\"><img src=\"/h5/images/share_icon.png\">"
                                      "<img src=\"away.png\">")
                           .arg(foreignUrl(QStringLiteral("logo.png")).toString())));
        auto view = makeView();
        QVERIFY(load(*view, apiUrl(QStringLiteral("h5/page.html"))));
        // Two requests for the same picture: one from the direct img tag, one from following the
        // redirect of away.png.
        QTRY_COMPARE(foreign.requestCount(QStringLiteral("/logo.png")), 2);
        QTRY_COMPARE(api.requestCount(QStringLiteral("/h5/images/share_icon.png")), 1);

        const sandbox::RecordedRequest page = api.lastRequest(QStringLiteral("/h5/page.html"));
        QCOMPARE(page.header("deviceid"), QByteArray("DEV-1"));
        // The session holds appid as the JSON number 2; it goes out as the text "2".
        QCOMPARE(page.header("appid"), QByteArray("2"));
        QCOMPARE(page.header("appuserid"), QByteArray("u42"));
        QCOMPARE(page.header("appusertoken"), QByteArray("tok"));
        // The session has appversion "7" among the device fields and "8" among the user fields.
        QCOMPARE(page.header("appversion"), QByteArray("8"));  // the user's field wins
        QVERIFY(!page.hasHeader("citycode"));

        // Pictures carry none: neither the service's own nor one of the service's that
        // redirects to another origin, nor one asked for there directly.
        QList<sandbox::RecordedRequest> pictures = foreign.requests(QStringLiteral("/logo.png"));
        // No wait of its own is needed for away.png: the second request for logo.png, already
        // counted above, can only follow the service's redirect.
        pictures << api.lastRequest(QStringLiteral("/h5/images/share_icon.png"))
                 << api.lastRequest(QStringLiteral("/h5/away.png"));
        for (const sandbox::RecordedRequest& picture : std::as_const(pictures)) {
            for (const char* name :
                 {"deviceid", "appid", "appuserid", "appusertoken", "appversion"}) {
                QVERIFY2(!picture.hasHeader(name),
                         qPrintable(picture.path + QLatin1Char(' ') + QLatin1String(name)));
            }
        }
    }

    void foreignPageCarriesNoHeaders() {
        foreign.reply(QStringLiteral("/page.html"), html(QStringLiteral("<p>other</p>")));
        auto view = makeView();
        QVERIFY(load(*view, foreignUrl(QStringLiteral("page.html"))));
        const sandbox::RecordedRequest page = foreign.lastRequest(QStringLiteral("/page.html"));
        // Settles that a real request for the page was recorded, so that the missing fields below
        // say something about it.
        QCOMPARE(page.path, QStringLiteral("/page.html"));
        QVERIFY(!page.hasHeader("appusertoken"));
        QVERIFY(!page.hasHeader("deviceid"));
    }

    // The other origin records everything it receives: no request there carries a field, not
    // even the redirected one the engine would follow with the first request's fields; the
    // page lands there all the same. Through the service's own hops, they stay.
    void redirectToAnotherOriginDropsHeaders_data() {
        QTest::addColumn<QStringList>("hops");
        QTest::newRow("one hop") << QStringList{QStringLiteral("/h5/go")};
        QTest::newRow("service hops first")
            << QStringList{QStringLiteral("/h5/go"), QStringLiteral("/h5/go2")};
    }
    void redirectToAnotherOriginDropsHeaders() {
        QFETCH(QStringList, hops);
        foreign.reply(QStringLiteral("/landing.html"), html(QStringLiteral("<p>landed</p>")));
        // Chains the hops and ends the chain at the other origin. With two hops, /h5/go redirects
        // to /h5/go2 and /h5/go2 to landing.html; with one, /h5/go leads there directly. mid(1)
        // cuts the leading slash, since apiUrl() takes relative paths.
        for (qsizetype i = 0; i < hops.size(); ++i) {
            const QUrl next = i + 1 < hops.size() ? apiUrl(hops.at(i + 1).mid(1))
                                                  : foreignUrl(QStringLiteral("landing.html"));
            api.reply(hops.at(i), webtest::redirect(next));
        }
        auto view = makeView();
        QVERIFY(load(*view, apiUrl(hops.first().mid(1))));
        QCOMPARE(view->url(), foreignUrl(QStringLiteral("landing.html")));
        // With two hops this also shows that a redirect within the service keeps the fields:
        // /h5/go2 is reached only through /h5/go.
        for (const QString& hop : std::as_const(hops)) {
            QCOMPARE(api.lastRequest(hop).header("appusertoken"), QByteArray("tok"));
            QCOMPARE(api.lastRequest(hop).header("deviceid"), QByteArray("DEV-1"));
        }
        // Taken without a path, so a request the engine makes there by itself is checked along
        // with the landing page.
        const QList<sandbox::RecordedRequest> received = foreign.requests();
        // An empty list would let the loop below pass without checking anything.
        QVERIFY(!received.isEmpty());
        for (const sandbox::RecordedRequest& request : received) {
            for (const char* name :
                 {"deviceid", "appid", "appuserid", "appusertoken", "appversion"}) {
                QVERIFY2(!request.hasHeader(name),
                         qPrintable(request.path + QLatin1Char(' ') + QLatin1String(name)));
            }
        }
        // Both rows use /h5/go, so each takes its redirects away when it is done.
        for (const QString& hop : std::as_const(hops)) {
            api.removeHandler(hop);
        }
    }

    void bridgeActsOnlyForTheApiOriginsMainFrame() {
        // The message holds ?, #, &, =, % and a blank, which would split or spoil the address if
        // they were not escaped; comparing msg below shows that they arrive whole.
        const QString call =
            QStringLiteral("callNative({key:'regedit',status:'1',msg:'a?b#c&d=e 100%'})");
        auto view = makeView();
        QVERIFY(load(*view, apiUrl(QStringLiteral("h5/bridge.html"))));
        webtest::runScript(view->page(), call);
        QTRY_COMPARE(bridgeCalls.size(), 1);
        QCOMPARE(bridgeCalls.first().value(QLatin1String("msg")).toString(),
                 QStringLiteral("a?b#c&d=e 100%"));
        // The call was made by setting an address, yet the page stays, because the handler
        // cancelled it.
        QCOMPARE(view->url(), apiUrl(QStringLiteral("h5/bridge.html")));

        // The same call from a page of another origin is cancelled and not acted on.
        foreign.reply(QStringLiteral("/evil.html"),
                      html(QStringLiteral("<script>function callNative(m) {"
                                          "location.href='https://callnative//'+"
                                          "encodeURIComponent(JSON.stringify(m));}"
                                          "window.addEventListener('message',"
                                          "() => callNative({key:'login'}));</script>"
                                          "<p>other</p>")));
        // Each case in a view of its own: a cancelled call can still report its load's end late.
        auto evilView = makeView();
        QVERIFY(load(*evilView, foreignUrl(QStringLiteral("evil.html"))));
        // The service page's own call is still in the list and would satisfy the wait below at
        // once.
        navigations.clear();
        webtest::runScript(evilView->page(), QStringLiteral("callNative({key:'login'})"));
        QTRY_VERIFY(std::any_of(navigations.cbegin(), navigations.cend(), [](const auto& nav) {
            return ui::WebBridge::isBridgeAddress(nav.url);
        }));
        // Still the single call made by the service's page.
        QCOMPARE(bridgeCalls.size(), 1);
        QCOMPARE(evilView->url(), foreignUrl(QStringLiteral("evil.html")));

        // And from a frame of another origin inside a page of the service.
        api.reply(QStringLiteral("/h5/framed.html"),
                  html(QStringLiteral("<iframe id=\"frame\" src=\"%1\"></iframe>")
                           .arg(foreignUrl(QStringLiteral("evil.html")).toString())));
        auto framedView = makeView();
        QVERIFY(load(*framedView, apiUrl(QStringLiteral("h5/framed.html"))));
        navigations.clear();
        // A page may not call functions of a frame from another origin, so it posts a message, and
        // the frame's listener makes the call itself.
        webtest::runScript(framedView->page(),
                           QStringLiteral("document.getElementById('frame').contentWindow."
                                          "postMessage('x', '*')"));
        // Asks for a navigation outside the main frame, to be sure that the frame's own attempt
        // was seen and not one of the top page.
        QTRY_VERIFY(std::any_of(navigations.cbegin(), navigations.cend(), [](const auto& nav) {
            return ui::WebBridge::isBridgeAddress(nav.url) && !nav.isMainFrame;
        }));
        QCOMPARE(bridgeCalls.size(), 1);
    }

    // The two ways round the page's address: a link through another origin's redirect, and a
    // frame of another origin navigating the top page on a tap. Only the initiator tells.
    void bridgeJudgesWhoStartedTheCall() {
        const QByteArray call = QUrl::toPercentEncoding(QStringLiteral("{\"key\":\"login\"}"));
        // The same address serves all three cases below, so they differ only in who started the
        // call and how it was reached.
        const QUrl bridge(QStringLiteral("https://callnative//") + QString::fromLatin1(call));
        foreign.reply(QStringLiteral("/bounce"), webtest::redirect(bridge));
        foreign.reply(QStringLiteral("/top.html"),
                      html(QStringLiteral("<div id=\"pad\" style=\"width:100%;height:200px\" "
                                          "onclick=\"top.location='%1'\">tap</div>")
                               .arg(bridge.toString())));
        // The link leads to the other origin's /bounce, which redirects to the bridge; the frame
        // shows top.html, whose pad sends the top page there when it is clicked.
        api.reply(QStringLiteral("/h5/ways.html"),
                  html(QStringLiteral("<a id=\"hop\" href=\"%1\">hop</a><br>"
                                      "<iframe style=\"width:300px;height:220px;border:0\" "
                                      "src=\"%2\"></iframe>")
                           .arg(foreignUrl(QStringLiteral("bounce")).toString(),
                                foreignUrl(QStringLiteral("top.html")).toString())));
        auto view = makeView();
        // The other tests leave their views hidden; this one needs a visible widget for the mouse
        // click.
        view->show();
        QVERIFY(load(*view, apiUrl(QStringLiteral("h5/ways.html"))));
        // The frame's page must have been asked for before it can be tapped.
        QTRY_COMPARE(foreign.requestCount(QStringLiteral("/top.html")), 1);
        const QUrl page = apiUrl(QStringLiteral("h5/ways.html"));
        // Looks for a recorded bridge call that also meets the given condition, so each case can
        // name the trait that sets it apart.
        const auto reachedBridge = [this](auto accept) {
            return std::any_of(navigations.cbegin(), navigations.cend(), [&](const auto& nav) {
                return ui::WebBridge::isCallAddress(nav.url) && accept(nav);
            });
        };

        navigations.clear();
        webtest::runScript(view->page(), QStringLiteral("document.getElementById('hop').click()"));
        // The click happens in the service's page, so page and frame look right; the navigation
        // type is what shows the detour through the other server.
        QTRY_VERIFY(reachedBridge([](const ui::WebPage::Navigation& nav) {
            return nav.type == QWebEnginePage::NavigationTypeRedirect;
        }));
        QTRY_COMPARE(view->url(), page);

        // A real tap: the engine lets a frame navigate the top page only on a user's gesture.
        navigations.clear();
        // The engine takes mouse input in an inner widget, which the view names as its focus
        // proxy; a click sent to the view itself would not reach the page.
        QWidget* target = view->focusProxy();
        QVERIFY(target);
        // The point lies below the line with the link and inside the frame of 300 by 220, whose
        // pad is 200 high.
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(60, 120));
        // The navigation counts as main frame because its target is the top page; the initiator
        // alone names the frame's origin.
        QTRY_VERIFY(reachedBridge([this](const ui::WebPage::Navigation& nav) {
            return nav.isMainFrame && nav.initiator == core::AppConfig::originOf(foreign.baseUrl());
        }));
        // Covers both cases so far, as bridgeCalls has not been cleared in between.
        QCOMPARE(bridgeCalls.size(), 0);
        QCOMPARE(view->url(), page);

        // The page's own call still reaches the bridge, with the page as its initiator.
        navigations.clear();
        webtest::runScript(view->page(),
                           QStringLiteral("location.href='%1'").arg(bridge.toString()));
        QTRY_COMPARE(bridgeCalls.size(), 1);
        QVERIFY(reachedBridge([this](const ui::WebPage::Navigation& nav) {
            return nav.initiator == core::AppConfig::originOf(api.baseUrl());
        }));
        QCOMPARE(view->url(), page);
        QCOMPARE(webtest::runScript(view->page(), QStringLiteral("document.getElementById('hop')"
                                                                 ".textContent"))
                     .toString(),
                 QStringLiteral("hop"));  // still the same document, no error page
    }

    void newWindowNavigationsReachTheHandler_data() {
        QTest::addColumn<QString>("script");
        QTest::newRow("target=_blank") << QStringLiteral("document.getElementById('out').click()");
        QTest::newRow("window.open") << QStringLiteral("window.open('help.html')");
    }
    void newWindowNavigationsReachTheHandler() {
        QFETCH(QString, script);
        api.reply(QStringLiteral("/h5/blank.html"),
                  html(QStringLiteral("<a id=\"out\" target=\"_blank\" href=\"help.html\">x</a>")));
        auto view = makeView();
        QVERIFY(load(*view, apiUrl(QStringLiteral("h5/blank.html"))));
        // Drops the load of blank.html, so that first() below is the navigation the script caused.
        navigations.clear();
        webtest::runScript(view->page(), script);
        QTRY_VERIFY(!navigations.isEmpty());
        const ui::WebPage::Navigation nav = navigations.first();
        QVERIFY(nav.newWindow);
        QVERIFY(nav.isMainFrame);
        // Both scripts give "help.html" as a relative address; it resolves against the opener,
        // /h5/blank.html.
        QCOMPARE(nav.url, apiUrl(QStringLiteral("h5/help.html")));
        QCOMPARE(nav.pageUrl, apiUrl(QStringLiteral("h5/blank.html")));
        // Let through, it loads in the opener's page.
        QVERIFY(webtest::waitForLoad(*view));
        QCOMPARE(view->url(), apiUrl(QStringLiteral("h5/help.html")));
    }

    void loadStopsAfterTenSeconds() {
        api.replyNever(QStringLiteral("/h5/slow.html"));
        auto view = makeView();
        QSignalSpy ended(view.get(), &ui::WebView::loadEnded);
        view->load(apiUrl(QStringLiteral("h5/slow.html")));
        QTRY_VERIFY(view->isLoading());
        // Waits in real time for the request to arrive; from here on only the platform clock
        // moves.
        QTRY_COMPARE(api.requestCount(QStringLiteral("/h5/slow.html")), 1);
        // Tests the limit exactly: one millisecond short of it nothing has ended, and the next
        // millisecond ends the load once, as failed.
        platform::Clock::advance(ui::WebView::kLoadTimeoutMs - 1);
        QVERIFY(ended.isEmpty());
        platform::Clock::advance(1);
        QCOMPARE(ended.size(), 1);
        QCOMPARE(ended.first().first().toBool(), false);
        QVERIFY(!view->isLoading());
    }

    void serviceLoadsFinishBeforeTheTimeOut() {
        auto view = makeView();
        QVERIFY(load(*view, apiUrl(QStringLiteral("h5/law.html"))));
        // Created after the load has ended, so it sees only later signals. If the time-out were
        // still running, going twice the limit ahead would emit a second end.
        QSignalSpy ended(view.get(), &ui::WebView::loadEnded);
        platform::Clock::advance(ui::WebView::kLoadTimeoutMs * 2);
        QVERIFY(ended.isEmpty());
    }
};

BROKER_TEST_MAIN(TestWebEngine)
#include "tst_webengine.moc"
