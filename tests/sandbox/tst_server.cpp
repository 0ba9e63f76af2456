/*
 * Runs the sandbox HTTP server on the loopback address against Qt's own network client, and the
 * multipart parser directly on byte strings. Tests that need a server create their own, so
 * handlers and recorded requests do not leak from one to the next. The usual path is to start the
 * server, script a reply for a path, send a request, then check both what the client received and
 * what the server recorded. The server has to be started before its base URL is used. Tests with
 * hanging or held replies wait in ways that keep the event loop running, because client traffic
 * depends on it.
 */
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "core/ApiRequest.h"
#include "sandbox/HttpHelpers.h"
#include "sandbox/lib/DemoFaultDesk.h"
#include "sandbox/lib/MultipartParser.h"
#include "sandbox/lib/Server.h"
#include "support/TestEnvironment.h"

using sandbox::MultipartParser;
using sandbox::MultipartPart;
using sandbox::Response;
using sandbox::Server;

using namespace sandboxtest;

// Qt Test runs the private slots in the order declared here and uses a slot ending in _data to
// fill the rows of its namesake, so a helper put among them would run as a test.
class TestServer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void scriptedReplies_data();
    void scriptedReplies();
    void recordsRequests();
    void queryIsFormDecoded_data();
    void queryIsFormDecoded();
    void unknownPathsAndFallback();
    void multipartOverHttp();
    void multipartParser_data();
    void multipartParser();
    void stallNeverAnswers();
    void faultDeskSpoilsOneReplyAfterActing_data();
    void faultDeskSpoilsOneReplyAfterActing();
    void destroyingServerWithStalledRequest();
    void countsOpenConnections();
    void heldRepliesArriveInReleaseOrder();
    void https();
};

// Each row pairs a scripted response with what the client must see. Only the HTTP status decides
// Qt's error: a refusal such as code -19 or a garbage body under status 200 still counts as a
// success.
void TestServer::scriptedReplies_data() {
    QTest::addColumn<Response>("response");
    QTest::addColumn<int>("status");
    QTest::addColumn<QNetworkReply::NetworkError>("error");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");

    // Just a short name for NoError, which is why the html and empty rows use it as well.
    const auto json = QNetworkReply::NoError;
    QTest::newRow("envelope with object")
        << Response::envelope(0, QJsonObject{{"a", 1}}) << 200 << json
        << QByteArray(R"({"code":0,"data":{"a":1}})") << QByteArray("application/json");
    QTest::newRow("envelope with list")
        << Response::envelope(0, QJsonArray{1, "x"}) << 200 << json
        << QByteArray(R"({"code":0,"data":[1,"x"]})") << QByteArray("application/json");
    // A null data value leaves the key out of the envelope instead of writing "data":null, so the
    // expected body has only code and msg.
    QTest::newRow("refusal with msg")
        << Response::envelope(-19, QJsonValue(), QStringLiteral("操作失败")) << 200 << json
        << QByteArray(R"({"code":-19,"msg":"操作失败"})") << QByteArray("application/json");
    QTest::newRow("json scalar") << Response::json(QStringLiteral("text")) << 200 << json
                                 << QByteArray(R"("text")") << QByteArray("application/json");
    QTest::newRow("garbage body") << Response::raw("<html>oops{", "text/html") << 200 << json
                                  << QByteArray("<html>oops{") << QByteArray("text/html");
    // raw() without further arguments means status 200 and text/plain, and the content type is
    // sent even when the body is empty.
    QTest::newRow("empty body") << Response::raw({}) << 200 << json << QByteArray()
                                << QByteArray("text/plain");
    QTest::newRow("404") << Response::raw("gone", "text/plain", 404) << 404
                         << QNetworkReply::ContentNotFoundError << QByteArray("gone")
                         << QByteArray("text/plain");
    // Status and body are independent: the client reports a server error and can still read the
    // envelope.
    QTest::newRow("500 with envelope")
        << Response::json(QJsonObject{{"code", 0}}, 500) << 500
        << QNetworkReply::InternalServerError << QByteArray(R"({"code":0})")
        << QByteArray("application/json");
    QTest::newRow("503") << Response::raw("busy", "text/plain", 503) << 503
                         << QNetworkReply::ServiceUnavailableError << QByteArray("busy")
                         << QByteArray("text/plain");
}

