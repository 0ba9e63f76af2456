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
    // The road of requests that must go out on a new connection, never on one kept open from
    // before (which the other side may have closed meanwhile): each goes through a manager of its
    // own, made by newConnectionManager() as this one's child, and this one reports every such
    // reply's end (finished) as they do. Same TLS configuration, same redirect policy.
    static QNetworkAccessManager* freshConnectionManager();
    // A manager for one request of that road: its connection is its own, and goes with it. The
    // caller deletes it once the reply is done.
    static QNetworkAccessManager* newConnectionManager();
    // Every manager keeps its cookies in one jar; this empties it (a sign-out).
    static void resetCookies();
    // Trusts the PEM certificates in file besides the system's; certificate checks stay on.
    static bool addTrustedCaFile(const QString& file);
};

}  // namespace platform
