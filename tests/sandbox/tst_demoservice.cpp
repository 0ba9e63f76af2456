/*
 * Runs the demo service against a real local HTTP server and checks the replies a client would
 * get. Each test that talks to it starts a server, loads a data set into the service, installs it
 * so that its handlers answer, and then sends requests. Between them the tests cover storing an
 * uploaded photo and serving it back, the fixed JSON replies, loading a folder of reply files, and
 * removing the handlers when the service goes first.
 */
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "sandbox/HttpHelpers.h"
#include "sandbox/lib/DemoService.h"
#include "sandbox/lib/Server.h"
#include "support/TestEnvironment.h"

using namespace sandboxtest;
using sandbox::DemoService;
using sandbox::Server;

// The tests share no fixture: each builds its own server and service, so stored files and handlers
// never carry over from one to the next.
class TestDemoService : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void uploadThenDownload();
    // Qt Test pairs this slot with replies() by its "_data" suffix and runs replies() once per
    // row; renaming one alone breaks the pair.
    void replies_data();
    void replies();
    void dataFolder();
    void serviceGoneBeforeServer();
};

void TestDemoService::uploadThenDownload() {
    Server server;
    QVERIFY(server.start());
    // Declared after the server, so it is destroyed before it; the service holds a pointer to that
    // server.
    DemoService demo(&server);
    QVERIFY2(demo.loadData(), qPrintable(demo.errorString()));
    demo.install();
    QNetworkAccessManager nam;

    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    // The bytes are built from this upload's own boundary, so the multipart has to exist first.
    const QByteArray photo = binaryPhoto(multipart->boundary());
    multipart->append(formPart("upfile", photo, "image.jpg", "image/jpeg"));
    const auto reply = post(nam, server.baseUrl().resolved(QUrl("/upload/static")), multipart);
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    const QJsonObject envelope = jsonOf(reply->readAll());
    // The default of -1 keeps a reply with no "code" from passing as 0, which means success.
    QCOMPARE(envelope.value("code").toInt(-1), 0);
    const QJsonObject data = envelope.value("data").toObject();
    const QString fileUrl = data.value("fileurl").toString();
    const QString thumbUrl = data.value("thumburl").toString();
    QVERIFY2(fileUrl.startsWith(server.baseUrl().toString() + "files/"), qPrintable(fileUrl));
    QVERIFY(fileUrl.endsWith(".jpg"));
    QVERIFY(thumbUrl.startsWith(server.baseUrl().toString() + "files/"));
    QVERIFY(thumbUrl != fileUrl);
    // One upload counts as one stored file, although it is given two addresses.
    QCOMPARE(demo.storedFileCount(), 1);

    for (const QString& address : {fileUrl, thumbUrl}) {
        const auto file = send(nam, QUrl(address));
        QCOMPARE(file->error(), QNetworkReply::NoError);
        QCOMPARE(file->header(QNetworkRequest::ContentTypeHeader).toByteArray(),
                 QByteArray("image/jpeg"));
        // The thumbnail address serves the full photo byte for byte; nothing is scaled down.
        QCOMPARE(file->readAll(), photo);
    }
    QCOMPARE(httpStatus(*send(nam, server.baseUrl().resolved(QUrl("/files/none.jpg")))), 404);

    // No "upfile" part: a refusal, nothing stored.
    auto* other = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    other->append(formPart("file", "x", "image.jpg", "image/jpeg"));
    const auto refused = post(nam, server.baseUrl().resolved(QUrl("/upload/static")), other);
    QCOMPARE(jsonOf(refused->readAll()).value("code").toInt(), 1);
    QCOMPARE(demo.storedFileCount(), 1);
}

void TestDemoService::replies_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("query");
    QTest::addColumn<RawHeaders>("headers");
    QTest::addColumn<QByteArray>("expected");

    // Query and header name different cities here, so the row also covers a request where the two
    // disagree.
    QTest::newRow("city with its own group")
        << "/index2/changecity"
        << "citycode=310000" << RawHeaders{{"citycode", "110000"}}
        << QByteArray(
               R"({"code":0,"data":{"kefu":{"kf_team_code":"kf_2001_team"},"isassesscity":"2"}})");
    QTest::newRow("city without valuations")
        << "/index2/changecity"
        << "citycode=440100" << RawHeaders{}
        << QByteArray(
               R"({"code":0,"data":{"kefu":{"kf_team_code":"kf_3001_team"},"isassesscity":"1"}})");
    QTest::newRow("any other city")
        << "/index2/changecity"
        << "citycode=999999" << RawHeaders{}
        << QByteArray(
               R"({"code":0,"data":{"kefu":{"kf_team_code":"kf_9001_team"},"isassesscity":"2"}})");
    // The token is made from the "appuserid" header: 42 gives "demo-token-42".
    QTest::newRow("IM token of the user")
        << "/userbase/getrongyuntoken"
        << "" << RawHeaders{{"appuserid", "42"}}
        << QByteArray(R"({"code":0,"data":{"rongyun":{"token":"demo-token-42"}}})");
    QTest::newRow("IM token without user")
        << "/userbase/getrongyuntoken"
        << "" << RawHeaders{} << QByteArray(R"({"code":1,"msg":"请先登录"})");
    QTest::newRow("unknown path") << "/no/such/path"
                                  << "a=1" << RawHeaders{}
                                  << QByteArray(R"({"code":1,"msg":"未知接口"})");
}

