// Global::getData round trips against raw QNetworkAccessManager GETs of the same sandbox route,
// in the same run. The raw side does what any caller must: reads the body and parses the JSON
// envelope (code and data). Both paths are warmed first; then rounds of sequential requests
// interleave the two, the order swapping every round; the figures are medians per request.
//
//   bench_requests [rounds]

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QTextStream>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "BenchFigures.h"
#include "core/Global.h"
#include "core/Session.h"
#include "platform/Network.h"
#include "sandbox/lib/Server.h"

using bench::median;

namespace {

constexpr int kRequests = 200;
constexpr int kWarmUp = 50;

// Runs count requests one after another; each call of send must call done() once.
qint64 timeSequential(int count, const std::function<void(std::function<void()>)>& send) {
    QEventLoop loop;
    int left = count;
    std::function<void()> next;
    next = [&] {
        if (left-- == 0) {
            loop.quit();
            return;
        }
        send([&] { QMetaObject::invokeMethod(&loop, next, Qt::QueuedConnection); });
    };
    QElapsedTimer timer;
    timer.start();
    next();
    loop.exec();
    return timer.nsecsElapsed();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    sandbox::Server server;
    if (!server.start()) {
        return 1;
    }
    QJsonArray list;
    for (int i = 0; i < 6; ++i) {
        list.append(QJsonObject{{QStringLiteral("id"), i}, {QStringLiteral("name"), "产品"}});
    }
    server.replyEnvelope(QStringLiteral("/product2/list"), 0, QJsonObject{{"list", list}});
    core::Session::shared().apiBaseURL = server.baseUrl();
    const QUrl rawUrl = server.baseUrl().resolved(QUrl(QStringLiteral("/product2/list?size=6")));
    const QVariantMap params{{QStringLiteral("size"), QStringLiteral("6")}};

    qsizetype items = 0;  // what each side got out of the reply, so nothing is skipped
    auto viaGlobal = [&](std::function<void()> done) {
        core::Global::getData(
            QStringLiteral("/product2/list"), params, &app,
            [done, &items](const QJsonValue& data) {
                items += data.toObject().value(QLatin1String("list")).toArray().size();
                done();
            },
            [done](const QString&) { done(); });
    };
    auto viaRaw = [&](std::function<void()> done) {
        QNetworkReply* reply = platform::Network::manager()->get(QNetworkRequest(rawUrl));
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done, &items] {
            const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll());
            const QJsonObject envelope = doc.object();
            if (envelope.value(QLatin1String("code")).toInt(-1) == 0) {
                items += envelope.value(QLatin1String("data"))
                             .toObject()
                             .value(QLatin1String("list"))
                             .toArray()
                             .size();
            }
            reply->deleteLater();
            done();
        });
    };

    // Warm both: the connection, the request road's first-use set-up, the parsers.
    timeSequential(kWarmUp, viaRaw);
    timeSequential(kWarmUp, viaGlobal);
    std::vector<double> global, raw;
    for (int round = 0; round < rounds; ++round) {
        const auto perRequestUs = [](qint64 ns) { return double(ns) / kRequests / 1000.0; };
        if (round % 2 == 0) {
            raw.push_back(perRequestUs(timeSequential(kRequests, viaRaw)));
            global.push_back(perRequestUs(timeSequential(kRequests, viaGlobal)));
        } else {
            global.push_back(perRequestUs(timeSequential(kRequests, viaGlobal)));
            raw.push_back(perRequestUs(timeSequential(kRequests, viaRaw)));
        }
    }
    const double g = median(global), r = median(raw);
    QTextStream out(stdout);
    out << "requests: " << rounds << " rounds of " << kRequests
        << " sequential GETs per side, interleaved (order swapped every round), medians, both "
           "warmed\n";
    out << "raw QNetworkAccessManager + JSON: " << QString::number(r, 'f', 1)
        << " us per request\n";
    out << "Global::getData:                  " << QString::number(g, 'f', 1)
        << " us per request\n";
    out << "ratio (getData / raw):            " << QString::number(g / r, 'f', 2) << "\n";
    out << "(items read: " << items << ")\n";
    return 0;
}
