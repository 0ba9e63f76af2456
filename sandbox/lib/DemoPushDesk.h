#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include "sandbox/lib/DeskRoutes.h"
#include "sandbox/lib/Server.h"

namespace sandbox {

class KitRelay;

// The demo's push console: lets a person send any notification through the kits' relay.
//   GET /demo/push?type=2&txt=1001&alert=...&alias=<user id>   (alias empty: every app)
// answers {"code":0,"data":{"reached":n,"payload":{...}}}; GET /demo is a small HTML page with
// the same form and the connected apps. Only in demo mode, on 127.0.0.1.
class DemoPushDesk : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxFieldChars = 2000;

    DemoPushDesk(Server* server, KitRelay* relay, QObject* parent = nullptr);
    ~DemoPushDesk() override;  // takes its handlers off a server that is still alive

    void install();

    // The payload a request asks for: {"type", "txt", "aps": {"alert", "sound", "badge"}}.
    static QJsonObject payloadFor(const RecordedRequest& request);

private:
    Response push(const RecordedRequest& request);
    Response page(const RecordedRequest& request);

    DeskRoutes routes_;
    QPointer<KitRelay> relay_;
};

}  // namespace sandbox
