/*
 * Adds one route that arms a single spoilt reply on the server. The request is checked first, then
 * a callback is left with the server, which passes it the real response to rewrite. The same
 * function, spoilt, both recognises the kind of reply and does the rewriting, so the two cannot
 * disagree. The route exists only after install.
 */
#include "sandbox/lib/DemoFaultDesk.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace sandbox {

namespace {
const QString kFaultPath = QStringLiteral("/demo/fault");
const QByteArray kBusyPage = "<html><body><h1>502 Bad Gateway</h1></body></html>";
}  // namespace

DemoFaultDesk::DemoFaultDesk(Server* server, QObject* parent)
    : QObject(parent), routes_(server, this) {}

DemoFaultDesk::~DemoFaultDesk() = default;

void DemoFaultDesk::install() {
    routes_.add(kFaultPath, [this](const RecordedRequest& request) { return arm(request); });
}

Response DemoFaultDesk::spoilt(const QString& reply, const Response& response, bool* ok) {
    *ok = true;
    if (reply == QLatin1String("502")) {
        return Response::raw(kBusyPage, "text/html", 502);
    }
    if (reply == QLatin1String("drop")) {
        return Response::drop();
    }
    if (reply == QLatin1String("html")) {
        return Response::raw(kBusyPage, "text/html", 200);
    }
    // Of code, msg and data, nomsg takes out msg, nodata takes out data, and nocode takes out both
    // msg and code.
    if (reply == QLatin1String("nomsg") || reply == QLatin1String("nodata") ||
        reply == QLatin1String("nocode")) {
        QJsonObject envelope = QJsonDocument::fromJson(response.body).object();
        if (envelope.isEmpty()) {
            return response;  // not an envelope: nothing to take out
        }
        if (reply == QLatin1String("nodata")) {
            envelope.remove(QStringLiteral("data"));
        } else {
            envelope.remove(QStringLiteral("msg"));
        }
        if (reply == QLatin1String("nocode")) {
            envelope.remove(QStringLiteral("code"));
        }
        // Working on a copy keeps everything but the body as the service gave it.
        Response without = response;
        without.body = QJsonDocument(envelope).toJson(QJsonDocument::Compact);
        return without;
    }
    *ok = false;
    return response;
}

Response DemoFaultDesk::arm(const RecordedRequest& request) {
    const QString path = request.queryValue(QStringLiteral("path"));
    const QString reply = request.queryValue(QStringLiteral("reply"));
    bool known = false;
    // A trial run on an empty response, only to learn whether the kind is known.
    spoilt(reply, Response(), &known);
    // The desk's own path is refused by prefix, so the switch cannot spoil its own answers.
    if (!path.startsWith(QLatin1Char('/')) || path.startsWith(kFaultPath) || !known) {
        return Response::envelope(
            1, QJsonValue(),
            QStringLiteral(
                "用法：/demo/fault?path=/withdraw/apply&reply=502|drop|html|nomsg|nodata|nocode"));
    }
    // reply is captured by value because the callback runs after this request is finished.
    routes_.server()->spoilNextReply(path, [reply](const Response& response) {
        bool ok = false;
        return spoilt(reply, response, &ok);
    });
    return Response::envelope(
        0, QJsonObject{{QStringLiteral("path"), path}, {QStringLiteral("reply"), reply}});
}

}  // namespace sandbox
