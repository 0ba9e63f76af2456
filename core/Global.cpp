/*
 * Sends GET requests and turns each reply into at most one callback. The enveloped calls all end
 * in sendEnveloped and differ only in the city code and in how much a failure tells;
 * getHttpRequest skips the envelope and passes on the whole JSON. Both put the request off while
 * RequestGate is closed, then send it, watch the reply and tie it to the receiver. The callbacks
 * run through runGuarded and only while the receiver lives, but the handler for an ended session
 * is shared by all requests and does not depend on the receiver.
 */
#include "core/Global.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QPointer>
#include <exception>

#include "core/ApiRequest.h"
#include "core/Envelope.h"
#include "core/GuardedCall.h"
#include "core/RequestGate.h"

Q_LOGGING_CATEGORY(lcGlobal, "broker.global")

namespace core {

namespace {

// Returned by reference, so the setter replaces the one handler that later replies will find. It
// is empty until set, and callers test it first.
std::function<void()>& sessionEndedHandler() {
    static std::function<void()> handler;
    return handler;
}

// A QPointer is null both when no receiver was given and when the receiver has been destroyed. The
// flag keeps these apart: without a receiver the callbacks still run, after its destruction they
// do not.
struct Receiver {
    QPointer<const QObject> object;
    bool bound = false;
    explicit Receiver(const QObject* o) : object(o), bound(o != nullptr) {}
    bool alive() const { return !bound || !object.isNull(); }
};

}  // namespace

void Global::setSessionEndedHandler(std::function<void()> handler) {
    sessionEndedHandler() = std::move(handler);
}

Global::FailureBack Global::messageOnly(ErrorBack errorback) {
    // An empty callback has to stay empty. Wrapped in the lambda it would pass the later test for
    // a callback, and calling it would throw.
    if (!errorback) {
        return {};
    }
    return [errorback = std::move(errorback)](const RequestFailure& failure) {
        errorback(failure.message);
    };
}

RequestHandle Global::getData(const QString& path, const QVariantMap& params,
                              const QObject* receiver, Back back, ErrorBack errorback) {
    return sendEnveloped(path, params, receiver, std::move(back), messageOnly(std::move(errorback)),
                         true);
}

RequestHandle Global::submit(const QString& path, const QVariantMap& params,
                             const QObject* receiver, Back back, FailureBack failed) {
    return sendEnveloped(path, params, receiver, std::move(back), std::move(failed), true);
}

RequestHandle Global::submitWithoutCityCode(const QString& path, const QVariantMap& params,
                                            const QObject* receiver, Back back,
                                            FailureBack failed) {
    return sendEnveloped(path, params, receiver, std::move(back), std::move(failed), false);
}

RequestHandle Global::getDataWithoutCityCode(const QString& path, const QVariantMap& params,
                                             const QObject* receiver, Back back,
                                             ErrorBack errorback) {
    return sendEnveloped(path, params, receiver, std::move(back), messageOnly(std::move(errorback)),
                         false);
}

RequestHandle Global::sendEnveloped(const QString& path, const QVariantMap& params,
                                    const QObject* receiver, Back back, FailureBack failed,
                                    bool withCityCode) {
    if (!RequestGate::isOpen()) {
        // The launch has not restored the session's header fields yet: sent once it has.
        return RequestHandle::held([=](const RequestHandle::Forward& forward) {
            RequestGate::whenOpen(receiver, [=] {
                forward([=] {
                    return sendEnveloped(path, params, receiver, back, failed, withCityCode)
                        .reply();
                });
            });
        });
    }
    const QNetworkRequest request =
        ApiRequest::request(ApiRequest::url(path, params), withCityCode);
    QNetworkReply* reply = ApiRequest::get(path, request);
    // Made before the reply is awaited, because the plain pointer could not show later that the
    // receiver has gone.
    const Receiver target(receiver);
    ApiRequest::watch(reply, [target, back = std::move(back),
                              failed = std::move(failed)](const ApiReply& result) {
        // Capturing by reference is enough here, as fail is used only while this reply is being
        // handled.
        auto fail = [&](RequestFailure::Kind kind, const QString& message) {
            if (target.alive() && failed) {
                runGuarded(lcGlobal, "request", [&] { failed(RequestFailure{kind, message}); });
            }
        };
        // A failed request and JSON that is not an object both give an empty Envelope, so the next
        // test handles them together.
        const Envelope envelope = result.outcome == ApiReply::Outcome::Json
                                      ? Envelope::read(result.document)
                                      : Envelope();
        if (!envelope.isObject()) {
            // Unknown tells the caller that the service may have acted on the request already, so
            // sending it again could do the work twice. NeverSent rules that out.
            fail(result.mayHaveArrived ? RequestFailure::Kind::Unknown
                                       : RequestFailure::Kind::NeverSent,
                 kNetworkErrorText);
            return;
        }
        if (envelope.isSuccess()) {
            if (target.alive() && back) {
                const QJsonValue data = envelope.data();
                runGuarded(lcGlobal, "request", [&] { back(data); });
            }
            return;
        }
        // Tested before the whole-code check and the refusal: -5 would otherwise be reported as a
        // refusal, and -5.5, cut to -5, as a lost answer. The handler runs even when the receiver
        // is gone.
        if (envelope.endsSession()) {
            // The service no longer accepts this session. Whoever asked hears nothing.
            if (sessionEndedHandler()) {
                runGuarded(lcGlobal, "request", [] { sessionEndedHandler()(); });
            } else {
                qCWarning(lcGlobal) << "session ended, but no handler is set";
            }
            return;
        }
        // Without a whole code the reply says nothing of what the service did: no refusal, an
        // answer that was lost.
        if (!envelope.hasWholeCode()) {
            fail(RequestFailure::Kind::Unknown, kNetworkErrorText);
            return;
        }
        // What is left is a whole code other than 0 and outside -18 to -1, such as 5 or -10000.
        fail(RequestFailure::Kind::Refused, envelope.refusalText());
    });
    ApiRequest::cancelWithOwner(reply, receiver);
    return RequestHandle(reply);
}

// The reply's "code" is not looked at here: a refusal or an ended session reaches back like any
// other JSON, and the caller has to check it.
RequestHandle Global::getHttpRequest(const QString& path, const QVariantMap& params,
                                     const QObject* receiver,
                                     std::function<void(const QJsonValue&)> back,
                                     ErrorBack errorback) {
    if (!RequestGate::isOpen()) {
        return RequestHandle::held([=](const RequestHandle::Forward& forward) {
            RequestGate::whenOpen(receiver, [=] {
                forward([=] {
                    return getHttpRequest(path, params, receiver, back, errorback).reply();
                });
            });
        });
    }
    QNetworkReply* reply = ApiRequest::get(
        path, ApiRequest::request(ApiRequest::url(path, params), /*withCityCode=*/true));
    const Receiver target(receiver);
    ApiRequest::watch(reply, [target, back = std::move(back),
                              errorback = std::move(errorback)](const ApiReply& result) {
        if (!target.alive()) {
            return;
        }
        // Failures carry the reply's own error text here, not the fixed network text of the
        // enveloped calls.
        if (result.outcome != ApiReply::Outcome::Json) {
            if (errorback) {
                runGuarded(lcGlobal, "request", [&] { errorback(result.errorText); });
            }
            return;
        }
        // A QJsonValue cannot be made from a document directly, so the object or the array is
        // taken out first. A list therefore reaches back as well, which the enveloped calls would
        // treat as a failure.
        const QJsonValue whole = result.document.isObject() ? QJsonValue(result.document.object())
                                                            : QJsonValue(result.document.array());
        if (back) {
            runGuarded(lcGlobal, "request", [&] { back(whole); });
        }
    });
    ApiRequest::cancelWithOwner(reply, receiver);
    return RequestHandle(reply);
}

}  // namespace core