void TestServer::scriptedReplies() {
    QFETCH(Response, response);
    QFETCH(int, status);
    QFETCH(QNetworkReply::NetworkError, error);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);

    Server server;
    QVERIFY(server.start());
    // QFETCH made a local copy, so the row itself is untouched. Adding the header here checks for
    // each row that extra headers get through, error statuses included.
    response.headers.insert("X-Sandbox", "scripted");
    server.reply(QStringLiteral("/index2/index"), response);

    QNetworkAccessManager nam;
    const auto reply = send(nam, server.baseUrl().resolved(QUrl("/index2/index")));
    QVERIFY(reply->isFinished());
    QCOMPARE(reply->error(), error);
    QCOMPARE(httpStatus(*reply), status);
    QCOMPARE(reply->readAll(), body);
    QCOMPARE(reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(), contentType);
    QCOMPARE(reply->rawHeader("X-Sandbox"), QByteArray("scripted"));
}

void TestServer::recordsRequests() {
    Server server;
    QVERIFY(server.start());
    QCOMPARE(server.baseUrl().toString(),
             QStringLiteral("http://127.0.0.1:%1/").arg(server.port()));
    server.replyEnvelope(QStringLiteral("/user2/login"), 0);
    server.replyEnvelope(QStringLiteral("/app/feedback"), 0);
    // Must exist before the first request, as a spy holds only the signals sent after its
    // creation.
    QSignalSpy received(&server, &Server::requestReceived);
    // Asked for, the log names each arrival's path, never its query or body.
    static QStringList logged;
    // The list is static because a lambda passed as a message handler has to convert to a plain
    // function pointer and so cannot capture. It outlives the call and is emptied for that reason.
    logged.clear();
    QLoggingCategory::setFilterRules(QStringLiteral("sandbox.requests.info=true"));
    // The handler is process-wide. While it is installed, messages of other categories are
    // dropped.
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext& context, const QString& message) {
            if (qstrcmp(context.category, "sandbox.requests") == 0) {
                logged.append(message);
            }
        });

    QNetworkAccessManager nam;
    QUrl url = server.baseUrl().resolved(QUrl("/user2/login"));
    // The name is percent-encoded UTF-8; the recorded request must give it back as 张三, while the
    // log line below shows the path without any of this.
    url.setQuery(QStringLiteral("phone=13800138000&name=%E5%BC%A0%E4%B8%89"));
    send(nam, url, "GET", {},
         {{"AppUserId", "7"}, {"citycode", "110000"}, {"X-Mixed-Case", "Value"}});
    // The line break inside the body must be stored as sent and not be taken for the end of the
    // body.
    send(nam, server.baseUrl().resolved(QUrl("/app/feedback")), "POST", "hello\r\nworld",
         {{"Content-Type", "text/plain"}});
    // Put back before the first check that follows, because a failing QCOMPARE returns from the
    // function at once and would leave the handler and the filter rule in place for later tests.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    QCOMPARE(logged, QStringList({"request /user2/login", "request /app/feedback"}));

    QCOMPARE(server.requests().size(), 2);
    const sandbox::RecordedRequest login = server.lastRequest(QStringLiteral("/user2/login"));
    QCOMPARE(login.method, QByteArray("GET"));
    QCOMPARE(login.path, QStringLiteral("/user2/login"));
    QCOMPARE(login.queryValue(QStringLiteral("phone")), QStringLiteral("13800138000"));
    QCOMPARE(login.queryValue(QStringLiteral("name")), QStringLiteral("张三"));
    // Header names are stored in lower case, so a direct lookup in the map needs "appuserid".
    // header() and hasHeader() ignore the case of the name they are given.
    QVERIFY(login.headers.contains("appuserid"));
    QVERIFY(login.headers.contains("x-mixed-case"));
    QVERIFY(!login.headers.contains("AppUserId"));
    QCOMPARE(login.header("APPUSERID"), QByteArray("7"));
    QCOMPARE(login.header("citycode"), QByteArray("110000"));
    QCOMPARE(login.header("x-mixed-case"), QByteArray("Value"));
    QVERIFY(login.hasHeader("Host"));
    QVERIFY(!login.hasHeader("appusertoken"));
    QVERIFY(login.body.isEmpty());
    // Parts are filled only for a multipart body; here and for the plain text post below the list
    // stays empty.
    QVERIFY(login.parts.isEmpty());

    const sandbox::RecordedRequest feedback = server.lastRequest(QStringLiteral("/app/feedback"));
    QCOMPARE(feedback.method, QByteArray("POST"));
    QCOMPARE(feedback.body, QByteArray("hello\r\nworld"));
    QVERIFY(feedback.parts.isEmpty());

    QCOMPARE(server.requestCount(QStringLiteral("/user2/login")), 1);
    QCOMPARE(server.requests(QStringLiteral("/app/feedback")).size(), 1);
    // For a path that was not requested, lastRequest gives a record with an empty method, which is
    // how a caller can tell.
    QVERIFY(server.lastRequest(QStringLiteral("/never/called")).method.isEmpty());
    QTRY_COMPARE(received.size(), 2);
    // The signal carries the path as its first argument, in order of arrival.
    QCOMPARE(received.at(0).at(0).toString(), QStringLiteral("/user2/login"));
    QCOMPARE(received.at(1).at(0).toString(), QStringLiteral("/app/feedback"));

    server.clearRequests();
    QVERIFY(server.requests().isEmpty());
    QCOMPARE(server.requestCount(QStringLiteral("/user2/login")), 0);
}

