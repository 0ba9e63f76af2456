// The demo's push console, the chat partners' records and the support agent, against a real
// relay and real kit clients.
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

#include "HttpHelpers.h"
#include "kits/KitCloud.h"
#include "kits/push/PushKit.h"
#include "kits/supportchat/SupportChatChannel.h"
#include "sandbox/lib/DemoPushDesk.h"
#include "sandbox/lib/DemoService.h"
#include "sandbox/lib/DemoTransfers.h"
#include "sandbox/lib/DemoUserDirectory.h"
#include "sandbox/lib/KitRelay.h"
#include "sandbox/lib/Server.h"
#include "sandbox/lib/SupportAgent.h"
#include "support/TestEnvironment.h"

using kits::push::PushKit;
using sandbox::SupportAgent;

// Exercises the demo's push desk, user directory, transfers and support agent with real kit
// clients connected to a relay. The server and the relay start once and serve the whole run, while
// each test builds the sandbox object it needs on its own stack. Requests go in over HTTP through
// get(), and effects are read from the replies, from the relay's lists and from the signals of the
// shared PushKit and SupportChatChannel. Those clients are process-wide, so cleanup() resets them
// after every test and data row.
class DemoPushTest : public QObject {
    Q_OBJECT

private:
    sandbox::Server m_server;
    // Lives across tests, so an app from an earlier row can still be listed for a moment after its
    // client was reset. Tests wait for the exact alias list before they rely on it.
    sandbox::KitRelay m_relay;
    QNetworkAccessManager m_nam;

