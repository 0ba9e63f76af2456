// The plain web view against real pages: no header fields, only https or http of the
// service's host, no bridge, no new windows, and the load time-out.
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

#include "WebTestSupport.h"
#include "platform/Clock.h"
#include "support/TestEnvironment.h"
#include "ui/web/PlainWebEngineView.h"

using webtest::html;

// Drives a real PlainWebEngineView and judges it from two sides: the view's own answers
// (loadUrl()'s result, requestedUrl(), loadEnded) and the requests the two sandbox servers
// recorded. Both servers start once and serve the whole run, so their request logs are emptied
// before each test and each data row, and a count always speaks of the current one.
class TestPlainWebView : public QObject {
    Q_OBJECT

    sandbox::Server api;
    // The view accepts http by host name, so a second port alone would still pass as the service;
    // the different name is what makes this server foreign.
    sandbox::Server foreign;  // reached as "localhost": another host

    // Paths go in without a leading slash and resolve against the base URL, while the server's log
    // is asked with one: "h5/law.html" here is "/h5/law.html" there.
    QUrl apiUrl(const QString& path) const { return api.baseUrl().resolved(QUrl(path)); }
    QUrl foreignUrl(const QString& path) const {
        return QUrl(QStringLiteral("http://localhost:%1/%2").arg(foreign.port()).arg(path));
    }

    // The spy sees only what is emitted after it exists, so call this straight after loadUrl().
    // False means that no end came within 20 s, and ok is then left untouched.
    static bool waitForEnd(ui::PlainWebView& view, bool* ok) {
        QSignalSpy ended(&view, &ui::PlainWebView::loadEnded);
        if (!ended.wait(20000)) {
            return false;
        }
        *ok = ended.first().first().toBool();
        return true;
    }

    static std::unique_ptr<ui::PlainWebEngineView> makeView() {
        auto view = std::make_unique<ui::PlainWebEngineView>();
        view->resize(375, 603);
        return view;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(api.start());
        QVERIFY(foreign.start());
        sandbox::DemoPages::install(api);
        // Has to follow start(), as it copies the running server's base URL into the configuration
        // and the session.
        webtest::useService(api);
        foreign.reply("/x", html("elsewhere"));
    }

    void init() {
        api.clearRequests();
        foreign.clearRequests();
    }

    // The service's page loads with none of the device or user fields.
    void loadsWithoutHeaders() {
        auto view = makeView();
        QVERIFY(view->loadUrl(apiUrl("h5/sPartnerIndex.html")));
        bool ok = false;
        QVERIFY(waitForEnd(*view, &ok));
        QVERIFY(ok);
        const auto sent = api.lastRequest("/h5/sPartnerIndex.html");
        QCOMPARE(sent.method, QByteArray("GET"));
        // useService() put all four in the session, so their absence shows that the view leaves
        // them out, not that there was nothing to send.
        for (const char* header : {"appuserid", "appusertoken", "deviceid", "appversion"}) {
            QVERIFY2(!sent.hasHeader(header), header);
        }
        QCOMPARE(view->requestedUrl(), apiUrl("h5/sPartnerIndex.html"));
    }

    void refusedAddresses_data() {
        QTest::addColumn<QString>("address");
        QTest::newRow("http of another host") << "http://localhost:1/x";
        QTest::newRow("file") << "file:///etc/passwd";
        QTest::newRow("data") << "data:text/html,<p>x</p>";
        QTest::newRow("javascript") << "javascript:alert(1)";
        QTest::newRow("custom scheme") << "weixin://dl/business";
        // The escaped part reads {"key":"login"}: a complete bridge call, refused although its
        // scheme is https.
        QTest::newRow("bridge") << "https://callnative//%7B%22key%22%3A%22login%22%7D";
        QTest::newRow("empty") << "";
    }

    void refusedAddresses() {
        QFETCH(QString, address);
        auto view = makeView();
        QSignalSpy ended(view.get(), &ui::PlainWebView::loadEnded);
        // The return value alone tells of a refusal: no address is kept and no loadEnded has been
        // emitted.
        QVERIFY(!view->loadUrl(QUrl(address)));
        QVERIFY(view->requestedUrl().isEmpty());
        QVERIFY(ended.isEmpty());
    }

    // Links of the page to another host's http, to the bridge and to a new window go nowhere;
    // a link of the service still loads, in place.
    void linksFollowTheSameRule() {
        api.reply("/h5/links.html",
                  html(QStringLiteral("<a id=\"other\" href=\"%1\">o</a>"
                                      "<a id=\"bridge\" href=\"https://callnative//%7B%7D\">b</a>"
                                      "<a id=\"blank\" target=\"_blank\" href=\"%2\">n</a>"
                                      "<a id=\"own\" href=\"law.html\">l</a>")
                           .arg(foreignUrl("x").toString(), apiUrl("h5/help.html").toString())));
        auto view = makeView();
        QVERIFY(view->loadUrl(apiUrl("h5/links.html")));
        bool ok = false;
        QVERIFY(waitForEnd(*view, &ok));
        QVERIFY(ok);
        QWebEnginePage* page = view->engineView()->page();
        for (const char* id : {"other", "bridge", "blank"}) {
            webtest::runScript(
                page,
                QStringLiteral("document.getElementById('%1').click()").arg(QLatin1String(id)));
        }
        // Clicked last on purpose: once law.html has been requested, the three earlier clicks have
        // had their chance, so the zero counts below mean something.
        webtest::runScript(page, QStringLiteral("document.getElementById('own').click()"));
        QTRY_COMPARE_WITH_TIMEOUT(api.requestCount("/h5/law.html"), 1, 20000);
        QCOMPARE(foreign.requestCount("/x"), 0);
        QCOMPARE(api.requestCount("/h5/help.html"), 0);
        QTRY_COMPARE(page->url(), apiUrl("h5/law.html"));
    }

    // A page that never answers ends as failed after 10 s of the platform clock.
    void timeout() {
        api.replyNever("/h5/never.html");
        auto view = makeView();
        QSignalSpy ended(view.get(), &ui::PlainWebView::loadEnded);
        QVERIFY(view->loadUrl(apiUrl("h5/never.html")));
        // The request must have reached the server before the clock moves, so that a load in
        // progress is what times out.
        QTRY_COMPARE_WITH_TIMEOUT(api.requestCount("/h5/never.html"), 1, 20000);
        platform::Clock::advance(ui::PlainWebView::kLoadTimeoutMs - 1);
        QCOMPARE(ended.size(), 0);
        platform::Clock::advance(1);
        QCOMPARE(ended.size(), 1);
        QCOMPARE(ended.first().first().toBool(), false);
    }
};

BROKER_TEST_MAIN(TestPlainWebView)
#include "tst_plainwebview.moc"
