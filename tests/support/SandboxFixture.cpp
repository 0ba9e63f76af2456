/*
 * Ties a local sandbox server to the shared session that requests are sent with. start() has to
 * succeed before resetSession(), which takes the server's base URL. Both the session and the
 * session-ended handler are global, so fixtures in one process share them.
 */
#include "support/SandboxFixture.h"

#include <QTest>

#include "core/Global.h"
#include "core/Session.h"
#include "sandbox/lib/DemoFaultDesk.h"

namespace testsupport {

QJsonObject SandboxFixture::deviceHeaders(const QString& deviceId) {
    return QJsonObject{{"deviceagent", "iphone"},  {"devicetype", "iPhone9,1"},
                       {"deviceid", deviceId},     {"appversion", "3.2.1"},
                       {"appchannel", "appstore"}, {"appid", "2"}};
}

bool SandboxFixture::start() {
    if (!m_server.start()) {
        return false;
    }
    // The handler keeps this pointer, so the fixture must outlive the endings it counts.
    core::Global::setSessionEndedHandler([this] { ++m_sessionEnded; });
    return true;
}

void SandboxFixture::resetSession(const QString& deviceId) {
    core::Session& session = core::Session::shared();
    session.reset();
    session.apiBaseURL = m_server.baseUrl();
    session.deviceHeaders = deviceHeaders(deviceId);
    m_server.clearRequests();
    m_sessionEnded = 0;
}

void settleRequests() {
    QObject receiver;  // a reply after a failed wait finds nobody to tell
    bool answered = false;
    core::Global::getData(
        QStringLiteral("/sentinel"), {}, &receiver,
        [&answered](const QJsonValue&) { answered = true; },
        [&answered](const QString&) { answered = true; });
    QTRY_VERIFY(answered);
}

void spoilNextReply(sandbox::Server& server, const QString& path, const QString& kind) {
    // kind is captured by value because the lambda runs later, when the reply is made.
    server.spoilNextReply(path, [kind](const sandbox::Response& made) {
        bool ok = false;
        return sandbox::DemoFaultDesk::spoilt(kind, made, &ok);
    });
}

}  // namespace testsupport
