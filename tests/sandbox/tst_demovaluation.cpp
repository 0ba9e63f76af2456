/*
 * Exercises the valuation requests of the demo service over HTTP: listing cities, adding,
 * correcting, paging, viewing and deleting records, and serving photos. A small client struct
 * keeps its own network access and session headers, so a test can act as two users side by side.
 * Each test starts a new server and service, signs in where a user is needed, sends requests, and
 * then compares the JSON reply with the records held by the module itself. Replies carry a code: 0
 * for success, 1 for a refusal and -1 for an ended session.
 */
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTest>
#include <QUrlQuery>
#include <memory>

#include "sandbox/HttpHelpers.h"
#include "sandbox/lib/DemoAccounts.h"
#include "sandbox/lib/DemoService.h"
#include "sandbox/lib/DemoValuation.h"
#include "sandbox/lib/Server.h"
#include "support/TestEnvironment.h"

using namespace sandboxtest;
using sandbox::DemoAccounts;
using sandbox::DemoService;
using sandbox::DemoValuation;

namespace {

// One application: its network access and its signed-in headers.
struct ValuationClient {
    QNetworkAccessManager nam;
    // Empty until signIn() fills it, which is why a fresh client counts as signed out.
    RawHeaders headers;

    // Sends the parameters as a URL query and returns the whole reply object, code and msg
    // included, so that refusals can be checked too. The body is read as soon as send() returns,
    // so send() has to hand back a finished reply.
    QJsonObject get(const QUrl& base, const QString& path, const QVariantMap& params = {}) {
        QUrl url = base.resolved(QUrl(path));
        QUrlQuery query;
        for (auto it = params.cbegin(); it != params.cend(); ++it) {
            query.addQueryItem(it.key(), it.value().toString());
        }
        url.setQuery(query);
        const auto reply = send(nam, url, "GET", {}, headers);
        return jsonOf(reply->readAll());
    }

    // Asks for the SMS code, then logs in with the fixed demo code and a nickname. The id and
    // token from the reply become the headers of later get() calls, and the id is returned for
    // looking up records in the module.
    QString signIn(const QUrl& base, const QString& mobile) {
        get(base, QStringLiteral("/sms2/login"), {{"mobile", mobile}, {"type", "sms"}});
        const QJsonObject data = get(base, QStringLiteral("/user2/login"),
                                     {{"mobile", mobile},
                                      {"smscode", DemoAccounts::kDemoCode},
                                      {"nickname", QStringLiteral("新人")}})
                                     .value("data")
                                     .toObject();
        headers = {{"appuserid", data.value("appuserid").toString().toUtf8()},
                   {"appusertoken", data.value("appusertoken").toString().toUtf8()}};
        return data.value("appuserid").toString();
    }

    // Posts one photo as a multipart form and returns the address the service gave it. No session
    // headers are passed, and a reply without that field gives an empty string.
    QString upload(const QUrl& base) {
        auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        // The photo is built from the form's own boundary, so the multipart object has to exist
        // before its part does.
        multipart->append(
            formPart("upfile", binaryPhoto(multipart->boundary()), "image.jpg", "image/jpeg"));
        const auto reply = post(nam, base.resolved(QUrl("/upload/static")), multipart);
        return jsonOf(reply->readAll()).value("data").toObject().value("fileurl").toString();
    }
};

// A complete request by address that the service accepts. Tests change one field at a time, so a
// refusal can be traced to that field. The empty zonename and remarks are allowed.
QVariantMap byAddress() {
    return {{"atype", "1"},         {"provinceid", "310000"},
            {"citycode", "310115"}, {"address", "世纪大道100号"},
            {"area", "90"},         {"nature", "商品房"},
            {"purpose", "住宅"},    {"floor", "12"},
            {"zonename", ""},       {"remarks", ""}};
}

}  // namespace

class TestDemoValuation : public QObject {
    Q_OBJECT
    std::unique_ptr<sandbox::Server> m_server;
    // Built on a raw pointer to m_server, so it must be destroyed before the server is.
    std::unique_ptr<DemoService> m_demo;

