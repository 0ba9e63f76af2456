/*
 * Turns the request layer's callbacks into plain return values and picks single records out of the
 * replies. fetch runs the event loop until an answer or the deadline, and the row helpers reduce
 * what it returns to one object. No record is passed along as an empty object, so callers need
 * only test isEmpty().
 */
#include "tour/TourRecords.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>

#include "core/Envelope.h"
#include "core/Global.h"
#include "core/JsonText.h"

namespace tour {

namespace {

// The limit for one request; detailOfFirst makes two and can wait twice as long.
constexpr int kReplyWaitMs = 5000;

QJsonArray rowsOf(const QJsonValue& reply) {
    if (reply.isArray()) {
        return reply.toArray();
    }
    const QJsonObject object = reply.toObject();
    if (object.value(QStringLiteral("list")).isArray()) {
        return object.value(QStringLiteral("list")).toArray();
    }
    // Objects are walked in key order, not in the order sent: with arrays under "b" and "a", the
    // one under "a" is taken.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.value().isArray()) {
            return it.value().toArray();
        }
    }
    return {};
}

}  // namespace

QJsonValue TourRecords::fetch(const QString& path, const QVariantMap& params) {
    bool done = false;
    // Stays undefined after a refusal, a failure or a timeout, so callers cannot tell these apart.
    QJsonValue data(QJsonValue::Undefined);
    core::Global::getHttpRequest(
        path, params, nullptr,
        [&](const QJsonValue& reply) {
            const core::Envelope envelope = core::Envelope::read(reply);
            if (envelope.isSuccess()) {
                data = envelope.data();
            }
            done = true;
        },
        [&](const QString&) { done = true; });
    QElapsedTimer waited;
    waited.start();
    // Events go on being handled during the wait, so timers and other slots may run before fetch
    // returns.
    while (!done && waited.elapsed() < kReplyWaitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return data;
}

QJsonObject TourRecords::firstRow(const QJsonValue& reply) {
    // Qt gives an undefined value for index 0 of an empty array, which becomes an empty object, so
    // no size check is needed.
    return rowsOf(reply).at(0).toObject();
}

QJsonObject TourRecords::firstRowWhere(const QJsonValue& reply, const QString& key,
                                       const QString& notValue) {
    for (const QJsonValue& row : rowsOf(reply)) {
        if (notValue.isEmpty() || core::jsonText(row.toObject().value(key)) != notValue) {
            return row.toObject();
        }
    }
    return {};
}

QJsonObject TourRecords::detailOfFirst(const QString& listPath, const QString& detailPath,
                                       const QString& key) {
    const QJsonObject row = firstRow(fetch(listPath));
    if (row.isEmpty()) {
        return {};
    }
    return fetch(detailPath, {{key, core::jsonText(row.value(key))}}).toObject();
}

}  // namespace tour
