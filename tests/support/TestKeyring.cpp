/*
 * Locks, unlocks and freezes the keyring daemon from a test, with blocking calls on the session
 * bus. Locking and unlocking act on the login collection and then read its Locked property back,
 * so the result reflects the daemon's state and not just the call's reply. Freezing finds the
 * daemon's process through the bus and stops it by signal until the guard object is destroyed.
 */
#include "TestKeyring.h"

#include <signal.h>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QList>

namespace {

// The Secret Service's secret: (session, parameters, value, content type).
struct Secret {
    QDBusObjectPath session;
    QByteArray parameters;
    QByteArray value;
    QString contentType;
};

// Written as one D-Bus structure, (oayays); the field order is the wire format and must match the
// reading operator below.
QDBusArgument& operator<<(QDBusArgument& argument, const Secret& secret) {
    argument.beginStructure();
    argument << secret.session << secret.parameters << secret.value << secret.contentType;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, Secret& secret) {
    argument.beginStructure();
    argument >> secret.session >> secret.parameters >> secret.value >> secret.contentType;
    argument.endStructure();
    return argument;
}

const QString kService = QStringLiteral("org.freedesktop.secrets");
const QString kRoot = QStringLiteral("/org/freedesktop/secrets");
const QString kLogin = QStringLiteral("/org/freedesktop/secrets/collection/login");
const QByteArray kPassword = "broker-test";  // tools/with-keyring.sh

// Waits at most 5000 ms. A failure or timeout comes back as an error message, so callers that need
// the result check the reply's type.
QDBusMessage call(const QString& path, const QString& interface, const QString& method,
                  const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(kService, path, interface, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message, QDBus::Block, 5000);
}

}  // namespace

Q_DECLARE_METATYPE(Secret)

namespace testsupport {

// The property arrives wrapped in a D-Bus variant, hence the two steps to the bool. An error reply
// gives false, so lock() reports true only when the daemon has confirmed it.
bool TestKeyring::isLocked() {
    const QDBusMessage reply =
        call(kLogin, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
             {QStringLiteral("org.freedesktop.Secret.Collection"), QStringLiteral("Locked")});
    return reply.type() == QDBusMessage::ReplyMessage &&
           reply.arguments().value(0).value<QDBusVariant>().variant().toBool();
}

bool TestKeyring::lock() {
    call(kRoot, QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("Lock"),
         {QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath(kLogin)})});
    return isLocked();
}

bool TestKeyring::unlock() {
    // Must come before the Secret is sent, or QtDBus cannot marshal it; repeating it on later
    // calls is harmless.
    qDBusRegisterMetaType<Secret>();
    const QDBusMessage session =
        call(kRoot, QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("OpenSession"),
             {QStringLiteral("plain"), QVariant::fromValue(QDBusVariant(QString()))});
    if (session.type() != QDBusMessage::ReplyMessage) {
        return false;
    }
    // OpenSession returns the algorithm's output first and the session path second, hence
    // value(1). A "plain" session does not encrypt, so the parameters stay empty.
    const Secret secret{session.arguments().value(1).value<QDBusObjectPath>(),
                        {},
                        kPassword,
                        QStringLiteral("text/plain")};
    // gnome-keyring's own way to unlock without a prompt.
    call(kRoot, QStringLiteral("org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface"),
         QStringLiteral("UnlockWithMasterPassword"),
         {QVariant::fromValue(QDBusObjectPath(kLogin)), QVariant::fromValue(secret)});
    return !isLocked();
}

qint64 TestKeyring::daemonPid() {
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    if (!bus) {
        return 0;
    }
    const QDBusReply<uint> pid = bus->servicePid(kService);
    return pid.isValid() ? pid.value() : 0;
}

FrozenKeyring::FrozenKeyring() {
    const qint64 pid = TestKeyring::daemonPid();
    // The check on pid matters: kill() with 0 would stop the test's own process group. m_pid is
    // set only once the signal was sent, so the destructor continues only what was stopped here.
    if (pid > 0 && ::kill(static_cast<pid_t>(pid), SIGSTOP) == 0) {
        m_pid = pid;
    }
}

FrozenKeyring::~FrozenKeyring() {
    if (m_pid > 0) {
        ::kill(static_cast<pid_t>(m_pid), SIGCONT);
    }
}

}  // namespace testsupport
