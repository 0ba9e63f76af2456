/*
 * Makes two blocking D-Bus calls: the first resolves the "default" alias to a collection's path,
 * the second reads that collection's Locked property. A missing bus, a failed or timed-out call,
 * or an unset alias ends the query with nothing instead of a guess.
 */
#include "platform/SecretServiceLock.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>

namespace platform {

namespace {
// Applies to each call, so both together can block for up to 6 seconds.
constexpr int kTimeoutMs = 3000;
const QString kService = QStringLiteral("org.freedesktop.secrets");

QDBusMessage call(const QString& path, const QString& interface, const QString& method) {
    QDBusMessage message = QDBusMessage::createMethodCall(kService, path, interface, method);
    // D-Bus would otherwise launch an activatable service just to answer.
    message.setAutoStartService(false);
    return message;
}
}  // namespace

std::optional<bool> SecretServiceLock::defaultCollectionLocked() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return std::nullopt;
    }
    QDBusMessage alias =
        call(QStringLiteral("/org/freedesktop/secrets"),
             QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("ReadAlias"));
    alias << QStringLiteral("default");
    const QDBusReply<QDBusObjectPath> collection = bus.call(alias, QDBus::Block, kTimeoutMs);
    // The service answers "/" when no collection has the alias.
    if (!collection.isValid() || collection.value().path() == QLatin1String("/")) {
        return std::nullopt;
    }
    QDBusMessage get =
        call(collection.value().path(), QStringLiteral("org.freedesktop.DBus.Properties"),
             QStringLiteral("Get"));
    get << QStringLiteral("org.freedesktop.Secret.Collection") << QStringLiteral("Locked");
    const QDBusReply<QDBusVariant> locked = bus.call(get, QDBus::Block, kTimeoutMs);
    if (!locked.isValid()) {
        return std::nullopt;
    }
    // Properties.Get wraps its result in a variant, hence the double unwrapping.
    return locked.value().variant().toBool();
}

}  // namespace platform