// The rows fix the order of decoding: split at & and =, turn plus into a blank, then undo the
// percent codes. Done the other way round, a%2Bb would become a+b and then "a b".
void TestServer::queryIsFormDecoded_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("value");
    QTest::newRow("utf-8") << "q=%E5%8C%97%E4%BA%AC" << QStringLiteral("北京");
    QTest::newRow("plus is a blank") << "q=a+b"
                                     << "a b";
    QTest::newRow("encoded plus") << "q=a%2Bb"
                                  << "a+b";
    // The encoded & and = belong to the value. Decoding before splitting would cut q down to "a".
    QTest::newRow("encoded separators") << "q=a%26b%3Dc%3F%23&x=1"
                                        << "a&b=c?#";
    QTest::newRow("empty value") << "x=1&q="
                                 << "";
    // A missing key and an empty value give the same result, so queryValue alone cannot tell them
    // apart.
    QTest::newRow("missing") << "x=1"
                             << "";
}

void TestServer::queryIsFormDecoded() {
    QFETCH(QString, query);
    QFETCH(QString, value);
    Server server;
    QVERIFY(server.start());
    server.replyEnvelope(QStringLiteral("/q"), 0);
    QNetworkAccessManager nam;
    QUrl url = server.baseUrl().resolved(QUrl("/q"));
    // The rows are already encoded; strict mode takes them as they stand, without trying to repair
    // them.
    url.setQuery(query, QUrl::StrictMode);
    QCOMPARE(send(nam, url)->error(), QNetworkReply::NoError);
    QCOMPARE(server.lastRequest(QStringLiteral("/q")).queryValue(QStringLiteral("q")), value);
}

void TestServer::unknownPathsAndFallback() {
    Server server;
    QVERIFY(server.start());
    server.replyEnvelope(QStringLiteral("/known"), 0);
    QNetworkAccessManager nam;

    auto reply = send(nam, server.baseUrl().resolved(QUrl("/unknown")));
    QCOMPARE(httpStatus(*reply), 404);
    QCOMPARE(server.requestCount(QStringLiteral("/unknown")), 1);  // recorded all the same

    // Paths match exactly: no prefix, no trailing slash.
    QCOMPARE(httpStatus(*send(nam, server.baseUrl().resolved(QUrl("/known/")))), 404);

    // The fallback answers paths that have no handler, in place of the 404. It echoes the path to
    // show that it receives the whole request.
    server.setFallback([](const sandbox::RecordedRequest& r) {
        return Response::envelope(1, QJsonValue(), QStringLiteral("no ") + r.path);
    });
    reply = send(nam, server.baseUrl().resolved(QUrl("/unknown")));
    QCOMPARE(httpStatus(*reply), 200);
    QCOMPARE(jsonOf(reply->readAll()).value("msg").toString(), QStringLiteral("no /unknown"));

    QVERIFY(server.hasHandler(QStringLiteral("/known")));
    // Without its handler the path is treated like any unknown one, so the fallback answers it
    // next.
    server.removeHandler(QStringLiteral("/known"));
    QVERIFY(!server.hasHandler(QStringLiteral("/known")));
    reply = send(nam, server.baseUrl().resolved(QUrl("/known")));
    QCOMPARE(jsonOf(reply->readAll()).value("msg").toString(), QStringLiteral("no /known"));

    // A handler may replace itself while it runs.
    server.setHandler(QStringLiteral("/once"), [&server](const sandbox::RecordedRequest&) {
        server.replyEnvelope(QStringLiteral("/once"), 2);
        return Response::envelope(1);
    });
    const QUrl once = server.baseUrl().resolved(QUrl("/once"));
    // The first request gets the value returned by the handler that was running, 1, although that
    // handler had already put another in its place; the second request gets the new one, 2.
    QCOMPARE(jsonOf(send(nam, once)->readAll()).value("code").toInt(), 1);
    QCOMPARE(jsonOf(send(nam, once)->readAll()).value("code").toInt(), 2);

    // Cleared between two tests of one program: every path, the fallback's too, is unknown
    // again; what was received stays recorded.
    const int received = int(server.requests().size());
    server.clearHandlers();
    QVERIFY(!server.hasHandler(QStringLiteral("/once")));
    QCOMPARE(httpStatus(*send(nam, once)), 404);
    QCOMPARE(httpStatus(*send(nam, server.baseUrl().resolved(QUrl("/unknown")))), 404);
    // The two are the requests just refused with 404: recording does not depend on a handler being
    // there.
    QCOMPARE(server.requests().size(), received + 2);
}

