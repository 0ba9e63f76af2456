// Which requests the network stack may write again. Qt writes a request a second time when its
// connection closes before the answer; for a request that acts, the service then acts twice. This
// test keeps its own list of the requests that act and sends each with its answer lost.
#include <QJsonDocument>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QSet>
#include <QTest>

#include "core/ActingRequests.h"
#include "core/ApiRequest.h"
#include "core/Global.h"
#include "core/Session.h"
#include "platform/Network.h"
#include "sandbox/lib/DemoModules.h"
#include "sandbox/lib/DemoService.h"
#include "support/SandboxFixture.h"
#include "support/TestEnvironment.h"

namespace {

// Every request of the application that asks the service to act, by how it is sent.
const QStringList kActingGets = {
    "/withdraw/apply",
    "/apply/loan",
    "/quick2/createorder",
    "/order2/add",
    "/order2/edit",
    "/neworder/cancel",
    "/shuai2/publish",
    "/shuai2/edit",
    "/shuai2/cancel",
    "/shuai2/complete",
    "/shuai2/qiang",
    "/shuai/save",
    "/activity/create",
    "/activity/modify",
    "/activity/creatorcancle",
    "/activity/pi",
    "/activity/cancle",
    "/partner/join",
    "/partner/push",
    "/assess/add",
    "/assess/edt",
    "/assess/del",
    "/message/delete",
    "/wallet/update",
    "/user/setpaypassword",
    "/wallet/checkpaypasswd",
    "/wallet/unbind",
    "/wallet/bindverify",
    "/chinapnr/bind",
    "/chinapnr/regist",
    "/userbase/attsaveinfo",
    "/userbase/realverify",
    "/userbase/consultantverify",
    "/user2/authenticationmobile",
    "/open/bind",
    "/app/feedback",
    "/user2/login",
    "/open/login",
    "/user/smslogin",
    "/sms2/login",
    "/sms2/authenticationmobile",
    "/sms/bind",
    "/sms/paypassword",
    "/join_group",
    "/quit_group",
};
// The chat service's actions and the photo upload go as POST.
const QStringList kActingPosts = {
    "/upload/static",          "/create_group",   "/update_group", "/request_friend",
    "/delete_friend",          "/update_profile", "/reg",          "/email_login_token",
    "/process_request_friend",
};
// What the demo service answers that only reads (or is the demo's own switchboard).
const QSet<QString> kReads = {
    "/activity/detail",
    "/activity/focus",
    "/activity/my",
    "/activity/new",
    "/activity/pidetail",
    "/app/checkversion",
    "/app/consultantgrade",
    "/apply/record",
    "/assess/detail",
    "/assess/getcitys",
    "/assess/list",
    "/consultant/clientdetail",
    "/consultant/clientlist",
    "/coupon/index",
    "/index/orderrank",
    "/index2/index",
    "/index2/changecity",
    "/insurance/getproductdetailurl",
    "/insurance/orderlist",
    "/message/detail",
    "/message/list",
    "/neworder/detail",
    "/order2/detail",
    "/order2/list",
    "/partner/my",
    "/pay/flow",
    "/pay/flowdetail",
    "/product/calcrebate",
    "/product2/calcrebate",
    "/product2/detail",
    "/product2/list",
    "/quick2/getproducttype",
    "/quick2/productsearch",
    "/shuai2/detail",
    "/shuai2/index",
    "/shuai2/juserinfo",
    "/shuai2/mylist",
    "/shuai2/mypublish",
    "/user2/profile",
    "/userbase/getrongyuntoken",
    "/userbase/getuserbaseinfo",
    "/userbase/getuserinfo",
    "/userbase/getverifystatus",
    "/wallet/mybind",
    "/wallet/mywallet",
    "/wallet/support",
    "/friends",
    "/get_all_group",
    "/get_my_group",
    "/get_group",
    "/get_friend",
    "/profile",
    "/seach_email",
    "/seach_name",
    "/token",
    // The training and activity halls: web pages asked for as "<base>//h5/train".
    "/train",
    "/act",
};

}  // namespace

class TestActingRequests : public QObject {
    Q_OBJECT

private:
    testsupport::SandboxFixture m_sandbox;
    sandbox::Server& m_server = m_sandbox.server();

