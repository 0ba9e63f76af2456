/*
 * Sends requests through Global to a sandbox server over real sockets and checks what the caller's
 * callbacks, the request handle and the session see of each ending. A request may first wait in
 * RequestGate, then goes out with the session's header fields, and ends by a reply, a time-out, an
 * abort or the death of its receiver. Network traffic runs in real time, so the tests wait for it
 * with the QTRY macros, while time-outs are reached by advancing platform::Clock. The session is
 * shared state that the tests overwrite, so init resets it first.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "core/ApiRequest.h"
#include "core/DeviceHeaders.h"
#include "core/Envelope.h"
#include "core/Global.h"
#include "core/RequestGate.h"
#include "core/RequestHandle.h"
#include "core/Session.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Network.h"
#include "sandbox/lib/Server.h"
#include "support/SandboxFixture.h"
#include "support/TestEnvironment.h"

using core::Global;
using core::Session;

namespace {

// What the callbacks of one request saw.
struct Outcome {
    // Counted instead of flagged, so that a second call for the same request shows up.
    int backs = 0;
    int errors = 0;
    QJsonValue data;
    QString message;
    int total() const { return backs + errors; }
};

// SessionEnded means that neither callback runs and the sandbox counts one end of the session.
enum class Expect { Back, Error, SessionEnded };

}  // namespace

class TestGlobal : public QObject {
    Q_OBJECT

private:
    // Has to stay above m_server: members are initialised in the order of declaration, and the
    // reference is taken from this object.
    testsupport::SandboxFixture m_sandbox;
    sandbox::Server& m_server = m_sandbox.server();

    // Starts a request and returns a record that its callbacks fill in later. Each callback holds
    // a share of the record, so a late call writes to live memory even when the test function has
    // already returned. Without a receiver the test object itself is used, which outlives the
    // request.
    std::shared_ptr<Outcome> getData(const QString& path, const QVariantMap& params = {},
                                     const QObject* receiver = nullptr) {
        auto outcome = std::make_shared<Outcome>();
        Global::getData(
            path, params, receiver ? receiver : this,
            [outcome](const QJsonValue& data) {
                ++outcome->backs;
                outcome->data = data;
            },
            [outcome](const QString& message) {
                ++outcome->errors;
                outcome->message = message;
            });
        return outcome;
    }

    // Waits (real I/O) until the manager has delivered n replies.
    void settle(QSignalSpy& finished, int n) {
        // A failed wait returns from settle alone; the calling test runs on to its own checks.
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), n, 10000);
        // Gives calls that were queued along with the finished signal a chance to run before the
        // test looks at the outcome.
        QCoreApplication::processEvents();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_sandbox.start()); }

    // While the launch has not restored the session, requests wait and go out afterwards with
    // the fields restored by then; one whose screen went meanwhile never goes.
    void requestsWaitForTheRestoredSession() {
        m_server.replyEnvelope("/index2/home", 0, QJsonObject{});
        m_server.replyEnvelope("/product2/list", 0, QJsonObject{});
        const QJsonObject deviceHeaders = Session::shared().deviceHeaders;
        // Emptied to stand for a launch that has restored nothing yet. The fields come back just
        // before the gate opens, so their arrival at the server proves that headers are read when
        // the request is sent and not when it is asked for.
        Session::shared().deviceHeaders = QJsonObject();
        core::RequestGate::close();
        auto kept = getData("/index2/home");
        // Owned separately so that this receiver can be destroyed while its request is still held.
        auto gone = std::make_unique<QObject>();
        bool goneAnswered = false;
        Global::getData("/product2/list", {}, gone.get(),
                        [&](const QJsonValue&) { goneAnswered = true; }, {});
        QCoreApplication::processEvents();
        // Both requests wait in the gate, and the event loop turn before this would have let a
        // request that slipped through start its transfer.
        QCOMPARE(core::RequestGate::heldCount(), 2);
        QCOMPARE(m_server.requestCount("/index2/home"), 0);

        // Must happen before the gate opens, otherwise the request would go out with a live
        // receiver.
        gone.reset();
        Session::shared().deviceHeaders = deviceHeaders;
        Session::shared().userHeaders = {{"appuserid", "7"}, {"appusertoken", "t"}};
        core::RequestGate::open();
        QTRY_COMPARE(kept->backs, 1);
        QCOMPARE(m_server.lastRequest("/index2/home").header("appuserid"), QByteArray("7"));
        QCOMPARE(m_server.lastRequest("/index2/home").header("deviceid"),
                 QByteArray("6F9619FF-8B86-D011-B42D-00C04FC964FF"));
        // Checked after the kept request was answered, so the network has had time to show a
        // request that should not exist.
        QCOMPARE(m_server.requestCount("/product2/list"), 0);
        QVERIFY(!goneAnswered);
        QCOMPARE(core::RequestGate::heldCount(), 0);
    }

    // A held request's handle counts it as running, so a form stays busy until its reply: it
    // ends after the reply once sent, and at once when aborted unsent (which sends nothing).
    void heldRequestHandles() {
        m_server.replyEnvelope("/index2/home", 0, QJsonObject{});
        m_server.replyEnvelope("/product2/list", 0, QJsonObject{});
        // The finished signal also comes for a cancelled transfer, so the final count of 1 can
        // tell a request that was never made from one made and then aborted.
        QSignalSpy created(platform::Network::manager(), &QNetworkAccessManager::finished);
        core::RequestGate::close();
        int backs = 0;
        QStringList ended;
        core::RequestHandle sent =
            Global::getData("/index2/home", {}, this, [&](const QJsonValue&) { ++backs; }, {});
        core::RequestHandle dropped =
            Global::getData("/product2/list", {}, this, [&](const QJsonValue&) { ++backs; }, {});
        // Both hooks append to one list, which records the order of the endings as well as the
        // fact.
        sent.whenEnded(this, [&] { ended << QStringLiteral("sent"); });
        dropped.whenEnded(this, [&] { ended << QStringLiteral("dropped"); });
        QCoreApplication::processEvents();  // a held request must survive a turn of the loop
        QVERIFY(sent.isRunning());
        QVERIFY(dropped.isRunning());
        QVERIFY(ended.isEmpty());

        // Aborted while the gate is still closed, so there is no network reply to cancel; the
        // handle alone has to end the request and run its hook.
        dropped.abort();
        QTRY_COMPARE(ended, QStringList{QStringLiteral("dropped")});
        QVERIFY(!dropped.isRunning());
        core::RequestGate::open();
        // Opening the gate sends the request but does not end it: the handle goes on running
        // across the change from held to sent.
        QVERIFY(sent.isRunning());
        QTRY_COMPARE(ended, (QStringList{QStringLiteral("dropped"), QStringLiteral("sent")}));
        // One call for two requests: the aborted one never reaches its callback.
        QCOMPARE(backs, 1);
        QVERIFY(!sent.isRunning());
        QCoreApplication::processEvents();
        QCOMPARE(created.count(), 1);  // the aborted one was never made, not made and cancelled
        QCOMPARE(m_server.requestCount("/product2/list"), 0);
        QCOMPARE(core::RequestGate::heldCount(), 0);
    }

    // Qt Test calls this before each test function and each data row, so session fields set by one
    // case do not leak into the next. The device id given here is the one the header checks
    // expect.
    void init() { m_sandbox.resetSession("6F9619FF-8B86-D011-B42D-00C04FC964FF"); }

    // Each row gives an HTTP status and body and the one ending they must lead to. The data column
    // is compared just for Back rows and the message column just for Error rows, so the values in
    // the other rows only fill the column.
    void envelope_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<Expect>("expect");
        QTest::addColumn<QJsonValue>("data");
        QTest::addColumn<QString>("message");

        // A success without a data field still calls back, with Undefined as its value.
        const QJsonValue none(QJsonValue::Undefined);
        const QJsonObject list{{"list", QJsonArray{1, 2, 3}}};
        const QString net = core::kNetworkErrorText;
        auto json = [](const QJsonObject& o) { return QJsonDocument(o).toJson(); };

        QTest::newRow("0 with list") << 200 << json({{"code", 0}, {"data", list}}) << Expect::Back
                                     << QJsonValue(list) << QString();
        QTest::newRow("0 without data")
            << 200 << json({{"code", 0}, {"msg", "ok"}}) << Expect::Back << none << QString();
        QTest::newRow("0 with null data")
            << 200 << QByteArray(R"({"code":0,"data":null})") << Expect::Back
            << QJsonValue(QJsonValue::Null) << QString();
        // The msg is filled in on purpose: when the session ends, even a readable text must not
        // reach the error callback.
        QTest::newRow("-1") << 200 << json({{"code", -1}, {"msg", "请重新登录"}})
                            << Expect::SessionEnded << none << QString();
        QTest::newRow("-18") << 200 << json({{"code", -18}, {"msg", "x"}}) << Expect::SessionEnded
                             << none << QString();
        QTest::newRow("-1.5 cut to -1")
            << 200 << QByteArray(R"({"code":-1.5})") << Expect::SessionEnded << none << QString();
        QTest::newRow("code text -5")
            << 200 << QByteArray(R"({"code":"-5"})") << Expect::SessionEnded << none << QString();
        // The first code below the session range is an ordinary refusal again, and its msg goes to
        // the error callback.
        QTest::newRow("-19") << 200 << json({{"code", -19}, {"msg", "账户异常"}}) << Expect::Error
                             << none << QStringLiteral("账户异常");
        QTest::newRow("1") << 200 << json({{"code", 1}, {"msg", "手机号格式不正确"}})
                           << Expect::Error << none << QStringLiteral("手机号格式不正确");
        QTest::newRow("code text 0 is success")
            << 200 << QByteArray(R"({"code":"0","msg":"m","data":[]})") << Expect::Back
            << QJsonValue(QJsonArray()) << QString();
        // Without a whole code nothing tells what the service did: the network text, as for a
        // lost answer.
        QTest::newRow("code 0.5 is no answer")
            << 200 << QByteArray(R"({"code":0.5,"msg":"half"})") << Expect::Error << none << net;
        // Held at the largest 32-bit value, this is a readable code and therefore a refusal with
        // its own msg, unlike 0.5 above, which falls back to the network text.
        QTest::newRow("2^32-1 is not wrapped to -1")
            << 200 << QByteArray(R"({"code":4294967295,"msg":"big"})") << Expect::Error << none
            << QStringLiteral("big");
        QTest::newRow("missing code")
            << 200 << json({{"msg", "无权限"}}) << Expect::Error << none << net;
        QTest::newRow("missing code and msg")
            << 200 << QByteArray("{}") << Expect::Error << none << net;
        QTest::newRow("null code")
            << 200 << QByteArray(R"({"code":null,"msg":"n"})") << Expect::Error << none << net;
        QTest::newRow("msg as number") << 200 << json({{"code", 3}, {"msg", 404}}) << Expect::Error
                                       << none << QStringLiteral("404");
        // The service did answer with a code, so an unusable msg is replaced by the refusal text
        // and not by the network text.
        QTest::newRow("msg as object") << 200 << QByteArray(R"({"code":3,"msg":{"a":1}})")
                                       << Expect::Error << none << core::Envelope::kRefusalText;
        QTest::newRow("non-JSON body")
            << 200 << QByteArray("<html>busy</html>") << Expect::Error << none << net;
        QTest::newRow("empty body") << 200 << QByteArray() << Expect::Error << none << net;
        // The valid envelope inside the list does not count, because the top level has to be an
        // object.
        QTest::newRow("JSON array body")
            << 200 << QByteArray("[{\"code\":0}]") << Expect::Error << none << net;
        QTest::newRow("JSON number body") << 200 << QByteArray("0") << Expect::Error << none << net;
        // The HTTP status is judged before the body: a code of 0 under status 500 is still a
        // failure.
        QTest::newRow("HTTP 500 with an envelope")
            << 500 << json({{"code", 0}, {"data", list}}) << Expect::Error << none << net;
        QTest::newRow("HTTP 404") << 404 << QByteArray("not found") << Expect::Error << none << net;
    }

    void envelope() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(Expect, expect);
        QFETCH(QJsonValue, data);
        QFETCH(QString, message);

        m_server.reply("/product2/list", sandbox::Response::raw(body, "application/json", status));
        // Created before the request so that its finished signal cannot be missed.
        QSignalSpy finished(platform::Network::manager(), &QNetworkAccessManager::finished);
        auto outcome = getData("/product2/list", {{"cursor", "0"}});
        settle(finished, 1);
        // Nothing else arrives later, not even from the time-out.
        platform::Clock::advance(core::ApiRequest::kTimeoutMs * 2);

        switch (expect) {
            case Expect::Back:
                QCOMPARE(outcome->backs, 1);
                QCOMPARE(outcome->errors, 0);
                QCOMPARE(outcome->data, data);
                QCOMPARE(m_sandbox.sessionEnded(), 0);
                break;
            case Expect::Error:
                QCOMPARE(outcome->errors, 1);
                QCOMPARE(outcome->backs, 0);
                QCOMPARE(outcome->message, message);
                QCOMPARE(m_sandbox.sessionEnded(), 0);
                break;
            case Expect::SessionEnded:
                // Neither callback may run here; the end of the session is the only thing that is
                // reported.
                QCOMPARE(outcome->total(), 0);
                QCOMPARE(m_sandbox.sessionEnded(), 1);
                break;
        }
    }

    void stalledReplyTimesOutAfterTenSeconds() {
        m_server.replyNever("/index2/home");
        QSignalSpy finished(platform::Network::manager(), &QNetworkAccessManager::finished);
        auto outcome = getData("/index2/home");
        // The request has to be at the server before the clock is moved, so that the time-out
        // strikes a transfer that is waiting for its reply.
        QTRY_COMPARE(m_server.requestCount("/index2/home"), 1);

        // One millisecond short of the limit nothing may happen; the next step adds the last one
        // and reaches exactly 10000.
        platform::Clock::advance(9999);
        QCOMPARE(outcome->total(), 0);
        platform::Clock::advance(1);
        QTRY_COMPARE(outcome->errors, 1);
        QCOMPARE(outcome->message, core::kNetworkErrorText);
        QCOMPARE(outcome->backs, 0);

        // Goes far past the limit to show that the time-out fires once and that the ended transfer
        // reports nothing more.
        platform::Clock::advance(60000);
        QCOMPARE(outcome->total(), 1);
        QCOMPARE(finished.count(), 1);
    }

    void unreachableServiceFailsWithTheNetworkText() {
        {
            // A server is started and destroyed to obtain a port that was just in use and now
            // refuses connections, instead of guessing a free one.
            sandbox::Server gone;
            QVERIFY(gone.start());
            Session::shared().apiBaseURL = gone.baseUrl();
        }  // nothing listens on that port any more
        auto outcome = getData("/index2/home");
        QTRY_COMPARE(outcome->errors, 1);
        QCOMPARE(outcome->message, core::kNetworkErrorText);
    }

    // The rows without a chosen city expect the default 110000, signed in or not, so the city
    // field is never sent empty.
    void headers_data() {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QByteArray>("expectedCity");
        QTest::newRow("signed out, no city") << false << QString() << QByteArray("110000");
        QTest::newRow("signed in, no city") << true << QString() << QByteArray("110000");
        QTest::newRow("signed in, chosen city") << true << "310000" << QByteArray("310000");
    }

    void headers() {
        QFETCH(bool, signedIn);
        QFETCH(QString, city);
        QFETCH(QByteArray, expectedCity);
        if (signedIn) {
            // The service sends the user id as a number: it goes out as its decimal text.
            Session::shared().userHeaders = {{"appuserid", 10086}, {"appusertoken", "t0k"}};
        }
        // Set in each row, including to the empty string, which is the case that must select the
        // default.
        Session::shared().currentCityCode = city;

        m_server.replyEnvelope("/userbase/getuserinfo", 0, QJsonObject{});
        auto outcome = getData("/userbase/getuserinfo");
        QTRY_COMPARE(outcome->backs, 1);

        const sandbox::RecordedRequest request = m_server.lastRequest("/userbase/getuserinfo");
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.header("deviceagent"), QByteArray("iphone"));
        QCOMPARE(request.header("devicetype"), QByteArray("iPhone9,1"));
        QCOMPARE(request.header("deviceid"), QByteArray("6F9619FF-8B86-D011-B42D-00C04FC964FF"));
        QCOMPARE(request.header("appversion"), QByteArray("3.2.1"));
        QCOMPARE(request.header("appchannel"), QByteArray("appstore"));
        QCOMPARE(request.header("appid"), QByteArray("2"));
        QCOMPARE(request.header("citycode"), expectedCity);
        // Signed out, the two user fields must be absent altogether, not present with an empty
        // value.
        QCOMPARE(request.hasHeader("appuserid"), signedIn);
        QCOMPARE(request.hasHeader("appusertoken"), signedIn);
        if (signedIn) {
            QCOMPARE(request.header("appuserid"), QByteArray("10086"));
            QCOMPARE(request.header("appusertoken"), QByteArray("t0k"));
        }
        QVERIFY(request.body.isEmpty());
    }

    // The user's fields repeat appid from the device and bring a citycode that the session's city
    // then repeats, so both steps of overriding are covered.
    void headerFieldsKeepTheirOrderAndLaterOnesWin() {
        Session::shared().deviceHeaders = {{"deviceagent", "iphone"}, {"appid", "2"}};
        Session::shared().userHeaders = {
            {"appuserid", "7"}, {"appid", "user"}, {"citycode", "999999"}};
        Session::shared().currentCityCode = "440300";
        // With true the session's city is added as the last field; with false, further down, it is
        // left out.
        const auto fields = core::ApiRequest::headerFields(true);
        QStringList names;
        for (const auto& field : fields) {
            names << QString::fromLatin1(field.first);
        }
        // Device fields first, then the user's, then the city; a repeated name keeps its first
        // place and takes the later value.
        QCOMPARE(names, QStringList({"appid", "deviceagent", "appuserid", "citycode"}));
        // The place is the device's, the value the user's: "user" has replaced "2" without moving
        // the field.
        QCOMPARE(fields.at(0).second, QByteArray("user"));
        QCOMPARE(fields.at(3).second, QByteArray("440300"));

        // Without the session's city the user's own citycode stands, so there are still four
        // fields and 999999 shows through.
        const auto noCity = core::ApiRequest::headerFields(false);
        QCOMPARE(noCity.size(), 4);
        QCOMPARE(noCity.at(3).second, QByteArray("999999"));
    }

    void deviceHeadersAreBuiltFromTheDevice() {
        platform::Device::setMachine("iPhone10,3");
        platform::Device::setBundleVersion("4.0.7");
        const QJsonObject headers = core::DeviceHeaders::build();
        // Done before the first check, because a failing QCOMPARE returns at once and would leave
        // the made-up device to the tests that follow.
        platform::Device::reset();
        QCOMPARE(headers.size(), 6);
        QCOMPARE(headers.value("deviceagent").toString(), QStringLiteral("iphone"));
        QCOMPARE(headers.value("devicetype").toString(), QStringLiteral("iPhone10,3"));
        QCOMPARE(headers.value("appversion").toString(), QStringLiteral("4.0.7"));
        QCOMPARE(headers.value("appchannel").toString(), QStringLiteral("appstore"));
        QCOMPARE(headers.value("appid").toString(), QStringLiteral("2"));
        // Upper-case hexadecimal in groups of 8, 4, 4, 4 and 12 digits; the value itself varies,
        // so its form is what can be checked.
        static const QRegularExpression uuid(
            "^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
        QVERIFY(uuid.match(headers.value("deviceid").toString()).hasMatch());
    }

    void paths_data() {
        QTest::addColumn<QString>("basePath");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("received");
        // A leading slash makes the path start at the host: the "/api/" of the base disappears.
        QTest::newRow("absolute replaces the base path") << "/api/"
                                                         << "/product2/list"
                                                         << "/product2/list";
        QTest::newRow("relative is appended") << "/api/"
                                              << "coupon/index"
                                              << "/api/coupon/index";
        // The base is treated as a folder even without its closing slash. Standard URL resolution
        // would drop the last segment and give "/coupon/index".
        QTest::newRow("relative under a base without slash") << "/api"
                                                             << "coupon/index"
                                                             << "/api/coupon/index";
        QTest::newRow("relative under the root") << "/"
                                                 << "wallet/mybind"
                                                 << "/wallet/mybind";
    }

    void paths() {
        QFETCH(QString, basePath);
        QFETCH(QString, path);
        QFETCH(QString, received);
        // Host and port stay those of the running server; only the path is exchanged for the one
        // in the row.
        QUrl base = m_server.baseUrl();
        base.setPath(basePath);
        Session::shared().apiBaseURL = base;
        m_server.replyEnvelope(received, 0, QJsonObject{{"ok", true}});
        auto outcome = getData(path, {{"size", "6"}});
        QTRY_COMPARE(outcome->backs, 1);
        // Looked up under the expected path, which also shows that joining the paths does not lose
        // the query.
        QCOMPARE(m_server.lastRequest(received).queryValue("size"), QStringLiteral("6"));
    }

    // Checks the encoding twice: in the text of the built URL, and by comparing what the server
    // decodes with the original values.
    void queryIsPercentEncoded() {
        const QVariantMap params{{"name", "张三"}, {"q", "a&b=c"}, {"p", "1+1 2"}, {"hash", "#x?"}};
        const QByteArray encoded = core::ApiRequest::url("/s", params).toEncoded();
        // A bare plus is read as a blank by servers that decode queries as form data, so "1+1 2"
        // must become 1%2B1%202, with the blank as %20.
        QVERIFY2(encoded.contains("p=1%2B1%202"), encoded.constData());
        QVERIFY2(encoded.contains("q=a%26b%3Dc"), encoded.constData());
        // Non-ASCII text is encoded as UTF-8, here two characters of three bytes each.
        QVERIFY2(encoded.contains("name=%E5%BC%A0%E4%B8%89"), encoded.constData());

        m_server.replyEnvelope("/s", 0);
        auto outcome = getData("/s", params);
        QTRY_COMPARE(outcome->backs, 1);
        const sandbox::RecordedRequest request = m_server.lastRequest("/s");
        for (auto it = params.cbegin(); it != params.cend(); ++it) {
            QCOMPARE(request.queryValue(it.key()), it.value().toString());
        }
        // An unescaped & in "a&b=c" would add an item, and an unescaped # would cut the query off
        // as a fragment; either changes this count.
        QCOMPARE(request.query.queryItems().size(), params.size());
        QVERIFY(!request.query.query(QUrl::FullyEncoded).contains(QLatin1Char('+')));
    }

    // Three bodies that would lead a living receiver to its success or its error callback, so both
    // are shown to stay silent.
    void deadReceiverHearsNothing_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("success") << QByteArray(R"({"code":0,"data":{}})");
        QTest::newRow("refusal") << QByteArray(R"({"code":5,"msg":"no"})");
        QTest::newRow("not JSON") << QByteArray("oops");
    }

    void deadReceiverHearsNothing() {
        QFETCH(QByteArray, body);
        m_server.reply("/order2/detail", sandbox::Response::raw(body, "application/json"));
        QSignalSpy finished(platform::Network::manager(), &QNetworkAccessManager::finished);
        auto* screen = new QObject;
        auto outcome = getData("/order2/detail", {}, screen);
        // Deleted before the event loop turns again, so the reply cannot have been handled yet.
        delete screen;
        // The manager reports the transfer as finished even when it was cancelled, so one signal
        // is due here although nobody is left to call.
        settle(finished, 1);
        platform::Clock::advance(20000);
        QCOMPARE(outcome->total(), 0);
    }

    // The receiver goes while the service is working on the request: the transfer is aborted,
    // so even a reply that would end the session is never read.
    void deadReceiversRequestIsAborted_data() {
        QTest::addColumn<bool>("whole");
        QTest::newRow("getData") << false;
        QTest::newRow("getHttpRequest") << true;
    }

    void deadReceiversRequestIsAborted() {
        QFETCH(bool, whole);
        auto* screen = new QObject;
        // Deletes the receiver from inside the server's handler, which is the moment when the
        // request has arrived and no reply is out. The pointer is captured by reference so that
        // the test can see it was cleared.
        m_server.setHandler("/order2/detail", [&screen](const sandbox::RecordedRequest&) {
            delete screen;
            screen = nullptr;
            // -3 lies in the range that ends the session, so reading this reply would show in
            // sessionEnded at the end.
            return sandbox::Response::envelope(-3);
        });
        // Serves as the context of the connection and ends it when the test returns, because the
        // lambda refers to a list local to this function.
        QObject watcher;
        QList<QNetworkReply::NetworkError> errors;
        connect(platform::Network::manager(), &QNetworkAccessManager::finished, &watcher,
                [&errors](QNetworkReply* reply) { errors << reply->error(); });
        int calls = 0;
        // Both entry points get the same receiver and count both callbacks in one number, since
        // any call at all is wrong.
        const core::RequestHandle handle =
            whole ? Global::getHttpRequest(
                        "/order2/detail", {}, screen, [&](const QJsonValue&) { ++calls; },
                        [&](const QString&) { ++calls; })
                  : Global::getData(
                        "/order2/detail", {}, screen, [&](const QJsonValue&) { ++calls; },
                        [&](const QString&) { ++calls; });
        QVERIFY(handle.isRunning());
        QTRY_COMPARE(errors.size(), 1);
        QVERIFY(!screen);
        // The error that QNetworkReply reports after abort(); a transfer that ran to its end would
        // show no error here.
        QCOMPARE(errors.first(), QNetworkReply::OperationCanceledError);
        QVERIFY(!handle.isRunning());
        platform::Clock::advance(20000);
        QCoreApplication::processEvents();
        QCOMPARE(calls, 0);
        QCOMPARE(m_sandbox.sessionEnded(), 0);
        // The handler refers to a local variable, so it must be gone before the function returns.
        m_server.removeHandler("/order2/detail");
    }

    // A handle ends its request at once: nothing is called, not even by the time-out, and the
    // end hooks still run.
    void handleAborts() {
        m_server.replyNever("/slow");
        // Runs beside the aborted request as a control: it must still time out, which shows that
        // abort touches its own request alone.
        auto outcome = getData("/slow");
        // Counts into the same outcome as the first request, so the total of 1 at the end leaves
        // no room for a call from the aborted one.
        core::RequestHandle handle = Global::getData(
            "/slow", {}, this, [&](const QJsonValue&) { ++outcome->backs; },
            [&](const QString&) { ++outcome->errors; });
        int ended = 0;
        handle.whenEnded(this, [&ended] { ++ended; });
        QTRY_COMPARE(m_server.requestCount("/slow"), 2);
        QVERIFY(handle.isRunning());
        handle.abort();
        QVERIFY(!handle.isRunning());
        // No event loop turn lies between abort and this check, so the hook has to run inside the
        // abort call.
        QCOMPARE(ended, 1);
        platform::Clock::advance(10000);
        QTRY_COMPARE(outcome->errors, 1);  // the other request timed out meanwhile
        QCOMPARE(outcome->total(), 1);
        handle.abort();  // nothing left to end
        handle.whenEnded(this, [&ended] { ++ended; });
        QCOMPARE(ended, 2);  // an ended request runs the hook at once
    }

    // The end hook runs after the callback, and also for a reply that ends the session, which
    // calls back nothing.
    void whenEndedFollowsEveryEnd_data() {
        // The expected calls are written as one text in order, so that a wrong sequence fails as
        // well as a missing or repeated call.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("calls");
        QTest::newRow("success") << 0 << "back,ended";
        QTest::newRow("refusal") << 2 << "error,ended";
        QTest::newRow("session ends") << -1 << "ended";
    }

    void whenEndedFollowsEveryEnd() {
        QFETCH(int, code);
        QFETCH(QString, calls);
        m_server.replyEnvelope("/s", code, QJsonObject{}, "m");
        QStringList seen;
        const core::RequestHandle handle = Global::getData(
            "/s", {}, this, [&](const QJsonValue&) { seen << "back"; },
            [&](const QString&) { seen << "error"; });
        // Attached after the request was started; this is in time because the reply needs a turn
        // of the event loop to arrive.
        handle.whenEnded(this, [&] { seen << "ended"; });
        // Waits for the hook and not for a callback, since the row that ends the session has no
        // callback. A callback that came after the hook would be missing from the text compared
        // next.
        QTRY_VERIFY(seen.contains("ended"));
        QCOMPARE(seen.join(','), calls);
    }

    void deadReceiverIgnoresTheTimeOut() {
        m_server.replyNever("/slow");
        auto* screen = new QObject;
        auto outcome = getData("/slow", {}, screen);
        // Makes sure the request is under way before its receiver goes, so the time-out that
        // follows would have had something to strike.
        QTRY_COMPARE(m_server.requestCount("/slow"), 1);
        delete screen;
        platform::Clock::advance(10000);
        QCoreApplication::processEvents();
        QCOMPARE(outcome->total(), 0);
    }

    // The code -10000 would be a refusal for getData. Here the object arrives complete in the
    // first callback, including unionid, which lies outside data and would otherwise be lost.
    void getHttpRequestHandsBackTheWholeReply() {
        const QJsonObject reply{{"code", -10000}, {"msg", "wx"}, {"unionid", "u1"}};
        m_server.reply("/user2/wxlogin", sandbox::Response::json(reply));
        QJsonValue got;
        int errors = 0;
        Global::getHttpRequest(
            "/user2/wxlogin", {{"code", "wxcode"}}, this, [&](const QJsonValue& v) { got = v; },
            [&](const QString&) { ++errors; });
        // A default QJsonValue is Null, so becoming an object marks the arrival of the reply.
        QTRY_VERIFY(got.isObject());
        QCOMPARE(got.toObject(), reply);
        QCOMPARE(errors, 0);
        QCOMPARE(m_sandbox.sessionEnded(), 0);
        // This entry point sends the same header fields, down to the default city.
        QCOMPARE(m_server.lastRequest("/user2/wxlogin").header("citycode"), QByteArray("110000"));
    }

    // The error text that Qt composes for a failed HTTP transfer contains the full URL. The query
    // can carry a login code, so the text given to the caller must not repeat it.
    void getHttpRequestFailureTextLeavesOutTheQuery() {
        m_server.reply("/user2/wxlogin", sandbox::Response::raw("down", "text/plain", 502));
        QString message;
        int backs = 0;
        Global::getHttpRequest(
            "/user2/wxlogin", {{"code", "SECRET123456"}}, this, [&](const QJsonValue&) { ++backs; },
            [&](const QString& m) { message = m; });
        // Waiting for a text that is not empty also requires the failure to come with some
        // message.
        QTRY_VERIFY(!message.isEmpty());
        QCOMPARE(backs, 0);
        QVERIFY2(!message.contains("SECRET123456"), qPrintable(message));
    }
};

// As the Q_OBJECT class is defined in this source file, its moc output has to be included after
// it.
BROKER_TEST_MAIN(TestGlobal)
#include "tst_global.moc"