void TestServer::multipartOverHttp() {
    Server server;
    QVERIFY(server.start());
    server.replyEnvelope(QStringLiteral("/upload/static"), 0);

    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    // The photo is built from this multipart's own boundary, so the multipart has to exist first.
    // Its bytes must come back unchanged below.
    const QByteArray photo = binaryPhoto(multipart->boundary());
    multipart->append(formPart("upfile", photo, "image.jpg", "image/jpeg"));
    multipart->append(formPart("note", QStringLiteral("备注").toUtf8()));
    multipart->append(formPart("empty", {}));

    QNetworkAccessManager nam;
    const auto reply = post(nam, server.baseUrl().resolved(QUrl("/upload/static")), multipart);
    QCOMPARE(reply->error(), QNetworkReply::NoError);

    const sandbox::RecordedRequest r = server.lastRequest(QStringLiteral("/upload/static"));
    QCOMPARE(r.method, QByteArray("POST"));
    QVERIFY(r.header("content-type").startsWith("multipart/form-data"));
    // Parts keep the order in which they were appended, and the empty one still counts as a part.
    QCOMPARE(r.parts.size(), 3);
    QCOMPARE(r.parts[0].name, QByteArray("upfile"));
    QCOMPARE(r.parts[0].fileName, QByteArray("image.jpg"));
    QCOMPARE(r.parts[0].contentType, QByteArray("image/jpeg"));
    QCOMPARE(r.parts[0].data, photo);
    QCOMPARE(r.parts[1].name, QByteArray("note"));
    // A part sent without file name or type is recorded with empty fields; no default type is
    // filled in.
    QVERIFY(r.parts[1].fileName.isEmpty());
    QVERIFY(r.parts[1].contentType.isEmpty());
    QCOMPARE(r.parts[1].data, QStringLiteral("备注").toUtf8());
    QCOMPARE(r.parts[2].name, QByteArray("empty"));
    QVERIFY(r.parts[2].data.isEmpty());
}

