#include "app/SingleInstance.h"

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QTimer>

#include "platform/UserDefaults.h"

namespace app {

namespace {
// A connection that says nothing is dropped after this long.
constexpr int kIdleConnectionMs = 5000;
}  // namespace

bool isPeerOfThisUser(qintptr socketDescriptor) {
    if (socketDescriptor < 0) {
        return false;
    }
    struct ucred credentials {};
    socklen_t length = sizeof(credentials);
    if (getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 ||
        length != sizeof(credentials)) {
        return false;
    }
    return credentials.uid == getuid();
}

SingleInstance::SingleInstance(const QString& serverName, QObject* parent)
    : QObject(parent), m_serverName(serverName) {}

SingleInstance::~SingleInstance() {
    if (m_server) {
        m_server->close();  // removes the socket file
    }
}

QString SingleInstance::defaultServerName(const QString& profile) {
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QFileInfo info(dir);
    if (dir.isEmpty() || !info.isDir() || !info.isWritable() || info.ownerId() != getuid()) {
        dir = QDir::tempPath();
    }
    QString name = QStringLiteral("brokerapp-%1").arg(getuid());
    if (!profile.isEmpty()) {
        name +=
            QLatin1Char('-') + QString::fromLatin1(QCryptographicHash::hash(
                                                       profile.toUtf8(), QCryptographicHash::Sha256)
                                                       .toHex()
                                                       .left(12));
    }
    return QDir(dir).filePath(name + QStringLiteral(".sock"));
}

QString SingleInstance::applicationServerName() {
    return defaultServerName(platform::UserDefaults::standard().filePath());
}

SingleInstance::Role SingleInstance::start() {
    if (m_server) {
        return m_role;
    }
    // Ask first: listening with access options renames the new socket over any old one.
    QLocalSocket probe;
    probe.connectToServer(m_serverName);
    if (probe.waitForConnected(500)) {
        const bool ours = isPeerOfThisUser(probe.socketDescriptor());
        probe.abort();
        m_role = ours ? Role::Secondary : Role::Failed;
        return m_role;
    }
    // Nobody answers: whatever holds the name was left by an instance that ended abruptly.
    QLocalServer::removeServer(m_serverName);
    m_role = listen() ? Role::Primary : Role::Failed;
    return m_role;
}

bool SingleInstance::listen() {
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    server->setMaxPendingConnections(8);
    if (!server->listen(m_serverName)) {
        delete server;
        return false;
    }
    connect(server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    m_server = server;
    return true;
}

void SingleInstance::accept() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!isPeerOfThisUser(socket->socketDescriptor())) {
            qWarning("SingleInstance: refused a connection from another user");
            socket->abort();
            socket->deleteLater();
            continue;
        }
        const QPointer<QLocalSocket> guard(socket);
        QTimer::singleShot(kIdleConnectionMs, socket, [guard] {
            if (guard) {
                guard->abort();
            }
        });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        readFrom(socket);  // the line may be there already
    }
}

void SingleInstance::readFrom(QLocalSocket* socket) {
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxMessageBytes) {
            socket->abort();  // no line of ours is that long
        }
        return;
    }
    const QByteArray line = socket->readLine(kMaxMessageBytes + 1).trimmed();
    socket->disconnectFromServer();
    handle(line);
}

void SingleInstance::handle(const QByteArray& line) {
    static const QRegularExpression action(QStringLiteral("^action ([1-9])$"));
    const QRegularExpressionMatch match = action.match(QString::fromLatin1(line));
    if (match.hasMatch()) {
        Q_EMIT actionRequested(match.captured(1).toInt());
    } else if (line == activateMessage().trimmed()) {
        Q_EMIT activationRequested();
    }
}

bool SingleInstance::sendMessage(const QString& serverName, const QByteArray& message,
                                 int timeoutMs) {
    if (message.size() > kMaxMessageBytes || message.contains('\n')) {
        return false;
    }
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(timeoutMs) || !isPeerOfThisUser(socket.socketDescriptor())) {
        return false;
    }
    socket.write(message + '\n');
    const bool written = socket.waitForBytesWritten(timeoutMs) || socket.bytesToWrite() == 0;
    socket.disconnectFromServer();
    return written;
}

QByteArray SingleInstance::actionMessage(int action) {
    return "action " + QByteArray::number(action);
}

QByteArray SingleInstance::activateMessage() {
    return "activate";
}

}  // namespace app
