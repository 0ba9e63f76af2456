#pragma once

#include <QNetworkAccessManager>
#include <QString>

namespace platform {

// The one network access manager of the application (GUI thread) and its TLS configuration.
// Connections are reused per host and port whatever a request's own TLS settings say, so the
// trust settings are made once, for the whole application.
class Network {
public:
    static QNetworkAccessManager* manager();
    // A manager of its own for requests that must go out on a new connection, never on one kept
    // open from before (which the other side may have closed meanwhile): its idle connections
    // are dropped before each such request. Same TLS configuration, same redirect policy.
    static QNetworkAccessManager* freshConnectionManager();
    // Drops the idle connections of freshConnectionManager() while none of its requests runs.
    static void dropIdleFreshConnections();
    // Both managers keep their cookies in one jar; this empties it (a sign-out).
    static void resetCookies();
    // Trusts the PEM certificates in file besides the system's; certificate checks stay on.
    static bool addTrustedCaFile(const QString& file);
};

}  // namespace platform