    QJsonObject get(const QString& path, const QList<QPair<QString, QString>>& query = {}) {
        QUrl url = m_server.baseUrl().resolved(QUrl(path));
        QUrlQuery q;
        for (const auto& [key, value] : query) {
            // QUrlQuery leaves "+" as it is, and a receiver may read it as a space. Encoding the
            // value first turns "C+1&2" into "C%2B1%262", so both characters arrive as data. Keys
            // are passed as they are and must be plain.
            q.addQueryItem(key, QString::fromUtf8(QUrl::toPercentEncoding(value)));
        }
        url.setQuery(q);
        auto reply = sandboxtest::send(m_nam, url);
        return sandboxtest::jsonOf(reply->readAll());
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_server.start());
        QVERIFY(m_relay.start());
        // Comes after start(), when the relay's address is known, and before a test lets a kit
        // client connect.
        kits::KitCloud::setRelayBase(m_relay.baseUrl());
    }
    void cleanup() {
        PushKit::resetShared();
        kits::supportchat::SupportChatChannel::shared()->close();
    }

    // A person pushes any type, text and alert to one user or to every app.
    void pushReachesTheApp_data() {
        QTest::addColumn<QString>("alias");
        // The number of apps the desk reports as reached. The one connected app has the alias
        // "u1", so "u1" and the empty alias both give 1, and "u2" gives 0.
        QTest::addColumn<int>("reached");
        QTest::newRow("the user") << "u1" << 1;
        QTest::newRow("every app") << "" << 1;
        QTest::newRow("another user") << "u2" << 0;
    }
    void pushReachesTheApp() {
        QFETCH(QString, alias);
        QFETCH(int, reached);
        sandbox::DemoPushDesk desk(&m_server, &m_relay);
        desk.install();
        PushKit* push = PushKit::shared();
        // Watches from before the setup call, so the registration cannot slip past unseen.
        QSignalSpy registered(&m_relay, &sandbox::KitRelay::pushClientRegistered);
        push->setupWithOption({}, "key", "Publish channel", true, "device");
        push->setAlias("u1");
        QTRY_COMPARE(registered.size(), 1);
        QTRY_COMPARE(m_relay.pushAliases(), QStringList{"u1"});  // an earlier app has gone
        // Attached once the alias is known to the relay and before the push is sent, so the one
        // notification counted below belongs to this request.
        QSignalSpy received(push, &PushKit::remoteNotificationReceived);

        const QJsonObject reply =
            get("/demo/push",
                {{"type", "5"}, {"txt", "C+1&2"}, {"alert", "您获得一张新票券"}, {"alias", alias}});
        QCOMPARE(reply.value("code").toInt(), 0);
        QCOMPARE(reply.value("data").toObject().value("reached").toInt(), reached);
        // Nothing was delivered to this app, so there is no payload to wait for.
        if (reached == 0) {
            return;
        }
        QTRY_COMPARE(received.size(), 1);
        // type and txt sit at the top level of the payload, while the alert is nested under "aps".
        const QVariantMap payload = received.first().first().toMap();
        QCOMPARE(payload.value("type").toString(), QStringLiteral("5"));
        // The text comes back unchanged after the query, the desk and the relay, "+" and "&"
        // included.
        QCOMPARE(payload.value("txt").toString(), QStringLiteral("C+1&2"));
        QCOMPARE(payload.value("aps").toMap().value("alert").toString(),
                 QStringLiteral("您获得一张新票券"));
    }

    // A desk may be built with a null relay; a push then answers with code 1 and does not fail
    // silently.
    void pushWithoutRelay() {
        sandbox::DemoPushDesk desk(&m_server, nullptr);
        desk.install();
        const QJsonObject reply = get("/demo/push", {{"type", "2"}});
        QCOMPARE(reply.value("code").toInt(), 1);
    }

    // Long fields are cut so a frame stays within the relay's limit.
    void longFieldsAreCut() {
        sandbox::DemoPushDesk desk(&m_server, &m_relay);
        desk.install();
        // The alert of 5000 characters must come back at exactly kMaxFieldChars. The reply echoes
        // the payload, so no app has to be connected to see the cut.
        const QJsonObject reply = get("/demo/push", {{"type", "1"}, {"alert", QString(5000, 'a')}});
        const QJsonObject payload = reply.value("data").toObject().value("payload").toObject();
        QCOMPARE(payload.value("aps").toObject().value("alert").toString().size(),
                 sandbox::DemoPushDesk::kMaxFieldChars);
    }

    // The console page lists the connected apps, escaped.
    void consolePage() {
        sandbox::DemoPushDesk desk(&m_server, &m_relay);
        desk.install();
        PushKit* push = PushKit::shared();
        push->setupWithOption({}, "key", "Publish channel", true, "device");
        push->setAlias("<b>u1</b>");
        // The relay keeps the alias raw, markup included; the escaping checked below is therefore
        // the page's own work.
        QTRY_COMPARE(m_relay.pushAliases(), QStringList{"<b>u1</b>"});
        auto reply = sandboxtest::send(m_nam, m_server.baseUrl().resolved(QUrl("/demo")));
        const QString html = QString::fromUtf8(reply->readAll());
        // Compares only the beginning, because a charset may follow the media type.
        QVERIFY(
            reply->header(QNetworkRequest::ContentTypeHeader).toString().startsWith("text/html"));
        QVERIFY(html.contains("action=\"/demo/push\""));
        // Both checks are needed: the escaped alias must be on the page, and the raw one must not
        // appear anywhere else in it.
        QVERIFY(html.contains("&lt;b&gt;u1&lt;/b&gt;"));
        QVERIFY(!html.contains("<b>u1</b>"));
    }

    // Chat partners' records by id: known users by their record, others with a demo name.
    void userBaseInfo_data() {
        QTest::addColumn<QString>("userids");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("known") << "10001" << 0 << QStringList{"演示顾问"};
        QTest::newRow("unknown") << "2001" << 0 << QStringList{"顾问2001"};
        // An id without a record is named after its last four characters: 98765 becomes 顾问8765,
        // and 2001 keeps all of its digits.
        QTest::newRow("several") << "10001,98765" << 0 << QStringList{"演示顾问", "顾问8765"};
        // A malformed id is dropped without failing the request, so the valid one next to it is
        // still answered. With no id at all the code is 1.
        QTest::newRow("bad id skipped") << "../x,10001" << 0 << QStringList{"演示顾问"};
        QTest::newRow("none") << "" << 1 << QStringList();
    }
    void userBaseInfo() {
        QFETCH(QString, userids);
        QFETCH(int, code);
        QFETCH(QStringList, names);
        sandbox::DemoUserDirectory users(&m_server);
        // Stands in for the account records. An empty object means that the id is unknown, and the
        // directory then makes up the demo name.
        users.setLookup([](const QString& id) {
            return id == QLatin1String("10001") ? QJsonObject{{"nickname", "演示顾问"},
                                                              {"avatar", "https://a.example/1.jpg"}}
                                                : QJsonObject();
        });
        users.install();
        const QJsonObject reply = get("/userbase/getuserbaseinfo", {{"userids", userids}});
        QCOMPARE(reply.value("code").toInt(), code);
        // An error reply has no list and yields an empty array here, which matches the empty names
        // of the last row.
        const QJsonArray list = reply.value("data").toObject().value("list").toArray();
        QStringList got;
        for (const QJsonValue& user : list) {
            got.append(user.toObject().value("nickname").toString());
            QVERIFY(!user.toObject().value("userid").toString().isEmpty());
        }
        // Compares order as well as content: the records come back in the order the ids were asked
        // for.
        QCOMPARE(got, names);
    }

    // The demo data of the items pushed notifications open.
    void pushedItemsData_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("param");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("code");
        // Empty for the rows that expect an error, where there is no data to look into.
        QTest::addColumn<QString>("field");  // a key the data must hold
        QTest::newRow("order") << "/neworder/detail"
                               << "orderid"
                               << "1001" << 0 << "orderid";
        QTest::newRow("order missing") << "/neworder/detail"
                                       << "orderid"
                                       << "404" << 1 << "";
        QTest::newRow("transfer") << "/shuai2/detail"
                                  << "orderid"
                                  << "5001" << 0 << "c_jname";
        QTest::newRow("transfer missing") << "/shuai2/detail"
                                          << "orderid"
                                          << "404" << 1 << "";
    }
    void pushedItemsData() {
        QFETCH(QString, path);
        QFETCH(QString, param);
        QFETCH(QString, value);
        QFETCH(int, code);
        QFETCH(QString, field);
        sandbox::DemoService demo(&m_server);
        // Added before loadData() and install(), so that the module's data is loaded and its paths
        // are served with the rest.
        demo.addModule(std::make_unique<sandbox::DemoTransfers>());
        QVERIFY2(demo.loadData(), qPrintable(demo.errorString()));
        demo.install();
        QList<QPair<QString, QString>> query;
        if (!param.isEmpty()) {
            query.append({param, value});
        }
        const QJsonObject reply = get(path, query);
        QCOMPARE(reply.value("code").toInt(), code);
        if (!field.isEmpty()) {
            QVERIFY(reply.value("data").toObject().contains(field));
        }
    }

    void agentAnswers_data() {
        QTest::addColumn<QJsonObject>("message");
        QTest::addColumn<QString>("contains");
        QTest::newRow("question") << QJsonObject{{"text", "怎么提现？"}} << "「怎么提现？」";
        QTest::newRow("goods card")
            << QJsonObject{{"goods", QJsonObject{{"title", "房产抵押贷 抵押贷款"}}}}
            << "您正在咨询「房产抵押贷 抵押贷款」";
        QTest::newRow("person") << QJsonObject{{"text", "转人工"}} << "人工客服";
        QTest::newRow("empty") << QJsonObject() << "请问有什么可以帮您";
        // A text that is a number counts as no text and gets the same greeting as an empty
        // message.
        QTest::newRow("text not a string") << QJsonObject{{"text", 5}} << "请问有什么可以帮您";
    }
    void agentAnswers() {
        QFETCH(QJsonObject, message);
        QFETCH(QString, contains);
        // Calls the answer function directly, with no relay or channel involved. A failure prints
        // the whole answer, since only a part of it is compared.
        QVERIFY2(SupportAgent::answerFor(message).contains(contains),
                 qPrintable(SupportAgent::answerFor(message)));
    }

    // Through the relay: every message of a signed-in user gets an answer, to that user only.
    void agentAnswersOverTheRelay() {
        // Must exist before the channel opens, so that it is already listening when the first
        // message arrives.
        SupportAgent agent(&m_relay);
        auto* channel = kits::supportchat::SupportChatChannel::shared();
        QSignalSpy received(channel, &kits::supportchat::SupportChatChannel::messageReceived);
        channel->open("u7");
        QVERIFY(channel->send({{"text", "你好"}}));  // queued until the channel is up
        // Waiting for the first answer proves that the queued message was sent once the channel
        // came up.
        QTRY_COMPARE(received.size(), 1);
        const QJsonObject answer = received.first().first().toJsonObject();
        QVERIFY(answer.value("text").toString().contains("你好"));
        QCOMPARE(answer.value("agentName").toString(), SupportAgent::kAgentName);
        // The channel is up by now, so this covers the direct way, where the first message took
        // the queue.
        QVERIFY(channel->send({{"text", "第二个问题"}}));
        QTRY_COMPARE(received.size(), 2);
        // Two messages, two answers: the queued one was neither lost nor answered twice.
        QCOMPARE(agent.answeredCount(), 2);
        QCOMPARE(m_relay.supportChatUsers(), QStringList{"u7"});
    }
};

BROKER_TEST_MAIN(DemoPushTest)
#include "tst_demopush.moc"