void TestDemoService::replies() {
    QFETCH(QString, path);
    QFETCH(QString, query);
    QFETCH(RawHeaders, headers);
    QFETCH(QByteArray, expected);

    Server server;
    QVERIFY(server.start());
    DemoService demo(&server);
    QVERIFY2(demo.loadData(), qPrintable(demo.errorString()));
    demo.install();

    QNetworkAccessManager nam;
    QUrl url = server.baseUrl().resolved(QUrl(path));
    url.setQuery(query);
    const auto reply = send(nam, url, "GET", {}, headers);
    // Holds for the refusal rows too: a refusal is a normal HTTP reply with code 1 in its
    // envelope.
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    // Compared as parsed JSON, so key order and spacing do not matter.
    QCOMPARE(QJsonDocument::fromJson(reply->readAll()), QJsonDocument::fromJson(expected));
}

void TestDemoService::dataFolder() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A failed QVERIFY here returns from the lambda only: the test is marked failed but carries
    // on. The file is closed, and so fully written, when f goes out of scope.
    auto write = [&dir](const QString& name, const QByteArray& text) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write("a.json", R"({"/x/y": {"code": 0, "data": "one"}, "/x/z": [1]})");
    // "/x/y" is in a.json as well, and the value from b.json, "two", is the one served. "note" has
    // no leading slash and must not become a path.
    write("b.json", R"({"note": "later files win", "/x/y": {"code": 0, "data": "two"},
                        "/by/header": {"byHeader": "appuserid", "cases": {"1": {"code": 0}},
                                       "default": {"code": 2}}})");
    // Not valid JSON, so loading would fail if files without the .json ending were parsed.
    write("ignored.txt", "not json");

    Server server;
    QVERIFY(server.start());
    DemoService demo(&server);
    QVERIFY2(demo.loadData(dir.path()), qPrintable(demo.errorString()));
    QCOMPARE(demo.data().paths(), (QStringList{"/by/header", "/x/y", "/x/z"}));
    QVERIFY(!demo.data().contains(QStringLiteral("note")));
    demo.install();

    QNetworkAccessManager nam;
    const auto get = [&](const char* path, const RawHeaders& headers = {}) {
        return send(nam, server.baseUrl().resolved(QUrl(QString::fromLatin1(path))), "GET", {},
                    headers)
            ->readAll();
    };
    QCOMPARE(get("/x/y"), QByteArray(R"({"code":0,"data":"two"})"));
    QCOMPARE(get("/x/z"), QByteArray("[1]"));
    // The header is sent as "AppUserId" while the data says "appuserid": names match whatever
    // their case. The value "1" picks that case; with no header the "default" reply is served.
    QCOMPARE(get("/by/header", {{"AppUserId", "1"}}), QByteArray(R"({"code":0})"));
    QCOMPARE(get("/by/header"), QByteArray(R"({"code":2})"));
    QVERIFY(server.hasHandler(QStringLiteral("/upload/static")));  // code handlers still there

    // Cut off after the colon. One unreadable file fails the whole folder, even with a.json and
    // b.json intact, and the error names the file.
    write("c.json", R"({"/broken": )");
    DemoService broken(&server);
    QVERIFY(!broken.loadData(dir.path()));
    QVERIFY(broken.errorString().contains(QStringLiteral("c.json")));
    // A folder that does not exist is a failure too, not an empty data set.
    DemoService missing(&server);
    QVERIFY(!missing.loadData(dir.filePath(QStringLiteral("nowhere"))));
}

void TestDemoService::serviceGoneBeforeServer() {
    Server server;
    QVERIFY(server.start());
    auto demo = std::make_unique<DemoService>(&server);
    QVERIFY(demo->loadData());
    demo->install();
    QVERIFY(server.hasHandler(QStringLiteral("/index2/changecity")));
    // Destroying the service must take its handlers off the server, which lives on and would
    // otherwise call into a deleted object.
    demo.reset();
    QVERIFY(!server.hasHandler(QStringLiteral("/index2/changecity")));
    QVERIFY(!server.hasHandler(QStringLiteral("/upload/static")));
    QNetworkAccessManager nam;
    // The server now answers by itself with 404; while a service is installed, an unknown path
    // gets a code 1 envelope instead.
    QCOMPARE(httpStatus(*send(nam, server.baseUrl().resolved(QUrl("/upload/static")))), 404);
}

// The .moc include below is needed because a Q_OBJECT class is defined in this .cpp rather than in
// a header.
BROKER_TEST_MAIN(TestDemoService)
#include "tst_demoservice.moc"