// The last four columns are parallel lists with one entry for each expected part; empty lists mean
// that the parser must return nothing.
void TestServer::multipartParser_data() {
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QList<QByteArray>>("names");
    QTest::addColumn<QList<QByteArray>>("fileNames");
    QTest::addColumn<QList<QByteArray>>("types");
    QTest::addColumn<QList<QByteArray>>("data");

    // Text before the first delimiter and after the closing one is dropped. The line break ahead
    // of a delimiter belongs to the delimiter, so the data is "JPEG" without it.
    QTest::newRow("quoted boundary, preamble and epilogue")
        << QByteArray("multipart/form-data; boundary=\"a+b/c=\"")
        << QByteArray(
               "preamble\r\n--a+b/c=\r\n"
               "Content-Disposition: form-data; name=\"upfile\"; filename=\"image.jpg\"\r\n"
               "Content-Type: image/jpeg\r\n\r\nJPEG\r\n"
               "--a+b/c=\r\nContent-Disposition: form-data; name=\"key\"\r\n\r\nv\r\n"
               "--a+b/c=--\r\nepilogue")
        << QList<QByteArray>{"upfile", "key"} << QList<QByteArray>{"image.jpg", ""}
        << QList<QByteArray>{"image/jpeg", ""} << QList<QByteArray>{"JPEG", "v"};
    // Header, parameter and media type names match in any case. A ; or = inside quotes does not
    // split, and \" becomes a plain quote. Two line breaks follow the blank line: the first is the
    // data, the second belongs to the delimiter.
    QTest::newRow("bare boundary, odd header case, quoted separators")
        << QByteArray("Multipart/Form-Data;boundary=XyZ")
        << QByteArray(
               "--XyZ\r\nCONTENT-DISPOSITION: form-data; filename=\"a;b=\\\"c\\\".jpg\"; "
               "NAME=f\r\ncontent-type:  image/png \r\n\r\n\r\n\r\n--XyZ--")
        << QList<QByteArray>{"f"} << QList<QByteArray>{"a;b=\"c\".jpg"}
        << QList<QByteArray>{"image/png"} << QList<QByteArray>{"\r\n"};
    // An empty line straight after the delimiter means no headers, and the part is kept with an
    // empty name.
    QTest::newRow("part without headers, empty part")
        << QByteArray("multipart/form-data; boundary=b")
        << QByteArray(
               "--b\r\n\r\nraw\r\n--b\r\nContent-Disposition: form-data; name=e\r\n\r\n"
               "\r\n--b--\r\n")
        << QList<QByteArray>{"", "e"} << QList<QByteArray>{"", ""} << QList<QByteArray>{"", ""}
        << QList<QByteArray>{"raw", ""};
    // Not delimiters: --bb and --b-c, which carry on after the boundary, and --b after a bare line
    // feed. The later --b followed by a blank and a tab is one, as trailing white space is
    // allowed. The first part therefore keeps everything up to the line break before it.
    QTest::newRow("boundary look-alikes in the data")
        << QByteArray("multipart/form-data; boundary=b")
        << QByteArray(
               "--b\r\nContent-Disposition: form-data; name=p\r\n\r\n"
               "a\r\n--bb\r\n--b-c\n--b\r\n\r\n--b \t\r\n\r\nq\r\n--b--")
        << QList<QByteArray>{"p", ""} << QList<QByteArray>{"", ""} << QList<QByteArray>{"", ""}
        << QList<QByteArray>{"a\r\n--bb\r\n--b-c\n--b\r\n", "q"};
    // A part counts only once a delimiter ends it, so the unfinished second one is dropped while
    // the first is kept.
    QTest::newRow("truncated second part")
        << QByteArray("multipart/form-data; boundary=b")
        << QByteArray(
               "--b\r\nContent-Disposition: form-data; name=one\r\n\r\n1\r\n--b\r\n"
               "Content-Disposition: form-data; name=two\r\n\r\n2 and no end")
        << QList<QByteArray>{"one"} << QList<QByteArray>{""} << QList<QByteArray>{""}
        << QList<QByteArray>{"1"};
    // No blank line separates headers from data before the closing delimiter, so there is no part
    // to return.
    QTest::newRow("headers never end")
        << QByteArray("multipart/form-data; boundary=b")
        << QByteArray("--b\r\nContent-Disposition: form-data; name=one\r\n1\r\n--b--")
        << QList<QByteArray>{} << QList<QByteArray>{} << QList<QByteArray>{} << QList<QByteArray>{};
    // The body and the boundary would parse; the media type alone makes the parser refuse.
    QTest::newRow("not multipart")
        << QByteArray("application/json; boundary=b") << QByteArray("--b\r\n\r\nx\r\n--b--")
        << QList<QByteArray>{} << QList<QByteArray>{} << QList<QByteArray>{} << QList<QByteArray>{};
    // This body would be well formed for an empty boundary, so the row shows that a missing
    // boundary is refused and not treated as an empty one.
    QTest::newRow("no boundary") << QByteArray("multipart/form-data")
                                 << QByteArray("--\r\n\r\nx\r\n----") << QList<QByteArray>{}
                                 << QList<QByteArray>{} << QList<QByteArray>{}
                                 << QList<QByteArray>{};
    // The length is given because the bytes begin with a zero, where a plain C string would end.
    QTest::newRow("garbage") << QByteArray("multipart/form-data; boundary=\"")
                             << QByteArray("\0\r\n--\"\r\n\r\n", 11) << QList<QByteArray>{}
                             << QList<QByteArray>{} << QList<QByteArray>{} << QList<QByteArray>{};
}

void TestServer::multipartParser() {
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QList<QByteArray>, names);
    QFETCH(QList<QByteArray>, fileNames);
    QFETCH(QList<QByteArray>, types);
    QFETCH(QList<QByteArray>, data);

    const QList<MultipartPart> parts = MultipartParser::parse(contentType, body);
    // Checked before the loop, which uses the index of a parsed part in the expected lists; a
    // mismatch returns here and keeps those lookups in range.
    QCOMPARE(parts.size(), names.size());
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QCOMPARE(parts[i].name, names[i]);
        QCOMPARE(parts[i].fileName, fileNames[i]);
        QCOMPARE(parts[i].contentType, types[i]);
        QCOMPARE(parts[i].data, data[i]);
    }
}

