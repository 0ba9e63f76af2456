#pragma once

#include <QColor>
#include <QFont>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QVariantMap>
#include <functional>

#include "core/RequestHandle.h"

namespace core {

// Why a request that asks the service to act did not succeed.
struct RequestFailure {
    enum class Kind {
        Refused,    // the service answered with a whole non-zero code: it did not act
        NeverSent,  // the request was never written (connection refused, no host, TLS failed)
        Unknown,    // it was written and no readable answer came (a time-out, a connection
                    // closed, an HTTP error, a body that is no envelope or has no whole code):
                    // the service may have acted
    };
    Kind kind = Kind::Unknown;
    // What getData's errorback hears for the same failure.
    QString message;
};

// The road of every request to the service, and the small formatting helpers.
class Global {
public:
    using Back = std::function<void(const QJsonValue& data)>;
    using ErrorBack = std::function<void(const QString& message)>;
    using FailureBack = std::function<void(const RequestFailure& failure)>;

    // GET apiBaseURL+path with params as the query string and the device / user / city headers.
    // The reply's envelope (core::Envelope): code 0 calls back with "data"; -18..-1 end the
    // session (neither callback); another whole code calls errorback with "msg"
    // (Envelope::refusalText: a default text when the service gave none); a transport failure,
    // an HTTP error, a body that is not a JSON object, an object without a whole code or the
    // 10-second time-out call errorback with kNetworkErrorText. A path of ActingRequests goes
    // out at most once (ApiRequest::get), whichever of these sends it.
    // The request belongs to receiver: when receiver is destroyed it is aborted and nothing
    // runs (a null receiver binds it to nothing: the callbacks run whenever the reply comes). At
    // most one callback runs, on the GUI thread. Addresses, queries and codes are never logged.
    // Made before the launch has restored the session, the request waits for it (RequestGate) and
    // the handle is empty.
    static RequestHandle getData(const QString& path, const QVariantMap& params,
                                 const QObject* receiver, Back back, ErrorBack errorback);
    // getData for a request that asks the service to act, whose screen must not invite a retry
    // when the service may have acted: failed hears which failure it was (RequestFailure), with
    // the message getData would give. The service's API has no request id, so nothing makes a
    // second send harmless; the screen has to say so.
    static RequestHandle submit(const QString& path, const QVariantMap& params,
                                const QObject* receiver, Back back, FailureBack failed);
    // submit without the "citycode" header field.
    static RequestHandle submitWithoutCityCode(const QString& path, const QVariantMap& params,
                                               const QObject* receiver, Back back,
                                               FailureBack failed);
    // getData without the "citycode" header field (requests that are about no city).
    static RequestHandle getDataWithoutCityCode(const QString& path, const QVariantMap& params,
                                                const QObject* receiver, Back back,
                                                ErrorBack errorback);
    // The same request; back receives the whole reply (read it with core::Envelope), whatever
    // its code; errorback the transport error's text. It never ends the session.
    static RequestHandle getHttpRequest(const QString& path, const QVariantMap& params,
                                        const QObject* receiver,
                                        std::function<void(const QJsonValue&)> back,
                                        ErrorBack errorback);

    // Called for the session-ending envelope codes (the application delegate's logout).
    static void setSessionEndedHandler(std::function<void()> handler);

    static QString countNumAndChangeformat(const QString& num);
    static QString bankNumAndChangeformat(const QString& num);
    static bool isValidateEmailAndTel(const QString& text);
    static QString compareCurrentTime(const QString& msSince1970);
    static QString getCityCodeForCityKey(const QString& cityKey);  // null QString when none
    static QColor colorWithHex(quint32 hex, double alpha);         // platform::colorFromHex
    static QSizeF heightForContent(const QString& content, const QFont& font, QSizeF size);
    static QString dataTOjsonString(const QJsonValue& object);  // null QString on failure

private:
    static RequestHandle sendEnveloped(const QString& path, const QVariantMap& params,
                                       const QObject* receiver, Back back, FailureBack failed,
                                       bool withCityCode);
    static FailureBack messageOnly(ErrorBack errorback);
};

inline const QString kNetworkErrorText = QStringLiteral("请检查您的网络设置，稍后重试");

// The lower-case hexadecimal MD5 of the text's UTF-8 bytes (up to the first zero byte).
QString md5Encrypt(const QString& text);

}  // namespace core
