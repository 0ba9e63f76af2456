/*
 * Tests the analytics, location, hot patch and push kits and the relay's support chat endpoint
 * through their public calls. The kits are mostly shared objects that outlive a test, so init and
 * cleanup bring them back to a known state around each test run. Time in the analytics and
 * location tests moves by Clock::advance, which lets them check exact durations and the very
 * millisecond a callback is due. The push and chat tests start a KitRelay in the same process and
 * talk to it over sockets, so they wait for its signals with QTRY_COMPARE before they take the
 * next step.
 */
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebSocket>
#include <memory>

#include "kits/KitCloud.h"
#include "kits/analytics/Analytics.h"
#include "kits/hotpatch/HotPatch.h"
#include "kits/location/LocationKit.h"
#include "kits/location/LocationManager.h"
#include "kits/push/PushKit.h"
#include "platform/Clock.h"
#include "sandbox/lib/KitRelay.h"
#include "support/TestEnvironment.h"

using kits::analytics::Analytics;
using kits::hotpatch::HotPatch;
using kits::location::LocationError;
using kits::location::LocationKit;
using kits::location::LocationManager;
using kits::push::PushKit;
using platform::Clock;

namespace {

// Parses the analytics file as one JSON object per line. The piece after the final newline is
// empty and is skipped. A file that can't be opened gives an empty list, and a line that isn't
// JSON still counts, as an empty object.
QList<QJsonObject> fileLines() {
    QFile file(Analytics::filePath());
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QList<QJsonObject> lines;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.isEmpty()) {
            lines << QJsonDocument::fromJson(line).object();
        }
    }
    return lines;
}

// Turns delegate calls into short strings such as "update" or "fail:2", so one comparison checks
// the kind, the order and the number of calls.
class LocationRecorder : public QObject, public kits::location::LocationManagerDelegate {
public:
    QStringList calls;
    void didUpdateLocation(LocationManager*, const kits::location::Location& location) override {
        calls << (location.isValid ? QStringLiteral("update") : QStringLiteral("update:invalid"));
    }
    void didFailWithError(LocationManager*, const LocationError& error) override {
        calls << QStringLiteral("fail:%1").arg(error.code);
    }
};

// Sends the frame as one text message; compact form keeps it on a single line.
void sendJson(QWebSocket& socket, const QJsonObject& frame) {
    socket.sendTextMessage(QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
}

}  // namespace

// Qt Test runs the private slots as tests, apart from init, cleanup and the _data slots. A _data
// slot fills the table for the test of the same name, which then runs once per row with init and
// cleanup around each row.
class TestKits : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void analyticsWritesLinesWithoutQueries();
    void analyticsPageNames_data();
    void analyticsPageNames();
    void analyticsFileRollsOver();

    void locationRequest_data();
    void locationRequest();
    void locationDelegateReportsOnce();
    void locationStoppedOrGoneReportsNothing();
    void locationRequestsDoNotOverlap();

    void hotPatchRunsOnlyBundledScripts_data();
    void hotPatchRunsOnlyBundledScripts();
    void hotPatchStopsAtUnknownStatements();

    void pushReachesTheAppByAlias();
    void pushRecordsWhatTheAppSets();
    void supportChatHookOnTheRelay();
};

// Runs before each row as well as each plain test. The rolled-over ".1" file is removed too, so a
// size read from it belongs to the current test. The clock is not reset here, so tests must work
// with time differences or with a start they read themselves.
void TestKits::init() {
    Analytics::shared().reset();
    QFile::remove(Analytics::filePath());
    QFile::remove(Analytics::filePath() + QStringLiteral(".1"));
    LocationKit::shared().reset();
    // Set after the reset so that location tests that don't choose a key have one; with an empty
    // key a request ends in error 7, as the "no key" row shows.
    LocationKit::shared().setApiKey(QStringLiteral("c5dc0152b1b3d773f8c56eb61d8100ff"));
    HotPatch::shared().reset();
    PushKit::resetShared();
    kits::KitCloud::reset();
}