void TestServer::stallNeverAnswers() {
    Server server;
    QVERIFY(server.start());
    server.replyNever(QStringLiteral("/slow"));
    server.replyEnvelope(QStringLiteral("/fast"), 0);

    QNetworkAccessManager nam;
    // Declared after the manager and so destroyed before it. The reply is the manager's child and
    // must not be deleted twice.
    std::unique_ptr<QNetworkReply> slow(
        nam.get(QNetworkRequest(server.baseUrl().resolved(QUrl("/slow")))));
    QSignalSpy slowFinished(slow.get(), &QNetworkReply::finished);
    // Makes sure the request has arrived and is hanging before the others are sent.
    QTRY_COMPARE(server.requestCount(QStringLiteral("/slow")), 1);

    // Requests after it are served on other connections while it still hangs.
    QCOMPARE(send(nam, server.baseUrl().resolved(QUrl("/fast")))->error(), QNetworkReply::NoError);
    QCOMPARE(send(nam, server.baseUrl().resolved(QUrl("/fast")))->error(), QNetworkReply::NoError);
    QVERIFY(!slow->isFinished());
    QCOMPARE(slowFinished.size(), 0);
    QVERIFY(slow->readAll().isEmpty());

    slow->abort();  // as a client time-out does
    // No waiting is needed: abort() finishes the reply before it returns.
    QVERIFY(slow->isFinished());
    QCOMPARE(slow->error(), QNetworkReply::OperationCanceledError);

    QCOMPARE(send(nam, server.baseUrl().resolved(QUrl("/fast")))->error(), QNetworkReply::NoError);
    // Still one, so neither the abort nor the later requests made the client send it again.
    QCOMPARE(server.requestCount(QStringLiteral("/slow")), 1);
}

void TestServer::faultDeskSpoilsOneReplyAfterActing_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("error");  // QNetworkReply::NetworkError of the spoilt reply
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    // Qt has no error value of its own for 502 and reports it as an unknown server error.
    QTest::newRow("502") << "502" << int(QNetworkReply::UnknownServerError) << 502
                         << QByteArray("<html><body><h1>502 Bad Gateway</h1></body></html>");
    // The same page as above, but under status 200: the client sees no network error and has to
    // notice that the body is not JSON.
    QTest::newRow("a page") << "html" << int(QNetworkReply::NoError) << 200
                            << QByteArray("<html><body><h1>502 Bad Gateway</h1></body></html>");
    QTest::newRow("no msg") << "nomsg" << int(QNetworkReply::NoError) << 200
                            << QByteArray(R"({"code":1,"data":{"balance":"0"}})");
    QTest::newRow("no data") << "nodata" << int(QNetworkReply::NoError) << 200
                             << QByteArray(R"({"code":1,"msg":"余额不足"})");
    // Here msg is gone together with code; only data is left of the handler's envelope.
    QTest::newRow("no code") << "nocode" << int(QNetworkReply::NoError) << 200
                             << QByteArray(R"({"data":{"balance":"0"}})");
    // No response arrives at all, so the status reads 0 and the body is empty.
    QTest::newRow("dropped") << "drop" << int(QNetworkReply::RemoteHostClosedError) << 0
                             << QByteArray();
}

// The switch spoils the next reply of the path only, after its handler acted.
void TestServer::faultDeskSpoilsOneReplyAfterActing() {
    QFETCH(QString, reply);
    QFETCH(int, error);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    Server server;
    QVERIFY(server.start());
    // Counts the handler's runs, which tells a spoilt reply from a request that was not acted on.
    int acted = 0;
    server.setHandler(QStringLiteral("/withdraw/apply"), [&acted](const auto&) {
        ++acted;
        return Response::envelope(1, QJsonObject{{QStringLiteral("balance"), QStringLiteral("0")}},
                                  QStringLiteral("余额不足"));
    });
    sandbox::DemoFaultDesk desk(&server);
    desk.install();
    QNetworkAccessManager nam;
    const QUrl base = server.baseUrl();
    // Arms the fault over HTTP, through a path that the desk added to the server. Code 0 means the
    // switch was accepted.
    const auto armed =
        send(nam, base.resolved(QUrl("/demo/fault?path=/withdraw/apply&reply=" + reply)));
    QCOMPARE(jsonOf(armed->readAll()).value("code").toInt(), 0);
    // The armed fault is kept by the server under its path, not by the desk.
    QVERIFY(server.hasSpoiltReply(QStringLiteral("/withdraw/apply")));
    // As the application sends it: a dropped request is not written again by Qt.
    std::unique_ptr<QNetworkReply> spoilt(
        core::ApiRequest::get(QStringLiteral("/withdraw/apply"),
                              QNetworkRequest(base.resolved(QUrl("/withdraw/apply")))));
    QSignalSpy finished(spoilt.get(), &QNetworkReply::finished);
    QVERIFY(spoilt->isFinished() || finished.wait(15000));
    // The handler ran although its answer was spoilt. In the dropped row this also shows that the
    // request was not sent a second time.
    QCOMPARE(acted, 1);
    if (reply != QLatin1String("drop")) {
        QCOMPARE(int(spoilt->error()), error);
    }
    QCOMPARE(httpStatus(*spoilt), status);
    QCOMPARE(spoilt->readAll(), body);
    // The fault is used up by one reply: the same path now gives the handler's full envelope
    // again, msg included.
    const auto next = send(nam, base.resolved(QUrl("/withdraw/apply")));
    QCOMPARE(acted, 2);
    QCOMPARE(jsonOf(next->readAll()).value("msg").toString(), QStringLiteral("余额不足"));

    // "later" is not a known kind of fault, so the desk answers with code 1 and arms nothing.
    const auto wrong = send(nam, base.resolved(QUrl("/demo/fault?path=/x&reply=later")));
    QCOMPARE(jsonOf(wrong->readAll()).value("code").toInt(), 1);
    QVERIFY(!server.hasSpoiltReply(QStringLiteral("/x")));
}

