#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QUrlQuery>
#include <functional>
#include <memory>

namespace sandbox {

class ReplyStream;

struct MultipartPart {
    QByteArray name;
    QByteArray fileName;
    QByteArray contentType;
    QByteArray data;
};

// One request as the server received it. Header names are lower case.
struct RecordedRequest {
    QByteArray method;
    QString path;
    QUrlQuery query;
    QMap<QByteArray, QByteArray> headers;
    QByteArray body;
    QList<MultipartPart> parts;  // filled for multipart/form-data bodies
    // Which connection carried it: 1 for the server's first connection, 2 for the next...; two
    // requests with one number came on one kept-alive connection.
    quint64 connection = 0;

    QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
    bool hasHeader(const QByteArray& name) const { return headers.contains(name.toLower()); }
    // Fully decoded. Query strings are read as form-encoded, like a web server does: a literal
    // '+' is a blank, an encoded "%2B" a plus sign.
    QString queryValue(const QString& key) const;
    // A value of a form-encoded body (application/x-www-form-urlencoded), decoded the same way.
    QString formValue(const QString& key) const;
};

struct Response;
// Writes a reply later, on the connection it belongs to; nothing once that connection is gone.
using Answer = std::function<void(const Response&)>;

struct Response {
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
    QMap<QByteArray, QByteArray> headers;
    // Hold the connection open and never answer: the client's own time-out or abort ends it,
    // or the server's destruction, which closes it.
    bool never = false;
    // Close the connection without a byte of answer, after the request was read and handled: a
    // reply lost on the way, as when a proxy drops it.
    bool dropped = false;
    // Answered later: the connection stays open and this is handed the means to answer it.
    std::function<void(Answer)> deferred;
    // Written by the test, bit by bit (ReplyStream); status, type and body are its own.
    std::shared_ptr<ReplyStream> stream;

    static Response json(const QJsonValue& value, int status = 200);
    // The service's envelope {"code", "data", "msg"}; data and msg are left out when null/empty.
    static Response envelope(int code, const QJsonValue& data = QJsonValue(),
                             const QString& msg = QString());
    static Response raw(const QByteArray& body, const QByteArray& contentType = "text/plain",
                        int status = 200);
    static Response stall();  // never = true
    static Response drop();   // dropped = true
};

using Handler = std::function<Response(const RecordedRequest&)>;

// A real HTTP(S) server on 127.0.0.1. Tests start it on a random port, script replies per path
// and read back what it received; the demo installs handlers backed by demo data. Every request
// is recorded, whatever its path or method; a path without a scripted reply answers 404.
// Handlers run on the thread of the server (the GUI thread) while the request is being served.
class Server : public QObject {
    Q_OBJECT
public:
    explicit Server(QObject* parent = nullptr);
    ~Server() override;

    // port 0 picks a free port. With certFile/keyFile it serves HTTPS (PEM files; the key EC or
    // RSA). Returns false when the port is taken, the files do not load, or it already runs.
    bool start(quint16 port = 0, const QString& certFile = {}, const QString& keyFile = {});
    quint16 port() const;
    bool isHttps() const;
    QUrl baseUrl() const;  // "http(s)://127.0.0.1:<port>/"

    // Scripting. path is matched exactly against the request's path ("/user2/login").
    void setHandler(const QString& path, Handler handler);
    void reply(const QString& path, const Response& response);
    void replyEnvelope(const QString& path, int code, const QJsonValue& data = QJsonValue(),
                       const QString& msg = QString());
    void replyNever(const QString& path);
    // The next request for path is handled as usual (the service acts), then the reply it gave
    // goes through spoil and what spoil returns is sent: a reply spoilt after the service acted.
    // Later requests are answered as they are. Set again before it was used, it replaces the
    // earlier one.
    using Spoil = std::function<Response(const Response&)>;
    void spoilNextReply(const QString& path, Spoil spoil);
    bool hasSpoiltReply(const QString& path) const;
    // The next request for path gets a reply the test writes as it goes (see ReplyStream).
    std::shared_ptr<ReplyStream> replyStream(const QString& path, qint64 declaredLength = -1);
    void removeHandler(const QString& path);
    // Holds back the replies to path, so a test decides in which order they arrive: each request
    // is recorded at once and answered only by releaseHeld(), with what the path's handler (or
    // the fallback) gives then. A held request whose client went away is answered with nothing.
    void holdReplies(const QString& path, bool hold = true);
    int heldCount(const QString& path) const;
    // Answers the held request of path at index (arrival order among those still held); false
    // when there is none.
    bool releaseHeld(const QString& path, int index = 0);
    bool hasHandler(const QString& path) const;
    // The paths that have a handler, sorted.
    QStringList handledPaths() const;
    // Used when no handler matches the path (default: 404). An empty handler restores 404.
    void setFallback(Handler handler);
    // Sees the reply a handler or the fallback gives at once and returns the one to send: the
    // chaos mode spoils some. Held replies are left alone. An empty filter sends them as they
    // are; clearHandlers() leaves the filter in place.
    using ReplyFilter = std::function<Response(const RecordedRequest&, const Response&)>;
    void setReplyFilter(ReplyFilter filter);
    // Every handler, the fallback and the held paths go: the server answers 404 to everything
    // at once, as when started. A test program keeps one server and clears it between tests.
    void clearHandlers();

    QList<RecordedRequest> requests() const;
    QList<RecordedRequest> requests(const QString& path) const;
    RecordedRequest lastRequest(const QString& path) const;  // empty when none
    int requestCount(const QString& path) const;
    void clearRequests();
    // Clients' connections still open, idle keep-alive ones included.
    int openConnections() const;
    // The paths of the requests answered with a stall whose client still waits (its connection
    // is open), one entry a request.
    QStringList stalledPaths() const;

Q_SIGNALS:
    // Emitted from the event loop after the request was recorded and answered.
    void requestReceived(const QString& path);

private:
    Response dispatch(const RecordedRequest& request);

    struct Impl;
    std::unique_ptr<Impl> d;
};

// Creates a private CA and a server certificate for 127.0.0.1 and localhost (subjectAltName),
// signed by that CA, with the openssl command-line tool in dir (created when missing): "ca.pem",
// "server.pem", "server.key". Returns false when openssl fails.
struct TestCertificates {
    QString caFile, certFile, keyFile;
};
bool makeCertificates(const QString& dir, TestCertificates* out);

}  // namespace sandbox
