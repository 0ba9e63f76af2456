#pragma once

#include <QJsonObject>
#include <QString>

#include "sandbox/lib/Server.h"

namespace testsupport {

// A test object's own sandbox service, the session pointed at it before each test, and a count
// of the session endings Global reports.
class SandboxFixture {
public:
    sandbox::Server& server() { return m_server; }
    int sessionEnded() const { return m_sessionEnded; }

    // The header fields of the phone the requests come from, with deviceId as "deviceid".
    static QJsonObject deviceHeaders(const QString& deviceId);

    // For initTestCase: starts the service; from now on a session ending is counted instead of
    // signing out.
    bool start();
    // For init: a fresh session on the service with the phone's device headers, no requests
    // recorded and no session ending counted.
    void resetSession(const QString& deviceId);

private:
    sandbox::Server m_server;
    int m_sessionEnded = 0;
};

// Waits until a request sent now has been answered (any answer): every request sent before it
// has arrived at the service by then.
void settleRequests();

// The next answer to path spoilt as the demo's fault switch does it (kind: "drop", "502",
// "html", "nomsg", "nodata", "nocode").
void spoilNextReply(sandbox::Server& server, const QString& path, const QString& kind);

}  // namespace testsupport