void TestServer::destroyingServerWithStalledRequest() {
    // Held by pointer so that the server can be destroyed in mid-test while the client and its
    // reply live on.
    auto server = std::make_unique<Server>();
    QVERIFY(server->start());
    server->replyNever(QStringLiteral("/slow"));

    QNetworkAccessManager nam;
    std::unique_ptr<QNetworkReply> slow(
        nam.get(QNetworkRequest(server->baseUrl().resolved(QUrl("/slow")))));
    QSignalSpy finished(slow.get(), &QNetworkReply::finished);
    // Without this wait the server could be gone before the request reached it, and the test would
    // show a failed connection instead of a held one being closed.
    QTRY_COMPARE(server->requestCount(QStringLiteral("/slow")), 1);

    server.reset();  // closes the held connection
    // wait() notices only signals sent while it runs, so a reply that has already finished must be
    // recognised by its flag, or the wait would run its full 15 seconds.
    QVERIFY(slow->isFinished() || finished.wait(15000));
    QVERIFY(slow->error() != QNetworkReply::NoError);
}

void TestServer::countsOpenConnections() {
    Server server;
    QCOMPARE(server.openConnections(), 0);
    QVERIFY(server.start());
    server.replyNever(QStringLiteral("/slow"));
    server.replyEnvelope(QStringLiteral("/fast"), 0);
    QCOMPARE(server.openConnections(), 0);

    auto nam = std::make_unique<QNetworkAccessManager>();
    QCOMPARE(send(*nam, server.baseUrl().resolved(QUrl("/fast")))->error(), QNetworkReply::NoError);
    QTRY_COMPARE(server.openConnections(), 1);  // kept alive, idle
    std::unique_ptr<QNetworkReply> slow(
        nam->get(QNetworkRequest(server.baseUrl().resolved(QUrl("/slow")))));
    QTRY_COMPARE(server.requestCount(QStringLiteral("/slow")), 1);
    // The idle connection is used again for this request; a new one would make the count below 3.
    QCOMPARE(send(*nam, server.baseUrl().resolved(QUrl("/fast")))->error(), QNetworkReply::NoError);
    QCOMPARE(server.openConnections(), 2);  // the stalled one and the idle one

    // The reply goes first: deleting the manager would delete its child replies, and the pointer
    // would then delete this one again.
    slow.reset();
    nam.reset();  // the client lets its connections go
    QTRY_COMPARE(server.openConnections(), 0);
}

