#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "sandbox/lib/DeskRoutes.h"
#include "sandbox/lib/Server.h"

namespace sandbox {

class KitRelay;

// The demo's switch for the kits' relay, to try what the apps do while it is away:
//   GET /demo/relay/stop    closes every connection and stops listening (a relay outage)
//   GET /demo/relay/start   listens again on the same port (and certificate)
//   GET /demo/relay         {"up", "port", "messages": the latest IM messages carried, oldest
//                            first: {"from", "to", "objectName", "text", "messageUId"}}
// Each answers {"code":0,"data":{...}} with the state after it. Only in demo mode, on 127.0.0.1.
class DemoRelayDesk : public QObject {
    Q_OBJECT
public:
    static constexpr int kListedMessages = 20;

    // The relay must be started already: its port is the one it comes back on.
    DemoRelayDesk(Server* server, KitRelay* relay, const QString& certFile = {},
                  const QString& keyFile = {}, QObject* parent = nullptr);
    ~DemoRelayDesk() override;  // takes its handlers off a server that is still alive

    void install();

    Response stop();
    Response start();
    Response state() const;

private:
    DeskRoutes routes_;
    QPointer<KitRelay> relay_;
    quint16 port_ = 0;
    QString certFile_;
    QString keyFile_;
};

}  // namespace sandbox
