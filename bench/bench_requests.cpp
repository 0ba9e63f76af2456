// Global::getData round trips against raw QNetworkAccessManager GETs of the same sandbox route,
// in the same run. Prints both and the ratio (getData / raw); best of several rounds.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkReply>
#include <QTextStream>
#include <algorithm>
#include <functional>

#include "core/Global.h"
#include "core/Session.h"
#include "platform/Network.h"
#include "sandbox/lib/Server.h"

namespace {

constexpr int kRequests = 300;
constexpr int kRounds = 5;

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

    auto viaGlobal = [&](std::function<void()> done) {
        core::Global::getData(
            QStringLiteral("/product2/list"), params, &app, [done](const QJsonValue&) { done(); },
            [done](const QString&) { done(); });
    };
    auto viaRaw = [&](std::function<void()> done) {
        QNetworkReply* reply = platform::Network::manager()->get(QNetworkRequest(rawUrl));
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done] {
            reply->readAll();
            reply->deleteLater();
            done();
        });
    };

    timeSequential(20, viaRaw);  // warm the connection
    qint64 bestGlobal = std::numeric_limits<qint64>::max();
    qint64 bestRaw = std::numeric_limits<qint64>::max();
    for (int round = 0; round < kRounds; ++round) {
        bestRaw = std::min(bestRaw, timeSequential(kRequests, viaRaw));
        bestGlobal = std::min(bestGlobal, timeSequential(kRequests, viaGlobal));
    }
    QTextStream out(stdout);
    out << "requests: " << kRequests << " sequential GETs, best of " << kRounds << " rounds\n";
    out << "raw QNetworkAccessManager: " << bestRaw / kRequests / 1000 << " us per request\n";
    out << "Global::getData:           " << bestGlobal / kRequests / 1000 << " us per request\n";
    out << "ratio (getData / raw):     " << QString::number(double(bestGlobal) / bestRaw, 'f', 2)
        << "\n";
    return 0;
}
