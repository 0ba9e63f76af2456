#include "core/Global.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <exception>
#include <limits>

#include "core/ApiRequest.h"
#include "core/JsonText.h"
#include "core/RequestGate.h"
#include "core/Session.h"
#include "platform/Network.h"

Q_LOGGING_CATEGORY(lcGlobal, "broker.global")

namespace core {

namespace {

std::function<void()>& sessionEndedHandler() {
    static std::function<void()> handler;
    return handler;
}

// An exception escaping a screen's callback must not unwind through Qt's event loop.
template <typename Fn>
void runCallback(Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        qCCritical(lcGlobal) << "request callback threw:" << e.what();
    } catch (...) {
        qCCritical(lcGlobal) << "request callback threw";
    }
}

// The envelope's "code" read as a 32-bit integer: a number cut to its whole part, a text by its
// leading integer ("-5" and " -5x" give -5), anything else 0. Values beyond 32 bits are kept
// out of range rather than wrapped, so no huge number can pass for a session-ending code.
qint64 envelopeCode(const QJsonValue& code) {
    if (code.isDouble()) {
        const double d = code.toDouble();
        if (!(d == d)) {
            return 0;
        }
        if (d >= static_cast<double>(std::numeric_limits<qint32>::max())) {
            return std::numeric_limits<qint32>::max();
        }
        if (d <= static_cast<double>(std::numeric_limits<qint32>::min())) {
            return std::numeric_limits<qint32>::min();
        }
        return static_cast<qint64>(d);
    }
    if (code.isBool()) {
        return code.toBool() ? 1 : 0;
    }
    if (code.isString()) {
        static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?[0-9]{1,10})"));
        const QRegularExpressionMatch match = leading.match(code.toString());
        return match.hasMatch() ? match.captured(1).toLongLong() : 0;
    }
    return 0;
}

bool endsSession(const QJsonValue& code) {
    const qint64 value = envelopeCode(code);
    return value >= -18 && value <= -1;
}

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

void Global::getData(const QString& path, const QVariantMap& params, const QObject* receiver,
                     Back back, ErrorBack errorback) {
    if (!RequestGate::isOpen()) {
        // The launch has not restored the session's header fields yet.
        RequestGate::whenOpen(receiver, [=] { getData(path, params, receiver, back, errorback); });
        return;
    }
    QNetworkReply* reply = platform::Network::manager()->get(
        ApiRequest::request(ApiRequest::url(path, params), /*withCityCode=*/true));
    const Receiver target(receiver);
    ApiRequest::watch(reply, [target, back = std::move(back),
                              errorback = std::move(errorback)](const ApiReply& result) {
        auto fail = [&](const QString& message) {
            if (target.alive() && errorback) {
                runCallback([&] { errorback(message); });
            }
        };
        if (result.outcome != ApiReply::Outcome::Json || !result.document.isObject()) {
            fail(kNetworkErrorText);
            return;
        }
        const QJsonObject envelope = result.document.object();
        const QJsonValue code = envelope.value(QStringLiteral("code"));
        if (code.isDouble() && code.toDouble() == 0) {
            if (target.alive() && back) {
                const QJsonValue data = envelope.value(QStringLiteral("data"));
                runCallback([&] { back(data); });
            }
            return;
        }
        if (endsSession(code)) {
            // The service no longer accepts this session. Whoever asked hears nothing; the
            // session ends even when the asking screen is gone.
            if (sessionEndedHandler()) {
                runCallback([] { sessionEndedHandler()(); });
            } else {
                qCWarning(lcGlobal) << "session ended, but no handler is set";
            }
            return;
        }
        fail(jsonText(envelope.value(QStringLiteral("msg"))));
    });
}

void Global::getHttpRequest(const QString& path, const QVariantMap& params, const QObject* receiver,
                            std::function<void(const QJsonValue&)> back, ErrorBack errorback) {
    if (!RequestGate::isOpen()) {
        RequestGate::whenOpen(receiver,
                              [=] { getHttpRequest(path, params, receiver, back, errorback); });
        return;
    }
    QNetworkReply* reply = platform::Network::manager()->get(
        ApiRequest::request(ApiRequest::url(path, params), /*withCityCode=*/true));
    const Receiver target(receiver);
    ApiRequest::watch(reply, [target, back = std::move(back),
                              errorback = std::move(errorback)](const ApiReply& result) {
        if (!target.alive()) {
            return;
        }
        if (result.outcome != ApiReply::Outcome::Json) {
            if (errorback) {
                runCallback([&] { errorback(result.errorText); });
            }
            return;
        }
        const QJsonValue whole = result.document.isObject() ? QJsonValue(result.document.object())
                                                            : QJsonValue(result.document.array());
        if (back) {
            runCallback([&] { back(whole); });
        }
    });
}

}  // namespace core
