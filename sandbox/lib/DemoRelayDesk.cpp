/*
 * Answers three local routes that report on the kits' relay, shut it down and start it again.
 * install() registers the routes; stop() and a successful start() end in state(), so the caller
 * sees the result of its own command. The relay is not owned here: it sits behind a guarded
 * pointer that the methods check before use.
 */
#include "sandbox/lib/DemoRelayDesk.h"

#include <QJsonArray>
#include <QJsonObject>

#include "sandbox/lib/KitRelay.h"

namespace sandbox {

namespace {
const QString kStatePath = QStringLiteral("/demo/relay");
const QString kStopPath = QStringLiteral("/demo/relay/stop");
const QString kStartPath = QStringLiteral("/demo/relay/start");
}  // namespace

// relay->port() reads 0 while the relay is down, so the port is copied here, while it is still up,
// for start() to reuse.
DemoRelayDesk::DemoRelayDesk(Server* server, KitRelay* relay, const QString& certFile,
                             const QString& keyFile, QObject* parent)
    : QObject(parent),
      routes_(server, this),
      relay_(relay),
      port_(relay ? relay->port() : 0),
      certFile_(certFile),
      keyFile_(keyFile) {}

DemoRelayDesk::~DemoRelayDesk() = default;

void DemoRelayDesk::install() {
    routes_.add(kStatePath, [this](const RecordedRequest&) { return state(); });
    routes_.add(kStopPath, [this](const RecordedRequest&) { return stop(); });
    routes_.add(kStartPath, [this](const RecordedRequest&) { return start(); });
}

Response DemoRelayDesk::stop() {
    if (relay_) {
        relay_->stop();
    }
    return state();
}

Response DemoRelayDesk::start() {
    if (!relay_ || port_ == 0) {
        return Response::envelope(1, QJsonValue(), QStringLiteral("中继未启动"));
    }
    // A relay that is already up is not started a second time; the call then just reports the
    // state.
    if (relay_->port() == 0 && !relay_->start(port_, certFile_, keyFile_)) {
        return Response::envelope(1, QJsonValue(), QStringLiteral("端口被占用"));
    }
    return state();
}

Response DemoRelayDesk::state() const {
    if (!relay_) {
        return Response::envelope(1, QJsonValue(), QStringLiteral("中继未启动"));
    }
    const QList<RelayedMessage> relayed = relay_->relayedMessages();
    QJsonArray messages;
    // Starts at the last 20: with 25 messages i runs from 5 to 24, and with 3 the qMax keeps it
    // from starting at -17.
    for (qsizetype i = qMax<qsizetype>(0, relayed.size() - kListedMessages); i < relayed.size();
         ++i) {
        const RelayedMessage& m = relayed.at(i);
        messages.append(
            QJsonObject{{QStringLiteral("from"), m.senderUserId},
                        {QStringLiteral("to"), m.targetId},
                        {QStringLiteral("objectName"), m.objectName},
                        {QStringLiteral("text"),
                         m.content.value(QStringLiteral("content")).toString().left(200)},
                        {QStringLiteral("messageUId"), m.messageUId}});
    }
    return Response::envelope(0, QJsonObject{{QStringLiteral("up"), relay_->port() != 0},
                                             {QStringLiteral("port"), int(port_)},
                                             {QStringLiteral("messages"), messages}});
}

}  // namespace sandbox
