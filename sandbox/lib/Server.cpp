/*
 * Serves scripted replies over local HTTP or HTTPS and records what arrives. start() gives the
 * backend a callback into dispatch(), which records the request, then either parks it for
 * releaseHeld() or runs the path's handler and passes the reply through the filter and any
 * one-time spoiler. The scripting methods only change the tables in Impl that dispatch() reads, so
 * they take effect from the next request on.
 */
#include "sandbox/lib/Server.h"

#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPointer>
#include <QSet>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>

#include "sandbox/lib/HttpBackend.h"
#include "sandbox/lib/ReplyStream.h"

namespace sandbox {

namespace {
// Each arrival's path, off unless asked for (QT_LOGGING_RULES="sandbox.requests.info=true"):
// the queries carry codes and password hashes, so they are never written.
Q_LOGGING_CATEGORY(lcRequests, "sandbox.requests", QtWarningMsg)
}  // namespace

QString RecordedRequest::queryValue(const QString& key) const {
    return query.queryItemValue(key, QUrl::FullyDecoded);
}

QString RecordedRequest::formValue(const QString& key) const {
    QString text = QString::fromLatin1(body);
    // Must come before the decoding, while an encoded plus is still "%2B": "a+b%2Bc" becomes
    // "a%20b%2Bc" and then "a b+c". Done afterwards, it would turn real plus signs into blanks.
    text.replace(QLatin1Char('+'), QLatin1String("%20"));
    return QUrlQuery(text).queryItemValue(key, QUrl::FullyDecoded);
}

Response Response::json(const QJsonValue& value, int status) {
    Response r;
    r.status = status;
    if (value.isObject()) {
        r.body = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    } else if (value.isArray()) {
        r.body = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    } else {
        // A bare scalar: serialise it inside an array and drop the brackets.
        const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        // For true the array is "[true]", and dropping its first and last byte leaves "true".
        r.body = wrapped.mid(1, wrapped.size() - 2);
    }
    return r;
}

// Only null and undefined data is left out; 0, an empty string or an empty object is still sent.
// envelope(0) gives {"code":0}.
Response Response::envelope(int code, const QJsonValue& data, const QString& msg) {
    QJsonObject o{{QStringLiteral("code"), code}};
    if (!data.isNull() && !data.isUndefined()) {
        o.insert(QStringLiteral("data"), data);
    }
    if (!msg.isEmpty()) {
        o.insert(QStringLiteral("msg"), msg);
    }
    return json(o);
}

Response Response::raw(const QByteArray& body, const QByteArray& contentType, int status) {
    Response r;
    r.status = status;
    r.contentType = contentType;
    r.body = body;
    return r;
}

Response Response::stall() {
    Response r;
    r.never = true;
    return r;
}

Response Response::drop() {
    Response r;
    r.dropped = true;
    return r;
}

// holding names the paths whose new arrivals are parked, while held keeps the parked requests in
// arrival order, each with the means to answer it. The two are separate: ending a hold does not
// answer what is already parked.
struct Server::Impl {
    struct Held {
        RecordedRequest request;
        Answer answer;
    };
    std::unique_ptr<HttpBackend> backend;
    quint16 port = 0;
    bool https = false;
    QHash<QString, Handler> handlers;
    Handler fallback;
    QList<RecordedRequest> requests;
    QSet<QString> holding;
    QHash<QString, QList<Held>> held;
    ReplyFilter filter;
    QHash<QString, Spoil> spoilNext;
};

Server::Server(QObject* parent) : QObject(parent), d(std::make_unique<Impl>()) {}

// backend is the first member of Impl and would otherwise be destroyed last. Resetting it here
// closes the connections while the handlers and held answers still exist.
Server::~Server() {
    // Open and stalled connections are children of the backend and close with it.
    d->backend.reset();
}

// The backend stays local until it listens, so a failed start leaves the server unchanged and can
// be tried again. Naming just one of the two files still asks for HTTPS and does not fall back to
// HTTP.
bool Server::start(quint16 port, const QString& certFile, const QString& keyFile) {
    if (d->backend) {
        return false;
    }
    auto backend = std::make_unique<HttpBackend>(
        [this](const RecordedRequest& request) { return dispatch(request); });
    const bool https = !certFile.isEmpty() || !keyFile.isEmpty();
    if (https) {
        const QList<QSslCertificate> chain = QSslCertificate::fromPath(certFile);
        QFile keyIn(keyFile);
        if (chain.isEmpty() || !keyIn.open(QIODevice::ReadOnly)) {
            return false;
        }
        const QByteArray keyPem = keyIn.readAll();
        // QSslKey has to be told the algorithm and is null when the PEM does not match it, hence
        // the second attempt as RSA.
        QSslKey key(keyPem, QSsl::Ec);
        if (key.isNull()) {
            key = QSslKey(keyPem, QSsl::Rsa);
        }
        if (key.isNull()) {
            return false;
        }
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setLocalCertificateChain(chain);
        conf.setPrivateKey(key);
        conf.setPeerVerifyMode(QSslSocket::VerifyNone);  // clients are not asked for certificates
        backend->sslSetup(conf);
    }
    const quint16 bound = backend->listen(QHostAddress::LocalHost, port);
    if (bound == 0) {
        return false;
    }
    d->backend = std::move(backend);
    d->port = bound;
    d->https = https;
    return true;
}

quint16 Server::port() const {
    return d->port;
}

bool Server::isHttps() const {
    return d->https;
}

QUrl Server::baseUrl() const {
    QUrl url;
    url.setScheme(d->https ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(d->port);
    url.setPath(QStringLiteral("/"));
    return url;
}

void Server::setHandler(const QString& path, Handler handler) {
    d->handlers.insert(path, std::move(handler));
}

// The handler keeps its own copy of response, so each request gets the same reply whatever the
// caller does with the original.
void Server::reply(const QString& path, const Response& response) {
    setHandler(path, [response](const RecordedRequest&) { return response; });
}

void Server::replyEnvelope(const QString& path, int code, const QJsonValue& data,
                           const QString& msg) {
    reply(path, Response::envelope(code, data, msg));
}

void Server::replyNever(const QString& path) {
    reply(path, Response::stall());
}

// The handler and the caller share the stream, so it lives until both have let go of it.
std::shared_ptr<ReplyStream> Server::replyStream(const QString& path, qint64 declaredLength) {
    auto stream = std::make_shared<ReplyStream>(declaredLength);
    Response response;
    response.stream = stream;
    reply(path, response);
    return stream;
}

void Server::spoilNextReply(const QString& path, Spoil spoil) {
    d->spoilNext.insert(path, std::move(spoil));
}

bool Server::hasSpoiltReply(const QString& path) const {
    return d->spoilNext.contains(path);
}

void Server::removeHandler(const QString& path) {
    d->handlers.remove(path);
}

QStringList Server::handledPaths() const {
    QStringList paths = d->handlers.keys();
    paths.sort();
    return paths;
}

bool Server::hasHandler(const QString& path) const {
    return d->handlers.contains(path);
}

void Server::holdReplies(const QString& path, bool hold) {
    if (hold) {
        d->holding.insert(path);
    } else {
        d->holding.remove(path);
    }
}

int Server::heldCount(const QString& path) const {
    return int(d->held.value(path).size());
}

// Indexes close up after a release: with three held, releasing 1 answers the second request, and 1
// then means the third. The reply goes out without passing the filter or a spoiler set for the
// path.
bool Server::releaseHeld(const QString& path, int index) {
    QList<Impl::Held>& held = d->held[path];
    if (index < 0 || index >= held.size()) {
        return false;
    }
    // Taken out before the handler runs, which may itself hold or release requests; the reference
    // into the table is not used after this.
    const Impl::Held entry = held.takeAt(index);
    const Handler handler = d->handlers.value(path, d->fallback);
    entry.answer(handler ? handler(entry.request) : Response::raw("Not Found", "text/plain", 404));
    return true;
}

void Server::setFallback(Handler handler) {
    d->fallback = std::move(handler);
}

void Server::setReplyFilter(ReplyFilter filter) {
    d->filter = std::move(filter);
}

// Requests already held stay parked and can still be released; without a new handler or fallback
// they get the 404. The recorded requests stay as well.
void Server::clearHandlers() {
    d->handlers.clear();
    d->fallback = {};
    // A path an earlier test held answers at once again.
    d->holding.clear();
    d->spoilNext.clear();
}

QList<RecordedRequest> Server::requests() const {
    return d->requests;
}

QList<RecordedRequest> Server::requests(const QString& path) const {
    QList<RecordedRequest> out;
    for (const RecordedRequest& r : d->requests) {
        if (r.path == path) {
            out.append(r);
        }
    }
    return out;
}

RecordedRequest Server::lastRequest(const QString& path) const {
    for (auto it = d->requests.crbegin(); it != d->requests.crend(); ++it) {
        if (it->path == path) {
            return *it;
        }
    }
    return {};
}

int Server::requestCount(const QString& path) const {
    int n = 0;
    for (const RecordedRequest& r : d->requests) {
        n += r.path == path ? 1 : 0;
    }
    return n;
}

void Server::clearRequests() {
    d->requests.clear();
}

int Server::openConnections() const {
    if (!d->backend) {
        return 0;
    }
    // Relies on the sockets being children of the backend. The state check leaves out those that
    // are closing or closed but not yet deleted.
    const QList<QTcpSocket*> sockets = d->backend->findChildren<QTcpSocket*>();
    return int(std::count_if(sockets.cbegin(), sockets.cend(), [](const QTcpSocket* socket) {
        return socket->state() == QAbstractSocket::ConnectedState;
    }));
}

QStringList Server::stalledPaths() const {
    return d->backend ? d->backend->stalledPaths() : QStringList();
}

Response Server::dispatch(const RecordedRequest& request) {
    qCInfo(lcRequests).noquote() << "request" << request.path;
    // Recorded before the handler runs, so a handler that reads requests() finds its own request
    // there.
    d->requests.append(request);
    // Listeners hear of the request after the reply has been written, from the event loop, so
    // one of them may even delete this server.
    QMetaObject::invokeMethod(
        this, [this, path = request.path] { Q_EMIT requestReceived(path); }, Qt::QueuedConnection);
    // Returns before the filter and the spoiler, so a spoiler set for a held path stays in place
    // until a request is answered at once.
    if (d->holding.contains(request.path)) {
        Response held;
        held.deferred = [this, request](Answer answer) {
            d->held[request.path].append({request, std::move(answer)});
        };
        return held;
    }
    // A copy: the handler may replace or remove itself while it runs.
    Handler handler = d->handlers.value(request.path, d->fallback);
    const Response response =
        handler ? handler(request) : Response::raw("Not Found", "text/plain", 404);
    // The filter sees the default 404 too. The spoiler runs last, so what it returns is final.
    const Response sent = d->filter ? d->filter(request, response) : response;
    // Taken after the handler, so a spoiler that the handler sets applies to this very reply. It
    // leaves the table before it is called and can therefore set another for the next request.
    const Spoil spoil = d->spoilNext.take(request.path);
    return spoil ? spoil(sent) : sent;
}

}  // namespace sandbox