    QUrl base() const { return m_server->baseUrl(); }
    // Looks the module up by type in the running service, giving tests direct access to the
    // records behind the HTTP replies.
    DemoValuation* valuations() const { return m_demo->module<DemoValuation>(); }

private Q_SLOTS:
    void init() {
        m_server = std::make_unique<sandbox::Server>();
        QVERIFY(m_server->start());
        m_demo = std::make_unique<DemoService>(m_server.get());
        m_demo->addModule(std::make_unique<DemoValuation>());
        // A data file that cannot be loaded stops the test here with the service's own error text,
        // before install() puts the paths in place.
        QVERIFY2(m_demo->loadData(), qPrintable(m_demo->errorString()));
        m_demo->install();
    }
    void cleanup() {
        m_demo.reset();
        m_server.reset();
    }

    // The cities, each with its own districts, for anyone.
    void cities() {
        ValuationClient client;
        const QJsonObject reply = client.get(base(), "/assess/getcitys");
        // The default of -1 makes a reply without a code fail; with the usual default of 0 it
        // would pass for a success.
        QCOMPARE(reply.value("code").toInt(-1), 0);
        const QJsonArray list = reply["data"]["list"].toArray();
        QCOMPARE(list.size(), 4);
        QCOMPARE(list[0]["cityname"].toString(), QStringLiteral("北京市"));
        for (const QJsonValue& city : list) {
            QVERIFY(!city["citylist"].toArray().isEmpty());
            for (const QJsonValue& district : city["citylist"].toArray()) {
                // A district shares the first two digits of its city's code, as 310115 does with
                // 310000.
                QVERIFY(district["citycode"].toString().startsWith(
                    city["citycode"].toString().left(2)));
            }
        }
    }

    // Signed out, every other path ends the session.
    void signedOutEndsTheSession() {
        ValuationClient client;
        for (const char* path :
             {"/assess/add", "/assess/edt", "/assess/list", "/assess/detail", "/assess/del"}) {
            // Here the default of 0 is the strict one: a missing code reads as 0 and fails against
            // the expected -1. All paths get the same full parameters, so the missing sign-in is
            // what decides.
            QCOMPARE(
                client.get(base(), QString::fromLatin1(path), byAddress()).value("code").toInt(),
                -1);
        }
    }

