/*
 * Bridges QHttpServer and the sandbox's own request and reply types. handleRequest() turns the
 * request into a RecordedRequest, numbers its connection, asks the dispatcher and then picks one
 * way to finish: a later callback, silence, a disconnect, a stream or a normal reply. The order of
 * these checks decides which one wins when a Response sets several. Sockets that may outlive the
 * call are held through QPointer, because the client can close them at any time.
 */
#include "sandbox/lib/HttpBackend.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpSocket>

#include "sandbox/lib/MultipartParser.h"
#include "sandbox/lib/ReplyStream.h"

namespace sandbox {

namespace {

QByteArray methodName(QHttpServerRequest::Method method) {
    switch (method) {
        case QHttpServerRequest::Method::Get:
            return "GET";
        case QHttpServerRequest::Method::Put:
            return "PUT";
        case QHttpServerRequest::Method::Delete:
            return "DELETE";
        case QHttpServerRequest::Method::Post:
            return "POST";
        case QHttpServerRequest::Method::Head:
            return "HEAD";
        case QHttpServerRequest::Method::Options:
            return "OPTIONS";
        case QHttpServerRequest::Method::Patch:
            return "PATCH";
        case QHttpServerRequest::Method::Connect:
            return "CONNECT";
        case QHttpServerRequest::Method::Trace:
            return "TRACE";
        default:
            return "UNKNOWN";
    }
}

// The reply as HTTP/1.1 bytes, for a reply written after handleRequest() returned.
QByteArray rawReply(const Response& response) {
    // The reason phrase only tells success from failure: 201 gives "201 OK" and 404 gives "404
    // Error".
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) +
                     (response.status < 400 ? " OK\r\n" : " Error\r\n");
    if (!response.contentType.isEmpty()) {
        out += "Content-Type: " + response.contentType + "\r\n";
    }
    // The length comes from the body as it is now, so a body changed on the way still matches its
    // header.
    out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    for (auto it = response.headers.cbegin(); it != response.headers.cend(); ++it) {
        out += it.key() + ": " + it.value() + "\r\n";
    }
    return out + "\r\n" + response.body;
}

}  // namespace

HttpBackend::HttpBackend(Dispatcher dispatcher, QObject* parent)
    : QAbstractHttpServer(parent), dispatcher_(std::move(dispatcher)) {}

RecordedRequest HttpBackend::record(const QHttpServerRequest& request) {
    RecordedRequest r;
    const QUrl url = request.url();
    r.method = methodName(request.method());
    r.path = url.path(QUrl::FullyDecoded);
    // Query strings are form-encoded, as the real service (and any web server) reads them:
    // a literal '+' stands for a blank. A client that forgets to encode '+' shows up here.
    QString query = url.query(QUrl::FullyEncoded);
    // This must happen before QUrlQuery, which leaves '+' alone. An encoded plus is still %2B at
    // this point and survives: "a+b%2Bc" becomes "a%20b%2Bc" and reads as "a b+c".
    query.replace(QLatin1Char('+'), QLatin1String("%20"));
    r.query = QUrlQuery(query);
    const auto headers = request.headers();
    for (const auto& [name, value] : headers) {
        // Names are stored in lower case, so lookups such as "content-type" below work however the
        // client spelt them.
        const QByteArray key = name.toLower();
        if (r.headers.contains(key)) {
            // A repeated header is joined to one comma-separated value in order of arrival, so no
            // value is lost.
            r.headers[key] += ", " + value;
        } else {
            r.headers.insert(key, value);
        }
    }
    r.body = request.body();
    r.parts = MultipartParser::parse(r.headers.value("content-type"), r.body);
    return r;
}

QStringList HttpBackend::stalledPaths() {
    // Entries whose socket was deleted or is no longer connected are pruned first, so calling this
    // also shrinks the list. What remains is in the order the requests came.
    stalled_.removeIf([](const QPair<QString, QPointer<QTcpSocket>>& entry) {
        return !entry.second || entry.second->state() != QAbstractSocket::ConnectedState;
    });
    QStringList paths;
    for (const auto& entry : std::as_const(stalled_)) {
        paths.append(entry.first);
    }
    return paths;
}

bool HttpBackend::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    RecordedRequest recorded = record(request);
    constexpr const char* kConnection = "sandboxConnection";
    // The number lives on the socket as a dynamic property, so further requests over a kept-alive
    // connection share it. The first connection gets 1.
    if (!socket->property(kConnection).isValid()) {
        socket->setProperty(kConnection, ++connections_);
    }
    recorded.connection = socket->property(kConnection).toULongLong();
    const Response response = dispatcher_(recorded);
    // Checked first, so a deferred reply wins over the other flags. The callback can run long
    // after this call, when the socket may be gone; then it does nothing.
    if (response.deferred) {
        QPointer<QTcpSocket> connection(socket);
        response.deferred([connection](const Response& later) {
            if (connection && later.dropped) {
                connection->disconnectFromHost();
            } else if (connection && connection->isOpen() && !later.never) {
                connection->write(rawReply(later));
            }
        });
        return true;
    }
    // The socket may have closed while the dispatcher ran; that also ends here, but only a real
    // stall is listed for stalledPaths().
    if (response.never || !socket->isOpen()) {
        // A stalled reply: the connection stays open and nothing is written.
        if (response.never) {
            stalled_.append({recorded.path, QPointer<QTcpSocket>(socket)});
        }
        return true;
    }
    // The client sees the connection close without any reply.
    if (response.dropped) {
        socket->disconnectFromHost();
        return true;
    }
    if (response.stream) {
        // The test writes the body; a stream serves one request, later ones are held.
        response.stream->attach(socket);
        return true;
    }
    QHttpServerResponder responder = makeResponder(request, socket);
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(response.status));
    if (!response.contentType.isEmpty()) {
        responder.writeHeader("Content-Type", response.contentType);
    }
    responder.writeHeader("Content-Length", QByteArray::number(response.body.size()));
    for (auto it = response.headers.cbegin(); it != response.headers.cend(); ++it) {
        responder.writeHeader(it.key(), it.value());
    }
    responder.writeBody(response.body);
    // Each path returns true, which tells QAbstractHttpServer that the request was taken and keeps
    // it from calling missingHandler().
    return true;
}

void HttpBackend::missingHandler(const QHttpServerRequest&, QTcpSocket*) {
    // handleRequest answers every request.
}

}  // namespace sandbox