void TestServer::heldRepliesArriveInReleaseOrder() {
    Server server;
    QVERIFY(server.start());
    const QString path = QStringLiteral("/held");
    // Echoes n in data, so that the order of arrival can be read from the replies themselves.
    server.setHandler(path, [](const sandbox::RecordedRequest& request) {
        return Response::envelope(0, request.queryValue(QStringLiteral("n")));
    });
    server.holdReplies(path);

    QNetworkAccessManager nam;
    QStringList finishedOrder;
    // Shared pointers, because QList needs elements it can copy. Declared after the manager, the
    // replies are destroyed before it.
    QList<std::shared_ptr<QNetworkReply>> replies;
    for (const char* n : {"1", "2", "3"}) {
        QUrl url = server.baseUrl().resolved(QUrl(path));
        url.setQuery(QStringLiteral("n=%1").arg(QLatin1String(n)));
        std::shared_ptr<QNetworkReply> reply(nam.get(QNetworkRequest(url)));
        // The lambda gets the raw pointer. A shared one, stored in a connection of the reply
        // itself, would keep the reply alive for good.
        QObject::connect(reply.get(), &QNetworkReply::finished,
                         [&finishedOrder, raw = reply.get()] {
                             finishedOrder.append(
                                 jsonOf(raw->readAll()).value(QStringLiteral("data")).toString());
                         });
        replies.append(reply);
    }
    // All three must be held before any is released, as the indexes below refer to places in the
    // held queue.
    QTRY_COMPARE(server.heldCount(path), 3);
    QVERIFY(finishedOrder.isEmpty());

    // The third, then the first; the second's client gives up before its reply.
    QVERIFY(server.releaseHeld(path, 2));
    QTRY_COMPARE(finishedOrder, QStringList{QStringLiteral("3")});
    QVERIFY(server.releaseHeld(path, 0));
    QTRY_COMPARE(finishedOrder, (QStringList{QStringLiteral("3"), QStringLiteral("1")}));
    QCOMPARE(server.heldCount(path), 1);
    // Aborting finishes this reply too and so runs the lambda above; finishedOrder is not compared
    // after this point.
    replies[1]->abort();
    // The held entry outlives its client, so releasing it still succeeds. The next call finds the
    // queue empty and returns false.
    QVERIFY(server.releaseHeld(path));
    QVERIFY(!server.releaseHeld(path));
    QCOMPARE(replies[0]->error(), QNetworkReply::NoError);
    QCOMPARE(replies[1]->error(), QNetworkReply::OperationCanceledError);

    // Released, the path answers at once again, on the connections the held replies used.
    server.holdReplies(path, false);
    // The earlier exchanges, one of them aborted, must not disturb a new request on the same path.
    QCOMPARE(jsonOf(send(nam, server.baseUrl().resolved(QUrl(path + "?n=4")))->readAll())
                 .value(QStringLiteral("data"))
                 .toString(),
             QStringLiteral("4"));
    QCOMPARE(server.heldCount(path), 0);
}

void TestServer::https() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    sandbox::TestCertificates certs;
    QVERIFY(sandbox::makeCertificates(dir.filePath(QStringLiteral("certs")), &certs));

    const QList<QSslCertificate> serverCert = QSslCertificate::fromPath(certs.certFile);
    QCOMPARE(serverCert.size(), 1);
    const auto altNames = serverCert.first().subjectAlternativeNames();
    QVERIFY(altNames.values(QSsl::IpAddressEntry).contains(QStringLiteral("127.0.0.1")));
    QVERIFY(altNames.values(QSsl::DnsEntry).contains(QStringLiteral("localhost")));

    Server server;
    // Port 0 lets the system pick a free one; the certificate and key files switch the server to
    // TLS.
    QVERIFY(server.start(0, certs.certFile, certs.keyFile));
    QVERIFY(server.isHttps());
    QCOMPARE(server.baseUrl().scheme(), QStringLiteral("https"));
    server.replyEnvelope(QStringLiteral("/secure"), 0, QJsonObject{{"ok", true}});
    const QUrl url = server.baseUrl().resolved(QUrl("/secure"));

    {
        // Without our CA the certificate is refused and nothing reaches the handler.
        QNetworkAccessManager nam;
        const auto reply = send(nam, url);
        QCOMPARE(reply->error(), QNetworkReply::SslHandshakeFailedError);
        // The handshake fails before any HTTP is sent, so there is no request to record.
        QCOMPARE(server.requestCount(QStringLiteral("/secure")), 0);
    }
    {
        // A fresh manager, so nothing from the refused attempt is carried over.
        QNetworkAccessManager nam;
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        // Adds the CA to this copy of the configuration only; the default used by other requests
        // does not change.
        QVERIFY(tls.addCaCertificates(certs.caFile));
        QNetworkRequest request(url);
        request.setSslConfiguration(tls);
        std::unique_ptr<QNetworkReply> reply(nam.get(request));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        QVERIFY(reply->isFinished() || finished.wait(15000));
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QVERIFY(jsonOf(reply->readAll()).value("data").toObject().value("ok").toBool());
        // Exactly one over both attempts, which confirms that the refused one left no trace.
        QCOMPARE(server.requestCount(QStringLiteral("/secure")), 1);
    }

    Server broken;
    // A certificate that cannot be read makes start() fail; the server does not fall back to plain
    // HTTP.
    QVERIFY(!broken.start(0, dir.filePath(QStringLiteral("missing.pem")), certs.keyFile));
}

BROKER_TEST_MAIN(TestServer)
#include "tst_server.moc"