// Runs after a failed test too. A push test's relay is a local that is already destroyed by now,
// so its address must not stay configured for the next test.
void TestKits::cleanup() {
    PushKit::resetShared();
    kits::KitCloud::reset();
}

void TestKits::analyticsWritesLinesWithoutQueries() {
    Analytics& analytics = Analytics::shared();
    analytics.startWithAppKey(QStringLiteral("5552fdbcc9aaceb7177c81fb"));
    // Read before the first call so that the line's time can be compared exactly; this holds
    // because the clock moves only by the advance below.
    const qint64 start = Clock::nowMs();
    analytics.beginLogPageView(QStringLiteral("h5/about.html?v=1.0&token=secret"));
    Clock::advance(2500);
    analytics.endLogPageView(QStringLiteral("h5/about.html?v=1.0&token=secret"));
    analytics.event(QStringLiteral("share_click"), QStringLiteral("wechat"));
    analytics.event(QStringLiteral("declare"), QVariantMap{{QStringLiteral("step"), 2}});
    // An end without a begin is still logged as the fifth line, but with no "duration" key at all,
    // rather than a duration of 0.
    analytics.endLogPageView(QStringLiteral("never_begun"));

    const QList<QJsonObject> lines = fileLines();
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines.at(0).value("kind").toString(), QStringLiteral("pageBegin"));
    QCOMPARE(lines.at(0).value("name").toString(), QStringLiteral("h5/about.html"));
    QCOMPARE(lines.at(0).value("time").toInteger(), start);
    QCOMPARE(lines.at(1).value("kind").toString(), QStringLiteral("pageEnd"));
    QCOMPARE(lines.at(1).value("duration").toInteger(), 2500);
    QCOMPARE(lines.at(2).value("name").toString(), QStringLiteral("share_click"));
    QCOMPARE(lines.at(2).value("label").toString(), QStringLiteral("wechat"));
    QCOMPARE(lines.at(3).value("attributes").toObject().value("step").toInt(), 2);
    QVERIFY(!lines.at(4).contains("duration"));
    // Searches the raw bytes and not the parsed names, so the query's token would be found in
    // whatever field it ended up.
    QFile file(Analytics::filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains("secret"));
    // Masks the group and other read bits and expects neither to be set: the log is not readable
    // beyond its owner.
    QCOMPARE(file.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
             QFileDevice::Permissions());

    // The records in memory must match the file: the same five entries, with the query already cut
    // from the name.
    const auto records = analytics.records();
    QCOMPARE(records.size(), 5);
    QCOMPARE(records.at(1).name, QStringLiteral("h5/about.html"));
    QCOMPARE(records.at(1).durationMs, 2500);
}

// A name is cut at the first '?' or '#', whichever comes first. "page#a?b" becomes "page"; cutting
// at '?' alone would leave "page#a". A name that is empty after the cut is still stored.
void TestKits::analyticsPageNames_data() {
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("stored");
    QTest::newRow("plain") << "HomeViewController"
                           << "HomeViewController";
    QTest::newRow("query") << "web?url=https://x"
                           << "web";
    QTest::newRow("fragment before query") << "page#a?b"
                                           << "page";
    QTest::newRow("only a query") << "?a=1"
                                  << "";
    QTest::newRow("empty") << ""
                           << "";
}

// startWithAppKey is not called here, yet the page view is expected both in memory and in the
// file.
void TestKits::analyticsPageNames() {
    QFETCH(QString, given);
    QFETCH(QString, stored);
    Analytics::shared().beginLogPageView(given);
    QCOMPARE(Analytics::shared().records().last().name, stored);
    QCOMPARE(fileLines().last().value("name").toString(), stored);
}

