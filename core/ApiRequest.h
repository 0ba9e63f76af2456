#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QList>
#include <QNetworkRequest>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <functional>

class QNetworkReply;
class QObject;

namespace core {

// How a request to the service ended, before anyone looks at the envelope.
struct ApiReply {
    enum class Outcome {
        Json,            // a 2xx reply whose body parsed as JSON (document holds it)
        TransportError,  // no connection, time-out, TLS failure, an HTTP error status
        NotJson,         // a 2xx reply whose body is not JSON
    };
    Outcome outcome = Outcome::TransportError;
    // The request may have reached the service: an answer came (whatever it holds), or the
    // network stack wrote it (QNetworkReply::requestSent) before it failed. False when it was
    // never written. On the at-most-once road, where Qt does not report the writing, false only
    // when the failure proves it: the connection was refused, no host, TLS failed.
    bool mayHaveArrived = false;
    QJsonDocument document;
    // A short description of the failure for getHttpRequest's callers. Never holds the request's
    // address or query (those may carry codes).
    QString errorText;
    // The reply's header fields as received (for a reply that came at all), for callers that
    // judge its content type or keep its cookies.
    QList<QPair<QByteArray, QByteArray>> headers;
    // The value of the header field name (case-insensitive), empty when it is not there.
    QByteArray header(const QByteArray& name) const;
};

// The parts every request to the service shares: the address under apiBaseURL, the header
// fields and the time-out. Global (the JSON API) and PhotoUpload build on it.
class ApiRequest {
public:
    static constexpr int kTimeoutMs = 10000;
    // However the reply keeps moving, a request ends after this long.
    static constexpr int kDeadlineMs = 60000;
    // A JSON reply larger than this is a transport failure; nothing more of it is read.
    static constexpr qint64 kMaxReplyBytes = 4 * 1024 * 1024;

    // apiBaseURL joined with path: a path starting with "/" replaces the base address's path,
    // any other is appended to it ("coupon/index" under "https://host/api/" gives
    // "https://host/api/coupon/index"). params become the query string, every key and value
    // percent-encoded as UTF-8 ("+", "&", "=" included).
    static QUrl url(const QString& path, const QVariantMap& params = {});
    static QString encodeQuery(const QVariantMap& params);

    // The header fields in the order they are set: deviceHeaders, then userHeaders, then
    // (withCityCode) "citycode" = currentCityCode or "110000". A later field of the same name
    // replaces an earlier one.
    static QList<QPair<QByteArray, QByteArray>> headerFields(bool withCityCode);
    static QNetworkRequest request(const QUrl& url, bool withCityCode);

    // The one place that chooses a request's road. A path of ActingRequests (the request asks
    // the service to act) goes out at most once: Qt would write it again, unasked, when its
    // connection closes before any answer, so a service that acted and whose answer was lost
    // would see it twice. Such a request carries a body the network stack cannot read a second
    // time (empty for a GET), which ends it with an error instead, and goes on a new
    // connection, never on an idle one the service may have closed. Any other request only
    // reads and goes on the shared manager. path is the one given to url().
    static QNetworkReply* get(const QString& path, const QNetworkRequest& request);
    static QNetworkReply* post(const QString& path, const QNetworkRequest& request,
                               const QByteArray& body);
    // Whether reply went out on the at-most-once road.
    static bool sentAtMostOnce(const QNetworkReply* reply);

    // Follows reply to its end and calls done exactly once, unless it was cancelled. An idle
    // time-out (idleTimeoutMs, 10 seconds unless told; 0 for none), a 60-second overall deadline
    // (both virtual time in tests) and a body over kMaxReplyBytes (announced or received) abort
    // it as a transport failure. The reply is deleted afterwards.
    static void watch(QNetworkReply* reply, std::function<void(const ApiReply&)> done,
                      int idleTimeoutMs = kTimeoutMs);

    // Aborts reply on behalf of whoever asked: watch() calls no done for it unless it already
    // has.
    static void cancel(QNetworkReply* reply);
    // Cancels reply when owner is destroyed (nothing for a null owner): a screen that goes away
    // takes its requests with it, instead of leaving them to run for nobody.
    static void cancelWithOwner(QNetworkReply* reply, const QObject* owner);
    // Requests being watched that have not ended yet (a reply is counted until it is deleted):
    // a loading overlay with none of them running covers the window for nothing.
    static int inFlight();
    // A request whose body is still being made (off the GUI thread) counts as in flight too.
    static void beginPreparing();
    static void endPreparing();
};

}  // namespace core
