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
    // Trusts the PEM certificates in file besides the system's; certificate checks stay on.
    static bool addTrustedCaFile(const QString& file);
};

}  // namespace platform