void TestKits::analyticsFileRollsOver() {
    {
        // The inner block closes the file, which flushes the filler to disk before the event below
        // looks at the file's size.
        QFile file(Analytics::filePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One byte over the limit, so the next write has to roll the file over.
        file.write(QByteArray(Analytics::kMaxFileBytes + 1, 'x'));
    }
    Analytics::shared().event(QStringLiteral("after"));
    // The count alone would not prove the rollover: the filler has no newline, so an event
    // appended to it would also make one line. The size of the ".1" file shows that the filler was
    // moved there whole.
    QCOMPARE(fileLines().size(), 1);
    QCOMPARE(QFile(Analytics::filePath() + QStringLiteral(".1")).size(),
             Analytics::kMaxFileBytes + 1);
}

// "located" and "error" are separate results. A position can be valid while naming its city fails,
// which gives true with error 3; when there is no position the result is false with error 2 or 7.
void TestKits::locationRequest_data() {
    QTest::addColumn<QString>("fix");
    QTest::addColumn<QString>("apiKey");
    QTest::addColumn<bool>("located");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("province");
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("cityCode");

    const QString key = QStringLiteral("c5dc0152b1b3d773f8c56eb61d8100ff");
    QTest::newRow("prefecture") << "340800" << key << true << 0 << "安徽省"
                                << "安庆市"
                                << "340800";
    QTest::newRow("municipality reports a province only")
        << "310000" << key << true << 0 << "上海市"
        << ""
        << "310000";
    QTest::newRow("county-level city of a province") << "429004" << key << true << 0 << "湖北省"
                                                     << "仙桃市"
                                                     << "429004";
    QTest::newRow("autonomous prefecture") << "222400" << key << true << 0 << "吉林省"
                                           << "延边朝鲜族自治州"
                                           << "222400";
    // A fix can be written as "code,name". The code is not in the table, so the city comes from
    // the given name and the province stays empty.
    QTest::newRow("city the table lacks, named") << "710100,台北市" << key << true << 0 << ""
                                                 << "台北市"
                                                 << "710100";
    QTest::newRow("city the geocoder cannot name") << "999999" << key << true << 3 << ""
                                                   << ""
                                                   << "";
    // The position itself is accepted, but only city codes can be named, so this ends like an
    // unknown code: error 3 and empty address fields.
    QTest::newRow("district code is not a city") << "340802" << key << true << 3 << ""
                                                 << ""
                                                 << "";
    QTest::newRow("cannot locate") << "fail" << key << false << 2 << ""
                                   << ""
                                   << "";
    QTest::newRow("unusable setting") << "Beijing" << key << false << 2 << ""
                                      << ""
                                      << "";
    // The same fix succeeds in the first row, so the empty key alone causes error 7 here.
    QTest::newRow("no key") << "340800"
                            << "" << false << 7 << ""
                            << ""
                            << "";
}

// Key and fix are set before the request is made. The request only returns whether it was
// accepted; the result comes later through the callback, exactly once.
void TestKits::locationRequest() {
    QFETCH(QString, fix);
    QFETCH(QString, apiKey);
    QFETCH(bool, located);
    QFETCH(int, error);
    QFETCH(QString, province);
    QFETCH(QString, city);
    QFETCH(QString, cityCode);

    LocationKit::shared().setApiKey(apiKey);
    LocationKit::shared().setFix(fix);
    LocationManager manager;
    int calls = 0;
    kits::location::Location location;
    kits::location::ReGeocode reGeocode;
    LocationError failure;
    QVERIFY(manager.requestLocationWithReGeocode(true,
                                                 [&](const auto& l, const auto& r, const auto& e) {
                                                     ++calls;
                                                     location = l;
                                                     reGeocode = r;
                                                     failure = e;
                                                 }));
    // Running the event loop alone must not deliver the result. The steps after it pin the due
    // time: nothing at one millisecond before the delay, one call when the last millisecond
    // passes.
    QCoreApplication::processEvents();
    Clock::advance(LocationKit::kDefaultDelayMs - 1);
    QCOMPARE(calls, 0);  // only when virtual time has moved far enough
    Clock::advance(1);
    QCOMPARE(calls, 1);
    QCOMPARE(location.isValid, located);
    QCOMPARE(failure.code, error);
    QCOMPARE(reGeocode.province, province);
    QCOMPARE(reGeocode.city, city);
    QCOMPARE(reGeocode.cityCode, cityCode);
    // Much later there is still one call, so a request is one-shot and does not repeat.
    Clock::advance(10000);
    QCOMPARE(calls, 1);
}

// Each pass uses a new manager and recorder and expects a single report within 60 seconds,
// although updating was started twice and stays on. The second start must not queue a second
// report.
void TestKits::locationDelegateReportsOnce() {
    for (const QString& fix : {QStringLiteral("340800"), QStringLiteral("fail")}) {
        LocationKit::shared().setFix(fix);
        LocationManager manager;
        LocationRecorder recorder;
        manager.setDelegate(&recorder);
        manager.setDesiredAccuracy(100);
        manager.startUpdatingLocation();
        manager.startUpdatingLocation();  // already updating
        Clock::advance(60000);
        QCOMPARE(recorder.calls,
                 QStringList{fix == QLatin1String("fail") ? QStringLiteral("fail:2")
                                                          : QStringLiteral("update")});
        QVERIFY(manager.isUpdating());  // a failure does not stop updating
    }
}

// Covers three ways for a pending report to lose its receiver: updating is stopped, the manager is
// deleted with an update and a request outstanding, or the delegate is deleted first. The long
// advance at the end would let a leftover timer fire.
void TestKits::locationStoppedOrGoneReportsNothing() {
    LocationRecorder recorder;
    LocationManager stopped;
    stopped.setDelegate(&recorder);
    stopped.startUpdatingLocation();
    stopped.stopUpdatingLocation();

    int completions = 0;
    auto* gone = new LocationManager;
    gone->setDelegate(&recorder);
    gone->startUpdatingLocation();
    gone->requestLocationWithReGeocode(
        true, [&](const auto&, const auto&, const auto&) { ++completions; });
    delete gone;

    auto* deadDelegate = new LocationRecorder;
    LocationManager orphan;
    orphan.setDelegate(deadDelegate);
    orphan.startUpdatingLocation();
    delete deadDelegate;

    Clock::advance(60000);
    QVERIFY(recorder.calls.isEmpty());
    QCOMPARE(completions, 0);
    // The manager must forget a deleted delegate by itself; nobody calls setDelegate(nullptr)
    // here.
    QCOMPARE(orphan.delegate(), nullptr);
}

// A manager holds one request at a time. The second is turned down with false and its callback is
// dropped, not queued, so "second" is still 0 after the first completes. From then on a new
// request is accepted.
void TestKits::locationRequestsDoNotOverlap() {
    LocationManager manager;
    int first = 0, second = 0;
    QVERIFY(manager.requestLocationWithReGeocode(
        true, [&](const auto&, const auto&, const auto&) { ++first; }));
    QVERIFY(!manager.requestLocationWithReGeocode(
        true, [&](const auto&, const auto&, const auto&) { ++second; }));
    Clock::advance(LocationKit::kDefaultDelayMs);
    QCOMPARE(first, 1);
    QCOMPARE(second, 0);
    // With false no address is looked up: the position is valid, the address is empty, and that
    // does not count as an error.
    QVERIFY(manager.requestLocationWithReGeocode(
        false, [&](const auto& l, const kits::location::ReGeocode& r, const LocationError& e) {
            ++second;
            QVERIFY(l.isValid);
            QVERIFY(r.isEmpty());
            QVERIFY(!e.isError());
        }));
    Clock::advance(LocationKit::kDefaultDelayMs);
    QCOMPARE(second, 1);
}

// Only the ":/" resource form of an existing script runs. The same script named by a relative path
// or a "qrc:" address is turned down.
void TestKits::hotPatchRunsOnlyBundledScripts_data() {
    QTest::addColumn<QString>("path");  // "<temp>" is a writable copy of a valid script
    QTest::addColumn<bool>("runs");
    QTest::newRow("bundled") << ":/config/hotpatch.js" << true;
    QTest::newRow("writable copy") << "<temp>" << false;
    QTest::newRow("relative path") << "config/hotpatch.js" << false;
    QTest::newRow("qrc url form") << "qrc:/config/hotpatch.js" << false;
    QTest::newRow("downloaded address") << "https://cdn.example/hotpatch.js" << false;
    QTest::newRow("missing resource") << ":/config/none.js" << false;
}

void TestKits::hotPatchRunsOnlyBundledScripts() {
    QFETCH(QString, path);
    QFETCH(bool, runs);
    QTemporaryDir dir;
    // The temporary directory exists only at run time, so the row carries a placeholder that is
    // replaced here. The script written is a valid one, so its place on disk is the reason it must
    // not run, and its message must not appear.
    if (path == QLatin1String("<temp>")) {
        path = dir.filePath(QStringLiteral("hotpatch.js"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("log(\"from disk\");\n");
    }
    HotPatch& kit = HotPatch::shared();
    QCOMPARE(kit.run(path), runs);
    QCOMPARE(kit.ranScripts(), runs ? QStringList{path} : QStringList());
    QVERIFY(!kit.messages().contains(QStringLiteral("from disk")));
    if (runs) {
        QCOMPARE(kit.messages(),
                 QStringList{QStringLiteral("hotpatch: nothing to patch in this release")});
        QVERIFY(kit.lastError().isEmpty());
    } else {
        QVERIFY(!kit.lastError().isEmpty());
    }
    // refusedPaths follows the path rule and not the outcome: a path that isBundledPath accepts is
    // not listed even if its run fails for another reason, such as a missing file.
    QCOMPARE(kit.refusedPaths().contains(path), !HotPatch::isBundledPath(path));
}

void TestKits::hotPatchStopsAtUnknownStatements() {
    // A bundled file that is not in the script language: nothing of it runs.
    QVERIFY(!HotPatch::shared().run(QStringLiteral(":/data/city.json")));
    // The error names a line, so the path was accepted and the file was read; it failed at its
    // first statement. The bundled script still runs afterwards, so a failed run does not block
    // later ones.
    QCOMPARE(HotPatch::shared().lastError(), QStringLiteral("unsupported statement on line 1"));
    QVERIFY(HotPatch::shared().messages().isEmpty());
    QVERIFY(HotPatch::shared().runBundledScript());
}

// Follows a push from the relay to the app. The relay's address is set before setupWithOption,
// which opens the channel, and the spies exist before the calls whose signals they count. Each
// wait ends a step the next depends on: registration before the alias, the alias before a push to
// it.
void TestKits::pushReachesTheAppByAlias() {
    sandbox::KitRelay relay;
    QVERIFY(relay.start());
    kits::KitCloud::setRelayBase(relay.baseUrl());
    PushKit* push = PushKit::shared();
    QSignalSpy registered(&relay, &sandbox::KitRelay::pushClientRegistered);
    QSignalSpy aliasChanged(&relay, &sandbox::KitRelay::pushAliasChanged);
    push->setupWithOption({}, QStringLiteral("30f7950e0b0ea558739c5c18   "),
                          QStringLiteral("Publish channel"), true, QStringLiteral("device-1"));
    QTRY_COMPARE(registered.count(), 1);
    push->setAlias(QStringLiteral("u1"));
    QTRY_COMPARE(aliasChanged.count(), 1);
    QCOMPARE(relay.pushAliases(), QStringList{QStringLiteral("u1")});

    QSignalSpy received(push, &PushKit::remoteNotificationReceived);
    const QJsonObject payload{
        {QStringLiteral("type"), QStringLiteral("2")},
        {QStringLiteral("txt"), QStringLiteral("1001")},
        {QStringLiteral("aps"), QJsonObject{{QStringLiteral("alert"), QStringLiteral("新订单")}}}};
    // pushNotification returns how many clients it reached: 0 for "u2", which no client has as its
    // alias, and 1 for "u1".
    QCOMPARE(relay.pushNotification(QStringLiteral("u2"), payload), 0);
    QCOMPARE(relay.pushNotification(QStringLiteral("u1"), payload), 1);
    QTRY_COMPARE(received.count(), 1);
    const QVariantMap got = received.at(0).at(0).toMap();
    QCOMPARE(got.value(QStringLiteral("txt")).toString(), QStringLiteral("1001"));
    QCOMPARE(got.value(QStringLiteral("aps")).toMap().value(QStringLiteral("alert")).toString(),
             QStringLiteral("新订单"));

    // Signed out: the alias is cleared and pushes to the user no longer arrive.
    push->setAlias(QString());
    // The push to "u1" must wait until the relay has handled the empty alias, or it could still
    // find the old one. The client stays registered without an alias, so pushToAll reaches it, and
    // the total of 2 shows that nothing else arrived in between.
    QTRY_COMPARE(aliasChanged.count(), 2);
    QCOMPARE(relay.pushNotification(QStringLiteral("u1"), payload), 0);
    QCOMPARE(relay.pushToAll(payload), 1);
    QTRY_COMPARE(received.count(), 2);
}

// Checks that each setting can be read back as given, including the trailing spaces of the key.
void TestKits::pushRecordsWhatTheAppSets() {
    PushKit* push = PushKit::shared();
    push->registerForRemoteNotificationTypes(PushKit::Badge | PushKit::Sound | PushKit::Alert);
    push->setupWithOption({}, QStringLiteral("key   "), QStringLiteral("Publish channel"), true,
                          QStringLiteral("device-1"));
    QVERIFY(push->isStarted());
    QVERIFY(!push->isChannelOpen());  // no relay configured: no channel, no failure
    QCOMPARE(push->appKey(), QStringLiteral("key   "));
    push->setBadge(3);
    push->setApplicationIconBadgeNumber(3);
    push->cancelAllLocalNotifications();
    push->handleRemoteNotification({{QStringLiteral("type"), QStringLiteral("1")}});
    // 7 is the three notification types combined with OR.
    QCOMPARE(push->registeredTypes(), 7);
    QCOMPARE(push->badge(), 3);
    QCOMPARE(push->applicationIconBadgeNumber(), 3);
    QCOMPARE(push->cancelAllLocalNotificationsCount(), 1);
    QCOMPARE(push->handledNotifications().size(), 1);
    // The pointer taken at the start is used again after the reset, so resetShared has to clear
    // the existing object in place; replacing it would leave this pointer dangling.
    PushKit::resetShared();
    QCOMPARE(push->applicationIconBadgeNumber(), 0);
    QVERIFY(!push->isStarted());
}

void TestKits::supportChatHookOnTheRelay() {
    sandbox::KitRelay relay;
    QVERIFY(relay.start());
    QSignalSpy signedIn(&relay, &sandbox::KitRelay::supportChatSignedIn);
    QSignalSpy fromUser(&relay, &sandbox::KitRelay::supportChatMessageReceived);

    QWebSocket client;
    QSignalSpy toUser(&client, &QWebSocket::textMessageReceived);
    QUrl url = relay.baseUrl();
    // The path of the address selects the relay's service.
    url.setPath(QStringLiteral("/kf"));
    client.open(url);
    QTRY_COMPARE(client.state(), QAbstractSocket::ConnectedState);
    // Sent before the sign-in and expected to be dropped. A socket keeps its messages in order, so
    // the relay sees this one first; the single message recorded below must be the later one,
    // which its text confirms.
    sendJson(client, {{"type", "message"}, {"content", QJsonObject{{"text", "too early"}}}});
    sendJson(client, {{"type", "signin"}, {"userId", "u1"}});
    QTRY_COMPARE(signedIn.count(), 1);
    sendJson(client, {{"type", "message"}, {"content", QJsonObject{{"text", "你好"}}}});
    QTRY_COMPARE(fromUser.count(), 1);
    QCOMPARE(fromUser.at(0).at(1).toJsonObject().value("text").toString(), QStringLiteral("你好"));
    // Returns the number of clients reached, here the one signed in as "u1".
    QCOMPARE(relay.sendSupportChatMessage(QStringLiteral("u1"), {{"text", "客服"}}), 1);
    QTRY_COMPARE(toUser.count(), 1);

    // Unknown services are turned away.
    QWebSocket stranger;
    QSignalSpy closed(&stranger, &QWebSocket::disconnected);
    url.setPath(QStringLiteral("/other"));
    stranger.open(url);
    QTRY_COMPARE(closed.count(), 1);
}

// TestKits is defined in a .cpp file, so its generated moc code has to be included after the
// class.
BROKER_TEST_MAIN(TestKits)
#include "tst_kits.moc"
