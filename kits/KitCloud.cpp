/*
 * Decides which relay address the kits connect to. relayBase() tries the explicit address, then
 * the environment, then derives one from the API base, and each candidate has to pass
 * isUsableRelay. The settings live in one process-wide State that lasts until reset(); endpoint()
 * puts a service name on the result.
 */
#include "kits/KitCloud.h"

#include <QHostAddress>

namespace kits {

namespace {
struct State {
    QUrl apiBase;
    QUrl relayBase;
};

State& state() {
    static State s;
    return s;
}

bool isLoopbackHost(const QString& host) {
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QUrl normalised(QUrl url) {
    url.setPath(QStringLiteral("/"));
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}
}  // namespace

QUrl KitCloud::relayBase() {
    if (!state().relayBase.isEmpty()) {
        return state().relayBase;
    }
    const QString fromEnvironment = QString::fromLocal8Bit(qgetenv("BROKER_KIT_RELAY")).trimmed();
    if (!fromEnvironment.isEmpty()) {
        const QUrl url(fromEnvironment);
        if (isUsableRelay(url)) {
            return normalised(url);
        }
        qWarning("KitCloud: BROKER_KIT_RELAY is not a usable relay address; it is ignored");
    }
    // An unusable environment value also ends up here.
    return relayBaseForApiBase(state().apiBase);
}

QUrl KitCloud::endpoint(const QString& service) {
    QUrl url = relayBase();
    if (url.isEmpty()) {
        return {};
    }
    url.setPath(QLatin1Char('/') + service);
    return url;
}

void KitCloud::setApiBase(const QUrl& apiBase) {
    state().apiBase = apiBase;
}

void KitCloud::setRelayBase(const QUrl& relayBase) {
    if (relayBase.isEmpty()) {
        state().relayBase = QUrl();
        return;
    }
    if (!isUsableRelay(relayBase)) {
        qWarning("KitCloud: the relay address is not usable; it is ignored");
        // A refused address leaves the earlier explicit one in force.
        return;
    }
    state().relayBase = normalised(relayBase);
}

QUrl KitCloud::relayBaseForApiBase(const QUrl& apiBase) {
    const QString scheme = apiBase.scheme().toLower();
    int port = -1;
    QString relayScheme;
    if (scheme == QLatin1String("https")) {
        port = apiBase.port(443);
        relayScheme = QStringLiteral("wss");
    } else if (scheme == QLatin1String("http")) {
        port = apiBase.port(80);
        relayScheme = QStringLiteral("ws");
    }
    // Port -1 marks a scheme other than http or https. 65535 is refused because the relay's port
    // would be 65536; an https base without a port gives 443 + 1 = 444.
    if (port <= 0 || port >= 65535 || apiBase.host().isEmpty()) {
        return {};
    }
    QUrl url;
    url.setScheme(relayScheme);
    url.setHost(apiBase.host());
    url.setPort(port + 1);
    url.setPath(QStringLiteral("/"));
    return isUsableRelay(url) ? url : QUrl();
}

bool KitCloud::isUsableRelay(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty()) {
        return false;
    }
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("wss") ||
           (scheme == QLatin1String("ws") && isLoopbackHost(url.host()));
}

void KitCloud::reset() {
    state() = State();
}

}  // namespace kits