    // A request by address needs each of its fields; one without is refused with a message.
    void addressRequest_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("whole") << QString() << QString() << true;
        // Accepted although 110105 does not begin with the 31 of provinceid 310000: the service
        // does not check that the two belong together.
        QTest::newRow("district of another city") << "citycode"
                                                  << "110105" << true;
        for (const char* key :
             {"provinceid", "citycode", "address", "area", "nature", "purpose", "floor", "atype"}) {
            // Blanks one field per row. The key is still sent, with an empty value, and the row is
            // named after it.
            QTest::newRow(key) << QString::fromLatin1(key) << QString() << false;
        }
        QTest::newRow("unknown city") << "provinceid"
                                      << "999999" << false;
        QTest::newRow("area as text") << "area"
                                      << "很大" << false;
        QTest::newRow("other nature") << "nature"
                                      << "别墅" << false;
        // A name of 26 characters is over the limit, while the empty name in the base request
        // passes.
        QTest::newRow("long name") << "zonename" << QString(26, QLatin1Char('x')) << false;
    }
    void addressRequest() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, accepted);
        ValuationClient client;
        // The new user starts without records, so the count after the request is exactly 1 or 0.
        const QString user = client.signIn(base(), DemoAccounts::kDemoNewUserMobile);
        QVariantMap params = byAddress();
        if (!key.isEmpty()) {
            params.insert(key, value);
        }
        const QJsonObject reply = client.get(base(), "/assess/add", params);
        QCOMPARE(reply.value("code").toInt(-1), accepted ? 0 : 1);
        // A refusal must also leave nothing behind in the store; the reply code alone would not
        // show that.
        QCOMPARE(valuations()->records(user).size(), accepted ? 1 : 0);
        if (accepted) {
            const QJsonObject record = valuations()->records(user).first();
            QCOMPARE(record["status"].toString(), QStringLiteral("1"));
            QCOMPARE(record["statusname"].toString(), QStringLiteral("评估中"));
            QCOMPARE(record["atype"].toString(), QStringLiteral("1"));
        } else {
            QVERIFY(!reply.value("msg").toString().isEmpty());
        }
    }

    // A request by photos takes only addresses this service handed out, one to four.
    void photoRequest() {
        ValuationClient client;
        const QString user = client.signIn(base(), DemoAccounts::kDemoNewUserMobile);
        const QString first = client.upload(base());
        const QString second = client.upload(base());
        QVERIFY(!first.isEmpty());
        // No photo, a foreign address, and five copies of a valid one are refused with code 1. Two
        // uploaded addresses joined by a comma are accepted with code 0.
        const QList<QPair<QString, int>> cases{
            {QString(), 1},
            {QStringLiteral("https://elsewhere.example/1.jpg"), 1},
            {QStringList(5, first).join(','), 1},
            {first + "," + second, 0}};
        for (const auto& [imgs, code] : cases) {
            const QJsonObject reply =
                client.get(base(), "/assess/add",
                           {{"atype", "2"}, {"imgs", imgs}, {"zonename", ""}, {"remarks", ""}});
            QCOMPARE(reply.value("code").toInt(-1), code);
        }
        // Four requests were sent and one was accepted, so a single record with two images proves
        // that the refused ones stored nothing.
        QCOMPARE(valuations()->records(user).size(), 1);
        QCOMPARE(valuations()->records(user).first()["imgs"].toArray().size(), 2);
    }

    // Only one's own failed requests can be corrected; they run again.
    void editFailedOnly() {
        ValuationClient client;
        const QString user = client.signIn(base(), DemoAccounts::kDemoNewUserMobile);
        QCOMPARE(client.get(base(), "/assess/add", byAddress()).value("code").toInt(-1), 0);
        const QString acode = valuations()->records(user).first()["acode"].toString();
        QVariantMap params = byAddress();
        // The correction names an existing record by acode in place of the kind of request.
        params.remove("atype");
        params.insert("acode", acode);
        // The record has just been added and still has status "1", so correcting it is refused.
        QCOMPARE(client.get(base(), "/assess/edt", params).value("code").toInt(-1), 1);
        // Puts the record into the failed state directly, since no client request in this test
        // does so.
        valuations()->setStatus(user, acode, "5");
        params.insert("floor", "15");
        QCOMPARE(client.get(base(), "/assess/edt", params).value("code").toInt(-1), 0);
        QCOMPARE(valuations()->records(user).first()["floor"].toString(), QStringLiteral("15"));
        // An accepted correction stores the new floor and sends the record back to status "1", as
        // if newly added.
        QCOMPARE(valuations()->records(user).first()["status"].toString(), QStringLiteral("1"));
        // Another user's number is unknown here.
        ValuationClient other;
        other.signIn(base(), DemoAccounts::kDemoMobile);
        QCOMPARE(other.get(base(), "/assess/edt", params).value("code").toInt(-1), 1);
    }

    // The demo consultant's records page by ten under every filter; a new user has none.
    void listPages_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QList<int>>("pages");
        // Pages of 10, 10 and 4 make 24 records, the sum of the 12, 4 and 8 under the three
        // filters below. The closing 0 checks that paging past the end gives an empty list.
        QTest::newRow("all") << QString() << QList<int>{10, 10, 4, 0};
        QTest::newRow("assessing") << "assessing" << QList<int>{10, 2, 0};
        QTest::newRow("assessed") << "assessed" << QList<int>{4, 0};
        QTest::newRow("failed") << "assessfaild" << QList<int>{8, 0};
    }
    void listPages() {
        QFETCH(QString, filter);
        QFETCH(QList<int>, pages);
        ValuationClient client;
        client.signIn(base(), DemoAccounts::kDemoMobile);
        // The first request has an empty cursor with action "new"; the following ones send the
        // last row's cursor with "history" to go further back.
        QString cursor;
        QString action = QStringLiteral("new");
        QSet<QString> seen;
        for (int expected : pages) {
            const QJsonObject reply = client.get(
                base(), "/assess/list",
                {{"searchstatus", filter}, {"cursor", cursor}, {"size", "10"}, {"action", action}});
            const QJsonArray rows = reply["data"]["list"].toArray();
            QCOMPARE(rows.size(), expected);
            for (const QJsonValue& row : rows) {
                QCOMPARE(row.toObject().size(), 14);
                // A number seen twice would mean that two pages overlap.
                QVERIFY(!seen.contains(row["acode"].toString()));
                seen.insert(row["acode"].toString());
            }
            // An empty page has no last row, so the cursor is left as it was.
            if (!rows.isEmpty()) {
                cursor = rows.last()["cursor"].toString();
            }
            action = QStringLiteral("history");
        }
        ValuationClient newcomer;
        newcomer.signIn(base(), DemoAccounts::kDemoNewUserMobile);
        const QJsonObject none =
            newcomer.get(base(), "/assess/list", {{"size", "10"}, {"cursor", ""}});
        QCOMPARE(none.value("code").toInt(-1), 0);
        QCOMPARE(none.value("data").toObject().value("list").toArray().size(), 0);
    }

    // The detail carries the steps; running records cannot be deleted, finished ones can.
    void detailAndDelete() {
        ValuationClient client;
        const QString user = client.signIn(base(), DemoAccounts::kDemoMobile);
        QString running;
        QString finished;
        // Keeps the last record found in status "1" and in status "6". The seeds of the demo user
        // must hold at least one of each for the rest of the test to work.
        for (const QJsonObject& r : valuations()->records(user)) {
            if (r["status"] == "1") {
                running = r["acode"].toString();
            } else if (r["status"] == "6") {
                finished = r["acode"].toString();
            }
        }
        const QJsonObject detail = client.get(base(), "/assess/detail", {{"acode", finished}});
        QCOMPARE(detail.value("code").toInt(-1), 0);
        QCOMPARE(detail["data"]["proccess"].toArray().size(), 2);
        const QJsonArray extra = detail["data"]["proccess"].toArray().at(1)["extra"].toArray();
        // The values in extra are of mixed type, a number first and then a string, so a reader of
        // this list must handle both.
        QVERIFY(extra.at(0)["value"].isDouble());
        QVERIFY(extra.at(1)["value"].isString());
        QCOMPARE(detail["data"]["offlineproccess"].toArray().size(), 2);
        QCOMPARE(client.get(base(), "/assess/del", {{"acode", running}}).value("code").toInt(-1),
                 1);
        // Counted after the refused deletion, so the comparison below measures the accepted one
        // alone.
        const int before = int(valuations()->records(user).size());
        QCOMPARE(client.get(base(), "/assess/del", {{"acode", finished}}).value("code").toInt(-1),
                 0);
        QCOMPARE(valuations()->records(user).size(), before - 1);
        // Once deleted, the record's number is as unknown to the detail call as one that never
        // existed.
        QCOMPARE(
            client.get(base(), "/assess/detail", {{"acode", finished}}).value("code").toInt(-1), 1);
    }

    // The demo photos are served.
    void photosServed() {
        ValuationClient client;
        // Fills in photo number 1 and drops the first character of the pattern before resolving it
        // against the server's address.
        const auto reply =
            send(client.nam, base().resolved(QUrl(DemoValuation::kPhotoPath.arg(1).mid(1))));
        QCOMPARE(httpStatus(*reply), 200);
        // These are the first four bytes of the PNG signature. The hex escape ends before the P,
        // since P is not a hex digit.
        QVERIFY(reply->readAll().startsWith("\x89PNG"));
    }
};

QTEST_MAIN(TestDemoValuation)
#include "tst_demovaluation.moc"
