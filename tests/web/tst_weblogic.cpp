// The web pages' decisions without the engine: the address a screen loads, the link policy, the
// bridge's reading of its addresses and where "返回" goes in a page's history.
#include <QTest>

#include "core/AppConfig.h"
#include "support/TestEnvironment.h"
#include "ui/web/WebBridge.h"
#include "ui/web/WebHistoryMarks.h"
#include "ui/web/WebLinkPolicy.h"
#include "ui/web/WebPageAddress.h"

namespace {
// Also the API origin and the host whose plain http links are let through. The closing slash
// matters to the address tables, which append to this text.
const QUrl kBase(QStringLiteral("https://api.example.com/"));

// Stands in for the screens behind the bridge. Each action adds one line, its name and, where it
// has one, the value it used, so a table row can state the whole expected effect as one text.
struct RecordingHost : ui::WebBridgeHost {
    QStringList calls;
    void openshare(const QJsonObject& m) override {
        // A missing field reads as empty text, which would leave just "share:" in the list.
        calls << QStringLiteral("share:") + m.value(QLatin1String("shareurl")).toString();
    }
    void openResult(const QString& text) override { calls << QStringLiteral("result:") + text; }
    void openLogin() override { calls << QStringLiteral("login"); }
    void consultant() override { calls << QStringLiteral("consultant"); }
    void opendeclaration(const QJsonObject& m) override {
        calls << QStringLiteral("declaration:") + m.value(QLatin1String("id")).toString();
    }
};

// JSON written with single quotes, to keep the tables readable.
QString j(const char* text) {
    // Replaces every single quote, so neither a key nor a value in the tables can contain an
    // apostrophe.
    return QString::fromUtf8(text).replace(QLatin1Char('\''), QLatin1Char('"'));
}

// Escapes the whole JSON text, so that &, ? and # inside a value cannot be taken for parts of the
// address: {"key":"login"} becomes %7B%22key%22%3A%22login%22%7D. StrictMode keeps QUrl from
// repairing the text.
QUrl bridgeUrl(const QString& json) {
    return QUrl(QString::fromLatin1(ui::WebBridge::kPrefix) +
                    QString::fromLatin1(QUrl::toPercentEncoding(json)),
                QUrl::StrictMode);
}
}  // namespace

