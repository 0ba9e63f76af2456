/*
 * Blocking HTTP calls, with builders for the multipart bodies they carry. A request starts on the
 * caller's QNetworkAccessManager, a QSignalSpy runs the event loop until finished arrives or 15
 * seconds pass, and the caller gets the owned reply to read.
 */
#pragma once

// Small blocking helpers for the sandbox tests: send a request and wait (on real network I/O)
// until it has finished.
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <memory>

namespace sandboxtest {

using RawHeaders = QList<QPair<QByteArray, QByteArray>>;

// Sends one request and waits (on real network I/O) until it has finished.
inline std::unique_ptr<QNetworkReply> send(QNetworkAccessManager& nam, const QUrl& url,
                                           const QByteArray& verb = "GET",
                                           const QByteArray& body = {},
                                           const RawHeaders& headers = {}) {
    QNetworkRequest request(url);
    for (const auto& [name, value] : headers) {
        request.setRawHeader(name, value);
    }
    // Qt also parents the reply to nam, so the returned pointer has to be destroyed before nam is.
    std::unique_ptr<QNetworkReply> reply(nam.sendCustomRequest(request, verb, body));
    if (!reply->isFinished()) {
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        // A timeout is not reported: the reply then comes back unfinished.
        finished.wait(15000);
    }
    return reply;
}

// The reply takes over multipart, which must live as long as the upload reads from it, so the
// caller must not delete it.
inline std::unique_ptr<QNetworkReply> post(QNetworkAccessManager& nam, const QUrl& url,
                                           QHttpMultiPart* multipart) {
    std::unique_ptr<QNetworkReply> reply(nam.post(QNetworkRequest(url), multipart));
    multipart->setParent(reply.get());
    if (!reply->isFinished()) {
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        finished.wait(15000);
    }
    return reply;
}

// Gives 0 when no HTTP status was received, as after a refused connection.
inline int httpStatus(const QNetworkReply& reply) {
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// A body that is not a JSON object gives an empty object, not an error.
inline QJsonObject jsonOf(const QByteArray& body) {
    return QJsonDocument::fromJson(body).object();
}

inline QHttpPart formPart(const QByteArray& name, const QByteArray& data,
                          const QByteArray& fileName = {}, const QByteArray& type = {}) {
    QHttpPart part;
    QByteArray disposition = "form-data; name=\"" + name + "\"";
    if (!fileName.isEmpty()) {
        disposition += "; filename=\"" + fileName + "\"";
    }
    part.setHeader(QNetworkRequest::ContentDispositionHeader, disposition);
    if (!type.isEmpty()) {
        part.setHeader(QNetworkRequest::ContentTypeHeader, type);
    }
    part.setBody(data);
    return part;
}

// Every byte value, and the sequences a careless parser stops at.
inline QByteArray binaryPhoto(const QByteArray& boundary) {
    QByteArray data("\xff\xd8\xff\xe0", 4);
    for (int i = 0; i < 256; ++i) {
        data.append(char(i));
    }
    // Near misses of a delimiter: the boundary followed by x, the boundary after a single dash,
    // and a bare -- line.
    data += "\r\n\r\n--" + boundary + "x\r\n-" + boundary + "\r\n--\r\n";
    data.append('\0');
    data += "\xff\xd9";
    return data;
}

}  // namespace sandboxtest
