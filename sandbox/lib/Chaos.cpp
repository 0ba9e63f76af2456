/*
 * Replaces a seeded share of a server's replies with broken ones. install() hooks apply() into the
 * server as its reply filter. apply() derives a random stream from the seed, the request's path
 * and query and its running number; from that stream it decides whether to spoil, lets pick()
 * choose the fault and builds the reply. Faults inside the JSON go through JsonSpoiler. The draws
 * follow a fixed order, so an added or moved draw changes what a given seed yields.
 */
#include "sandbox/lib/Chaos.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <algorithm>

#include "sandbox/lib/RandomStream.h"

namespace sandbox {

namespace {
constexpr int kLogSize = 200;
}  // namespace

// Out-of-range shares are clamped: 1.5 becomes 1 and -0.2 becomes 0.
Chaos::Chaos(quint64 seed, double share) : m_seed(seed), m_share(qBound(0.0, share, 1.0)) {}

QString Chaos::faultName(Fault fault) {
    // Indexed by the enum's value, so the order must follow Fault in Chaos.h.
    static const char* const names[kFaultCount] = {
        "wrong type", "missing field", "empty list",  "long list",
        "huge text",  "control text",  "empty body",  "not JSON",
        "HTTP error", "stall",         "session end", "upload without address"};
    return QLatin1String(names[int(fault)]);
}

void Chaos::install(Server& server) {
    if (m_share <= 0) {
        server.setReplyFilter({});
        return;
    }
    // The filter holds a bare this, so this object must live as long as the server may call it.
    server.setReplyFilter([this](const RecordedRequest& request, const Response& response) {
        return apply(request, response);
    });
}

Chaos::Fault Chaos::pick(bool upload) {
    if (upload && m_rng.bounded(2) == 0) {
        return Fault::UploadWithoutAddress;
    }
    // Draws again until the fault is allowed, which keeps the rest equally likely: 1 in 11 for an
    // ordinary reply, 1 in 10 without stalls.
    for (;;) {
        const auto fault = Fault(m_rng.bounded(kFaultCount));
        if ((fault != Fault::Stall || m_stalls) && fault != Fault::UploadWithoutAddress) {
            return fault;
        }
    }
}

JsonSpoiler::Kind Chaos::spoilerKind(Fault fault) {
    switch (fault) {
        case Fault::WrongType:
            return JsonSpoiler::Kind::WrongType;
        case Fault::MissingField:
            return JsonSpoiler::Kind::MissingField;
        case Fault::EmptyList:
            return JsonSpoiler::Kind::EmptyList;
        case Fault::LongList:
            return JsonSpoiler::Kind::LongList;
        case Fault::HugeText:
            return JsonSpoiler::Kind::HugeText;
        default:
            return JsonSpoiler::Kind::ControlText;
    }
}

Response Chaos::apply(const RecordedRequest& request, const Response& response) {
    // A reply written later or bit by bit is the test's own business.
    if (response.never || response.deferred || response.stream || m_share <= 0) {
        return response;
    }
    // The query too: a screen may ask for two pages or kinds of one path at once.
    QList<QPair<QString, QString>> items = request.query.queryItems(QUrl::FullyDecoded);
    // Sorted, so "b=2&a=1" and "a=1&b=2" share one key and one counter.
    std::sort(items.begin(), items.end());
    QString key = request.path;
    for (const auto& [name, value] : std::as_const(items)) {
        key += QLatin1Char('&') + name + QLatin1Char('=') + value;
    }
    // The counter moves on for spared requests too; otherwise the n-th request would not keep its
    // own stream.
    m_rng = randomStream(m_seed, key, m_served[key]++);
    // generateDouble() stays below 1, so a share of 1 spares nothing. With a share of 0.1, a draw
    // of 0.25 is spared.
    if (m_rng.generateDouble() >= m_share) {
        return response;
    }
    // A body that is not JSON gives an empty envelope: it never counts as an upload, and the
    // default case below turns it into a 500.
    const QJsonDocument doc = QJsonDocument::fromJson(response.body);
    const QJsonObject envelope = doc.object();
    const bool upload =
        envelope.value(QStringLiteral("data")).toObject().contains(QStringLiteral("fileurl"));
    Fault fault = pick(upload);
    Response out = response;
    switch (fault) {
        case Fault::EmptyBody:
            out.body.clear();
            break;
        case Fault::NotJson:
            out.contentType = "text/html";
            out.body = "<html><body>502 Bad Gateway</body></html>";
            break;
        case Fault::HttpError:
            out =
                Response::raw("Internal Server Error", "text/plain", m_rng.bounded(2) ? 500 : 502);
            break;
        case Fault::Stall:
            out = Response::stall();
            break;
        case Fault::SessionEnd:
            out = Response::envelope(-1, QJsonValue(), QStringLiteral("登录已过期，请重新登录"));
            break;
        case Fault::UploadWithoutAddress: {
            QJsonObject data = envelope.value(QStringLiteral("data")).toObject();
            // Qt's JSON objects are values, so the changed copy has to be put back into the
            // envelope.
            data.remove(QStringLiteral("fileurl"));
            QJsonObject spoilt = envelope;
            spoilt.insert(QStringLiteral("data"), data);
            out.body = QJsonDocument(spoilt).toJson(QJsonDocument::Compact);
            break;
        }
        default: {
            // The envelope's own "code" stays: the reply reads as a success with a bad payload.
            const QJsonValue spoilt = doc.isObject()
                                          ? JsonSpoiler(m_rng).spoil(envelope, spoilerKind(fault),
                                                                     {QStringLiteral("code")})
                                          : QJsonValue(QJsonValue::Undefined);
            if (spoilt.isUndefined()) {
                // Nothing of that kind in this reply: it fails as a whole instead.
                fault = Fault::HttpError;
                out = Response::raw("Internal Server Error", "text/plain", 500);
            } else {
                out.body = QJsonDocument(spoilt.toObject()).toJson(QJsonDocument::Compact);
            }
            break;
        }
    }
    ++m_count;
    // The count keeps growing while the log drops its oldest entry beyond kLogSize.
    m_log.append({request.path, fault});
    if (m_log.size() > kLogSize) {
        m_log.removeFirst();
    }
    return out;
}

}  // namespace sandbox