// Feeds tables of input to the decision functions and compares their results; no view or server
// takes part. What the functions depend on comes from the test: the API base set once at the
// start, the link mode passed in and read back, and the history positions and time handed to
// WebHistoryMarks.
class TestWebLogic : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        qputenv("BROKER_API_BASE", kBase.toString().toUtf8());
        core::AppConfig::reload();
    }

    void addressForTitle_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("address");
        const QString b = kBase.toString();
        QTest::newRow("法律条款") << QStringLiteral("法律条款")
                                  << b + QStringLiteral("h5/law.html");
        QTest::newRow("联系我们") << QStringLiteral("联系我们")
                                  << b + QStringLiteral("h5/contact.html");
        QTest::newRow("顾问等级") << QStringLiteral("顾问等级")
                                  << b + QStringLiteral("h5/explain.html");
        QTest::newRow("安全保障") << QStringLiteral("安全保障")
                                  << b + QStringLiteral("h5/safety.html");
        QTest::newRow("使用帮助") << QStringLiteral("使用帮助")
                                  << b + QStringLiteral("h5/help.html");
        QTest::newRow("邀请好友") << QStringLiteral("邀请好友")
                                  << b + QStringLiteral("h5/activity");
        // This title and the next expect two slashes after the host, as the base ends in one and
        // the path begins with one. The comparison is literal, so joining the parts differently
        // would fail here.
        QTest::newRow("培训大厅") << QStringLiteral("培训大厅") << b + QStringLiteral("/h5/train");
        QTest::newRow("活动大厅") << QStringLiteral("活动大厅") << b + QStringLiteral("/h5/act");
        QTest::newRow("贷款工具箱")
            << QStringLiteral("贷款工具箱") << b + QStringLiteral("h5/tools.html");
        // The number after v= is the version argument that the test passes in, "512".
        QTest::newRow("关于Daxulo")
            << QStringLiteral("关于Daxulo") << b + QStringLiteral("h5/about.html?v=512");
        // Without a title, the about page is the fallback.
        QTest::newRow("no title") << QString() << b + QStringLiteral("h5/about.html?v=512");
        // The title ends in a blank. Titles are matched whole and untrimmed, so this one falls
        // back to the about page as well.
        QTest::newRow("near miss")
            << QStringLiteral("法律条款 ") << b + QStringLiteral("h5/about.html?v=512");
    }
    void addressForTitle() {
        QFETCH(QString, title);
        QFETCH(QString, address);
        // With neither an address nor a payment flag given, the title alone decides.
        const QUrl url = ui::WebPageAddress::address(title, {}, {}, kBase, QStringLiteral("512"));
        QCOMPARE(url.toString(QUrl::FullyEncoded), address);
    }

    void addressFromUrl_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("isZhifu");
        QTest::addColumn<QString>("address");  // empty: loads nothing
        QTest::newRow("url wins over the title")
            << QStringLiteral("https://x.example/a?b=1%20c") << QString()
            << QStringLiteral("https://x.example/a?b=1%20c");
        // Outside the payment case an address has to be fully escaped already; a blank or a
        // Chinese character makes the result empty instead of being escaped on the way.
        QTest::newRow("url with a blank loads nothing")
            << QStringLiteral("https://x.example/a b") << QString() << QString();
        QTest::newRow("url with Chinese loads nothing")
            << QStringLiteral("https://x.example/页") << QString() << QString();
        // Escaping touches only what may not stand in an address: 张 becomes %E5%BC%A0, the blank
        // %20 and the lone % at the end %25, while ?, = and & keep their meaning.
        QTest::newRow("payment page escaped")
            << QStringLiteral("https://pay.example/p?name=张 三&r=50%") << QStringLiteral("huifu")
            << QStringLiteral("https://pay.example/p?name=%E5%BC%A0%20%E4%B8%89&r=50%25");
        // The flag counts as soon as it is set. QString() in the rows above is null, while this
        // text is empty but not null, so the two must not be treated alike: the same kind of
        // address loads nothing there and is escaped here.
        QTest::newRow("payment flag set to empty text still escapes")
            << QStringLiteral("https://pay.example/a b") << QStringLiteral("")
            << QStringLiteral("https://pay.example/a%20b");
    }
    void addressFromUrl() {
        QFETCH(QString, url);
        QFETCH(QString, isZhifu);
        QFETCH(QString, address);
        // The title has a page of its own, h5/law.html. A result without it shows that the address
        // takes precedence, and that an unusable address does not fall back to the title.
        const QUrl result = ui::WebPageAddress::address(QStringLiteral("法律条款"), url, isZhifu,
                                                        kBase, QStringLiteral("1"));
        QCOMPARE(result.toString(QUrl::FullyEncoded), address);
        QCOMPARE(result.isEmpty(), address.isEmpty());
    }

    // The mode starts as "home" and the first load let through turns it to "nohome". From then on
    // a tap is pushed as a screen of its own, unless it leads to the view's own address or to a
    // domain that stays in place. A refusal leaves the mode as it was.
    void linkPolicy_data() {
        QTest::addColumn<QString>("request");
        QTest::addColumn<bool>("tapped");
        QTest::addColumn<QString>("modeBefore");
        QTest::addColumn<QString>("ownUrl");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("pushUrl");
        QTest::addColumn<QString>("modeAfter");
        const QString home = QStringLiteral("home");
        const QString nohome = QStringLiteral("nohome");
        const QString page = QStringLiteral("https://api.example.com/h5/law.html");
        QTest::newRow("first load flips the mode")
            << page << false << home << QString() << int(ui::LinkDecision::Load) << QString()
            << nohome;
        QTest::newRow("script navigation loads here")
            << page << false << nohome << QString() << int(ui::LinkDecision::Load) << QString()
            << nohome;
        QTest::newRow("tap while home loads here")
            << page << true << home << QString() << int(ui::LinkDecision::Load) << QString()
            << nohome;
        // The pushed address is in readable form: %E4%BD%A0 in the request comes out as 你.
        QTest::newRow("tap while nohome pushes, unescaped")
            << QStringLiteral("https://api.example.com/h5/help.html?q=%E4%BD%A0") << true << nohome
            << QString() << int(ui::LinkDecision::Push)
            << QStringLiteral("https://api.example.com/h5/help.html?q=你") << nohome;
        // The request equals ownUrl, which turns what would be a push into a load in place.
        QTest::newRow("tap on the own address loads here")
            << page << true << nohome << page << int(ui::LinkDecision::Load) << QString() << nohome;
        // This host and the one in the next row are subdomains of the two domains given to
        // decide(), so a listed domain covers the hosts below it.
        QTest::newRow("tap on the payment provider stays")
            << QStringLiteral("https://www.chinapnr.com/pay") << true << nohome << QString()
            << int(ui::LinkDecision::Load) << QString() << nohome;
        QTest::newRow("tap on the listing site stays")
            << QStringLiteral("https://bj.fang.com/x") << true << nohome << QString()
            << int(ui::LinkDecision::Load) << QString() << nohome;
        // Plain http only from the service's own host, however it is reached.
        QTest::newRow("http of the service's host loads")
            << QStringLiteral("http://api.example.com/h5/law.html") << false << home << QString()
            << int(ui::LinkDecision::Load) << QString() << nohome;
        // Host names compare without regard to case, and the port plays no part in the http rule.
        // Passing that rule only admits the link; being tapped in "nohome", it is still pushed.
        QTest::newRow("http of the service's host, another port, is pushed")
            << QStringLiteral("http://API.example.com:8080/h5/a") << true << nohome << QString()
            << int(ui::LinkDecision::Push) << QStringLiteral("http://api.example.com:8080/h5/a")
            << nohome;
        QTest::newRow("http of another host refused as first load")
            << QStringLiteral("http://x.example/a") << false << home << QString()
            << int(ui::LinkDecision::Refuse) << QString() << home;
        QTest::newRow("http of another host refused as a tap")
            << QStringLiteral("http://x.example/a") << true << nohome << QString()
            << int(ui::LinkDecision::Refuse) << QString() << nohome;
        // The domain is on the list that stays in place, but the list does not lift the http rule,
        // which has to be judged first.
        QTest::newRow("http of a keep-in-place domain refused")
            << QStringLiteral("http://bj.fang.com/x") << true << nohome << QString()
            << int(ui::LinkDecision::Refuse) << QString() << nohome;
        // As text this host ends in "api.example.com". Only an equal host counts, so a comparison
        // of endings would wrongly let it through.
        QTest::newRow("http of a host ending in the service's refused")
            << QStringLiteral("http://evil-api.example.com/") << false << home << QString()
            << int(ui::LinkDecision::Refuse) << QString() << home;
        QTest::newRow("tel link refused")
            << QStringLiteral("tel:10086") << true << nohome << QString()
            << int(ui::LinkDecision::Refuse) << QString() << nohome;
        QTest::newRow("file refused even as first load")
            << QStringLiteral("file:///etc/passwd") << false << home << QString()
            << int(ui::LinkDecision::Refuse) << QString() << home;
        // In "home" a tapped web page would load here. The scheme rules that out, and the mode
        // stays "home", so the first real load is still to come.
        QTest::newRow("custom scheme refused")
            << QStringLiteral("weixin://dl/chat") << true << home << QString()
            << int(ui::LinkDecision::Refuse) << QString() << home;
        QTest::newRow("javascript refused")
            << QStringLiteral("javascript:alert(1)") << false << home << QString()
            << int(ui::LinkDecision::Refuse) << QString() << home;
    }
    void linkPolicy() {
        QFETCH(QString, request);
        QFETCH(bool, tapped);
        QFETCH(QString, modeBefore);
        QFETCH(QString, ownUrl);
        QFETCH(int, action);
        QFETCH(QString, pushUrl);
        QFETCH(QString, modeAfter);
        QString mode = modeBefore;
        // decide() takes the mode by reference and may change it, so it works on a copy and the
        // result is compared with modeAfter.
        const ui::LinkDecision decision = ui::WebLinkPolicy::decide(
            QUrl(request), tapped, ownUrl,
            {QStringLiteral("chinapnr.com"), QStringLiteral("fang.com")}, mode);
        QCOMPARE(int(decision.action), action);
        // Empty in the rows that load or refuse; only a push carries an address.
        QCOMPARE(decision.pushUrl, pushUrl);
        QCOMPARE(mode, modeAfter);
    }

    // Keeps two questions apart: whether an address is cancelled, and whether its message is acted
    // on. Acting needs more than cancelling, so many rows expect a cancelled address with no call.
    void bridgeAddresses_data() {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QUrl>("page");
        QTest::addColumn<bool>("mainFrame");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<QString>("call");  // empty: not acted on
        const QUrl api(QStringLiteral("https://api.example.com/h5/help.html"));
        // Each started by a document of the API origin, not redirected.
        QTest::newRow("share") << bridgeUrl(
                                      j("{'key':'share','shareurl':'https://s.example/?a=1#b'}"))
                               << api << true << true
                               << QStringLiteral("share:https://s.example/?a=1#b");
        QTest::newRow("regedit status 1")
            << bridgeUrl(j("{'key':'regedit','status':'1','msg':'成功&好'}")) << api << true << true
            << QStringLiteral("result:成功&好");
        // Only the text "1" lets the page's own msg through. The number 1, like a missing status
        // in the next row, leads to the fixed text, and the msg "x" is dropped.
        QTest::newRow("regedit status number 1")
            << bridgeUrl(j("{'key':'regedit','status':1,'msg':'x'}")) << api << true << true
            << QStringLiteral("result:恭喜您，绑定汇付账号成功。");
        QTest::newRow("regedit without status")
            << bridgeUrl(j("{'key':'regedit','msg':'x'}")) << api << true << true
            << QStringLiteral("result:恭喜您，绑定汇付账号成功。");
        // The status is right but msg is missing: the result is empty and is not replaced by the
        // fixed text.
        QTest::newRow("regedit status 1 without msg")
            << bridgeUrl(j("{'key':'regedit','status':'1'}")) << api << true << true
            << QStringLiteral("result:");
        QTest::newRow("login") << bridgeUrl(j("{'key':'login'}")) << api << true << true
                               << QStringLiteral("login");
        QTest::newRow("consultant") << bridgeUrl(j("{'key':'consultant'}")) << api << true << true
                                    << QStringLiteral("consultant");
        QTest::newRow("declaration") << bridgeUrl(j("{'key':'declaration','id':'1001'}")) << api
                                     << true << true << QStringLiteral("declaration:1001");
        // The JSON stands in the address with its braces and quotes unescaped and must still be
        // read.
        QTest::newRow("unencoded JSON") << QUrl(j("https://callnative//{'key':'login'}")) << api
                                        << true << true << QStringLiteral("login");
        // The row shows that nothing reaches the host; it does not tell whether message() or
        // dispatch() stopped it.
        QTest::newRow("unknown key")
            << bridgeUrl(j("{'key':'pay'}")) << api << true << true << QString();
        QTest::newRow("key not text")
            << bridgeUrl(j("{'key':1}")) << api << true << true << QString();
        // The login object is wrapped in an array; the bridge takes an object at the top level
        // only.
        QTest::newRow("array") << bridgeUrl(j("[{'key':'login'}]")) << api << true << true
                               << QString();
        // A bare text is readable JSON, as the last table of this class shows, but it is not an
        // object with a key.
        QTest::newRow("fragment") << bridgeUrl(j("'login'")) << api << true << true << QString();
        QTest::newRow("not JSON") << bridgeUrl(QStringLiteral("{key:login")) << api << true << true
                                  << QString();
        QTest::newRow("nothing after the prefix")
            << QUrl(QStringLiteral("https://callnative//")) << api << true << true << QString();
        QTest::newRow("from a subframe")
            << bridgeUrl(j("{'key':'login'}")) << api << false << true << QString();
        QTest::newRow("from another origin")
            << bridgeUrl(j("{'key':'login'}")) << QUrl(QStringLiteral("https://evil.example/"))
            << true << true << QString();
        // The page is compared by origin, so host, port and scheme must all agree; this row
        // changes the port and the next one the scheme.
        QTest::newRow("from the API host on another port")
            << bridgeUrl(j("{'key':'login'}"))
            << QUrl(QStringLiteral("https://api.example.com:8443/")) << true << true << QString();
        QTest::newRow("from the API host over http")
            << bridgeUrl(j("{'key':'login'}")) << QUrl(QStringLiteral("http://api.example.com/"))
            << true << true << QString();
        // The same call under http is cancelled like the others but carries no message: a call
        // needs the https prefix.
        QTest::newRow("http bridge address")
            << QUrl(QStringLiteral("http://callnative//%7B%22key%22%3A%22login%22%7D")) << api
            << true << true << QString();
        // Cancelling looks for "callnative" anywhere in the address, even in the query of one of
        // the service's own pages.
        QTest::newRow("callnative in a query is cancelled only")
            << QUrl(QStringLiteral("https://api.example.com/x?next=callnative")) << api << true
            << true << QString();
        // The host only begins with "callnative". That is enough to cancel it, not to make it a
        // call.
        QTest::newRow("callnative as a subdomain")
            << QUrl(
                   QStringLiteral("https://callnative.evil.example//%7B%22key%22%3A%22login%22%7D"))
            << api << true << true << QString();
        QTest::newRow("ordinary page") << QUrl(QStringLiteral("https://api.example.com/h5/a"))
                                       << api << true << false << QString();
    }
    void bridgeAddresses() {
        QFETCH(QUrl, url);
        QFETCH(QUrl, page);
        QFETCH(bool, mainFrame);
        QFETCH(bool, cancelled);
        QFETCH(QString, call);
        QCOMPARE(ui::WebBridge::isBridgeAddress(url), cancelled);
        RecordingHost host;
        // The initiator is the API origin and there was no redirect in each row, so only the
        // address, the page and the frame decide here; the next table varies the other two.
        const ui::BridgeNavigation navigation{url, page, QStringLiteral("https://api.example.com"),
                                              mainFrame, false};
        if (const auto message = ui::WebBridge::message(navigation)) {
            ui::WebBridge::dispatch(*message, host);
        }
        // Compares the whole list, so a second call or a call of another kind fails as well.
        QCOMPARE(host.calls, call.isEmpty() ? QStringList() : QStringList{call});
    }

    // Who started the call decides, and how it was reached.
    void bridgeInitiator_data() {
        QTest::addColumn<QString>("initiator");
        QTest::addColumn<bool>("redirected");
        QTest::addColumn<bool>("acted");
        QTest::newRow("the API origin")
            << QStringLiteral("https://api.example.com") << false << true;
        // The closing slash does not count: the initiator is compared as an origin, not as plain
        // text.
        QTest::newRow("the API origin, with a slash")
            << QStringLiteral("https://api.example.com/") << false << true;
        // The right initiator does not help once a redirect was involved.
        QTest::newRow("reached by a redirect")
            << QStringLiteral("https://api.example.com") << true << false;
        QTest::newRow("another origin") << QStringLiteral("https://evil.example") << false << false;
        QTest::newRow("the API host on another port")
            << QStringLiteral("https://api.example.com:8443") << false << false;
        QTest::newRow("the API host over http")
            << QStringLiteral("http://api.example.com") << false << false;
        // Without a known initiator the call is refused; a correct page address does not make up
        // for it.
        QTest::newRow("unknown") << QString() << false << false;
        // Browsers write an opaque origin, such as that of a sandboxed frame, as the text "null".
        QTest::newRow("opaque") << QStringLiteral("null") << false << false;
    }
    void bridgeInitiator() {
        QFETCH(QString, initiator);
        QFETCH(bool, redirected);
        QFETCH(bool, acted);
        const ui::BridgeNavigation navigation{bridgeUrl(j("{'key':'login'}")),
                                              QUrl(QStringLiteral("https://api.example.com/h5/a")),
                                              initiator, true, redirected};
        QCOMPARE(ui::WebBridge::message(navigation).has_value(), acted);
    }

    // Steps after the first load, as the page reports them: 't' the person taps a link that
    // adds an entry; 'n' the page's script adds one by itself; 's' a pushState adds one with no
    // navigation asked for; 'a' the person presses on the page; 'x' the page asks for a
    // navigation that is refused (a link pushed as a screen of its own); 'l' the script asks
    // to move on, the person presses before the entry is added; 'w' six seconds pass; 'b' back
    // as "返回" goes; 'f' forward one entry.
    void historyMarks_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<int>("backIndex");  // -1: "返回" leaves the page
        // Entry 0 was left by the script alone, so "返回" has no entry to stop at and leaves the
        // page.
        QTest::newRow("moved on from the first entry") << QStringLiteral("n") << -1;
        QTest::newRow("moved on after a pause") << QStringLiteral("wn") << -1;
        // Entry 0 was left by a tap and entry 1 by the script. From entry 2 the way back skips
        // entry 1, which would only send the person forward again, and stops at 0.
        QTest::newRow("tapped, then moved on") << QStringLiteral("tn") << 0;
        QTest::newRow("tapped, then moved on after a pause") << QStringLiteral("twn") << 0;
        QTest::newRow("tapped twice") << QStringLiteral("tt") << 1;
        QTest::newRow("back past it") << QStringLiteral("tnb") << -1;
        QTest::newRow("forward to the last entry adds none") << QStringLiteral("ttbf") << 1;
        // Back goes from entry 2 to 0, and two taps lead to 2 again. Entry 1 is a new one now; if
        // its old mark from the script had stayed, the result would be 0 and not 1.
        QTest::newRow("a tap after going back drops the later marks")
            << QStringLiteral("tnbtt") << 1;
        QTest::newRow("a press the script acts on at once") << QStringLiteral("an") << 0;
        // Six seconds are too long for the press to count as the cause, so the script is taken to
        // have moved on by itself.
        QTest::newRow("a press long before the script moves on") << QStringLiteral("awn") << -1;
        // The refused navigation uses the press up, and the script's next one finds none left.
        QTest::newRow("a press serves one navigation") << QStringLiteral("axn") << -1;
        // The press comes after the script has asked, so it must not be credited with that
        // navigation, although it precedes the new entry.
        QTest::newRow("a press after the script asked") << QStringLiteral("l") << -1;
        QTest::newRow("pushState after a press") << QStringLiteral("as") << 0;
        QTest::newRow("pushState on its own") << QStringLiteral("s") << -1;
        // The press belongs to entry 2. After going back to entry 1, pushState leaves that entry
        // with no press of its own, so "返回" skips it and stops at entry 0, which was left by a
        // tap.
        QTest::newRow("a press on one entry is gone on the next") << QStringLiteral("ttabs") << 0;
    }
    void historyMarks() {
        QFETCH(QString, steps);
        QFETCH(int, backIndex);
        ui::WebHistoryMarks marks;
        // Time in milliseconds, handed to the marks and moved only by 'w', so all steps between
        // two pauses happen at the same instant.
        qint64 now = 1000000;
        int current = 0;
        int count = 1;
        // Reports the first load, entry 0 of 1, before any step.
        marks.historyChanged(current, count, now);
        for (const QChar step : steps) {
            // A tap is a press followed by a navigation, so 't' runs through this branch, the one
            // that leaves and the one that adds an entry.
            if (step == u't' || step == u'a') {
                marks.personActed(now);
            }
            if (step == u'x') {
                // The result is thrown away: asking for a navigation uses the press up even when
                // the navigation is refused.
                marks.takeGesture(now);
            } else if (step == u'w') {
                now += 6000;
            } else if (step == u't' || step == u'n' || step == u'l') {
                // The press is taken when the navigation is asked for, before the entry exists.
                // For 'l' the later press therefore comes too late for it.
                marks.leaving(marks.takeGesture(now));
                if (step == u'l') {
                    marks.personActed(now);
                }
            }
            if (step == u'n' || step == u't' || step == u's' || step == u'l') {
                ++current;
                // As in a browser, a new entry discards those ahead of it, so the current one is
                // always the last after this.
                count = current + 1;
            } else if (step == u'b') {
                current = marks.backIndex();
                // A row may use 'b' only where there is an entry to go back to; -1 would mean
                // leaving the page.
                QVERIFY(current >= 0);
                // Announced before the change is reported, so that the move is not taken for a new
                // entry.
                marks.goingTo(current);
            } else if (step == u'f') {
                // There is no check for an entry ahead, so a row may use 'f' only after a 'b'.
                marks.goingTo(++current);
            }
            // Reported after each step, even when nothing moved. Such a repeat must not lose a
            // press: in "an" it comes between the press and the navigation, and the row still
            // expects 0.
            marks.historyChanged(current, count, now);
        }
        QCOMPARE(marks.backIndex(), backIndex);
    }

    // One complete JSON value of any kind is accepted, a bare number or text included; anything
    // else comes back as Undefined.
    void toArrayOrNSDictionary_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("object") << j("{'a':1}").toUtf8() << QJsonValue(QJsonObject{{"a", 1}});
        QTest::newRow("number fragment") << QByteArray("12") << QJsonValue(12);
        QTest::newRow("text fragment") << j("'x'").toUtf8() << QJsonValue(QStringLiteral("x"));
        // Put between brackets, this text would parse as an array of two values. It must be
        // refused, since it is not one value by itself, and the next row tries to close such a
        // bracket early.
        QTest::newRow("two values") << QByteArray("1,2") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("breaking out") << QByteArray("1],[2") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("empty") << QByteArray() << QJsonValue(QJsonValue::Undefined);
        // The byte 0xFF never occurs in UTF-8, so the quotes around it do not make it a text.
        QTest::newRow("bad UTF-8") << QByteArray("\"\xff\"") << QJsonValue(QJsonValue::Undefined);
    }
    void toArrayOrNSDictionary() {
        QFETCH(QByteArray, data);
        QFETCH(QJsonValue, value);
        QCOMPARE(ui::WebBridge::toArrayOrNSDictionary(data), value);
    }
};

BROKER_TEST_MAIN(TestWebLogic)
#include "tst_weblogic.moc"
