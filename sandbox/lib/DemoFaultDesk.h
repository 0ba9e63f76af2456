#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include "sandbox/lib/DeskRoutes.h"
#include "sandbox/lib/Server.h"

namespace sandbox {

// The demo's switch for one spoilt reply, to try what the app shows when the service acted but
// its answer did not come back readable:
//   GET /demo/fault?path=/withdraw/apply&reply=502
// makes the next reply to path, after the service acted on the request, one of
//   502      an HTTP 502 with an HTML page (a gateway that lost the answer)
//   drop     the connection closed without a byte of answer (a proxy that dropped it)
//   html     a 200 whose body is an HTML page, not the envelope
//   nomsg    the envelope as the service gave it, without its "msg"
//   nodata   the envelope as the service gave it, without its "data" (a success that names
//            nothing: no page, no list)
//   nocode   only its "data", as {"data":{}}: a reply that says nothing of what was done
// and answers {"code":0,"data":{"path","reply"}}. Only the next request of the path is spoilt.
// Only in demo mode, on 127.0.0.1.
class DemoFaultDesk : public QObject {
    Q_OBJECT
public:
    explicit DemoFaultDesk(Server* server, QObject* parent = nullptr);
    ~DemoFaultDesk() override;  // takes its handler off a server that is still alive

    void install();

    // The spoilt form of response for the kind of reply ("502", "drop", "html", "nomsg",
    // "nodata", "nocode"); an unknown kind gives nothing (ok false).
    static Response spoilt(const QString& reply, const Response& response, bool* ok);

private:
    Response arm(const RecordedRequest& request);

    DeskRoutes routes_;
};

}  // namespace sandbox