    // Sends path with its answer lost once the service has read it; how often it arrived.
    int arrivalsWithTheAnswerLost(const QString& path, bool post) {
        m_server.reply(path, sandbox::Response::drop());
        m_server.clearRequests();
        const QNetworkRequest request =
            core::ApiRequest::request(core::ApiRequest::url(path), true);
        QNetworkReply* reply = post ? core::ApiRequest::post(path, request, "a=1")
                                    : core::ApiRequest::get(path, request);
        bool ended = false;
        core::ApiRequest::watch(reply, [&ended](const core::ApiReply&) { ended = true; });
        // Qt writes its copies before it gives up on the request.
        if (!QTest::qWaitFor([&] { return ended; }, 5000)) {
            return -1;
        }
        return m_server.requestCount(path);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_sandbox.start()); }

    void init() { m_sandbox.resetSession("6F9619FF-8B86-D011-B42D-00C04FC964FF"); }

    void actingRequestGoesOutOnce_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("post");
        for (const QString& path : kActingGets) {
            QTest::newRow(qPrintable(path)) << path << false;
        }
        for (const QString& path : kActingPosts) {
            QTest::newRow(qPrintable(path + " (POST)")) << path << true;
        }
    }

    // However the request is sent (getData, submit, the chat layer, the upload), it takes this
    // road: one arrival, and the road says so.
    void actingRequestGoesOutOnce() {
        QFETCH(QString, path);
        QFETCH(bool, post);
        QVERIFY2(core::ActingRequests::acts(path), "not in the table of acting requests");
        QCOMPARE(arrivalsWithTheAnswerLost(path, post), 1);
    }

    // The screens' own road, relative paths and queries included.
    void screensRoadTakesTheTable() {
        m_server.reply("/shuai2/qiang", sandbox::Response::drop());
        m_server.clearRequests();
        QStringList heard;
        core::Global::getData(
            "shuai2/qiang?from=list", {{"orderid", "7"}}, this, [](const QJsonValue&) {},
            [&heard](const QString& text) { heard << text; });
        QTRY_COMPARE(heard.size(), 1);
        QCOMPARE(m_server.requestCount("/shuai2/qiang"), 1);
    }

    // The test can tell the roads apart: a read whose answer is lost is written again.
    void readIsWrittenAgain() {
        QVERIFY(!core::ActingRequests::acts(u"/wallet/mywallet"));
        QVERIFY(arrivalsWithTheAnswerLost("/wallet/mywallet", false) > 1);
    }

    // Every path the demo service answers is known here as acting or reading, and the table of
    // the code holds no path this list does not.
    void everyServedPathIsTold() {
        sandbox::Server server;
        sandbox::DemoService demo(&server);
        sandbox::addDemoModules(demo);
        QVERIFY(demo.loadData());
        demo.install();
        const QSet<QString> acting(QSet<QString>(kActingGets.begin(), kActingGets.end()) +
                                   QSet<QString>(kActingPosts.begin(), kActingPosts.end()));
        QStringList untold;
        for (const QString& path : server.handledPaths()) {
            // The demo's own switchboard, web pages and files are not the API.
            const bool api = !path.startsWith("/demo/") && !path.startsWith("/h5/") &&
                             !path.section('/', -1).contains('.');
            if (api && !acting.contains(path) && !kReads.contains(path)) {
                untold << path;
            }
            QCOMPARE(core::ActingRequests::acts(path), acting.contains(path));
        }
        QVERIFY2(untold.isEmpty(), qPrintable(untold.join(' ')));
        for (const auto& entry : core::ActingRequests::table()) {
            QVERIFY2(acting.contains(QString::fromLatin1(entry.path)), entry.path);
        }
    }

    // Every acting request goes out on a connection of its own, never on one kept from an earlier
    // request, also while another request of this road (a photo upload) holds one: the service
    // may have closed a kept one meanwhile, and a request written on it would be of unknown fate.
    void actingRequestsTakeNewConnections() {
        const QString upload = QStringLiteral("/upload/static");
        const QString feedback = QStringLiteral("/app/feedback");
        m_server.replyEnvelope(upload, 0, QJsonObject{{"fileurl", "photo.jpg"}});
        m_server.replyEnvelope(feedback, 0);
        m_server.holdReplies(upload);
        QObject owner;
        int uploads = 0;
        core::ApiRequest::watch(
            core::ApiRequest::post(
                upload, core::ApiRequest::request(core::ApiRequest::url(upload), false), "photo"),
            [&uploads](const core::ApiReply&) { ++uploads; });
        QTRY_COMPARE(m_server.heldCount(upload), 1);
        for (int i = 1; i <= 3; ++i) {
            bool done = false;
            core::Global::getData(feedback, {{"content", i}}, &owner,
                                  [&done](const QJsonValue&) { done = true; }, {});
            QTRY_VERIFY(done);
        }
        QSet<quint64> connections{m_server.lastRequest(upload).connection};
        for (const sandbox::RecordedRequest& sent : m_server.requests(feedback)) {
            connections.insert(sent.connection);
        }
        QCOMPARE(connections.size(), 4);
        QVERIFY(!connections.contains(0));
        // None of them is kept open for a later request.
        QTRY_COMPARE(m_server.openConnections(), 1);
        m_server.holdReplies(upload, false);
        QVERIFY(m_server.releaseHeld(upload));
        QTRY_COMPARE(uploads, 1);
        QTRY_COMPARE(m_server.openConnections(), 0);
        m_server.removeHandler(upload);
        m_server.removeHandler(feedback);
    }

    // A sign-out empties the cookies of both roads.
    void cookiesAreShared() {
        QNetworkCookieJar* jar = platform::Network::manager()->cookieJar();
        QCOMPARE(platform::Network::freshConnectionManager()->cookieJar(), jar);
        jar->setCookiesFromUrl({QNetworkCookie("s", "1")}, m_server.baseUrl());
        m_server.replyEnvelope("/app/feedback", 0);
        bool done = false;
        core::Global::getData("/app/feedback", {}, this,
                              [&done](const QJsonValue&) { done = true; }, {});
        QTRY_VERIFY(done);
        QCOMPARE(m_server.lastRequest("/app/feedback").header("cookie"), QByteArray("s=1"));
        platform::Network::resetCookies();
        QCOMPARE(platform::Network::freshConnectionManager()->cookieJar(),
                 platform::Network::manager()->cookieJar());
        done = false;
        core::Global::getData("/app/feedback", {}, this,
                              [&done](const QJsonValue&) { done = true; }, {});
        QTRY_VERIFY(done);
        QVERIFY(!m_server.lastRequest("/app/feedback").hasHeader("cookie"));
    }
};

BROKER_TEST_MAIN(TestActingRequests)
#include "tst_actingrequests.moc"
