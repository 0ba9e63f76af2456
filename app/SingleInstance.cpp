/*
 * Makes one process per socket name the running instance and carries one-line requests to it from
 * later launches. start() probes the name and either reports the instance that answers or begins
 * listening. On the listening side a connection goes through accept, readFrom and handle, which
 * emits one signal per decoded line. On the sending side the message builders make the line and
 * sendMessage writes it, checking it first with the same decode that the receiver uses. No reply
 * is sent back.
 */
#include "app/SingleInstance.h"

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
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

// Asks the kernel for the peer's user id, so the answer does not depend on anything the peer
// writes. A failed query or an unexpected length counts as a stranger.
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
    // Set only while listening, so a secondary instance that ends does not remove the running
    // instance's socket file.
    if (m_server) {
        m_server->close();  // removes the socket file
    }
}

QString SingleInstance::defaultServerName(const QString& profile) {
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QFileInfo info(dir);
    // The variable can name another user's folder, for example when the environment was inherited
    // across a change of user, hence the owner check.
    if (dir.isEmpty() || !info.isDir() || !info.isWritable() || info.ownerId() != getuid()) {
        dir = QDir::tempPath();
    }
    QString name = QStringLiteral("brokerapp-%1").arg(getuid());
    if (!profile.isEmpty()) {
        // The profile may be a long path with slashes; twelve hex digits of its hash keep the file
        // name valid and short, as socket paths have a small length limit.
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
    // Only a listening instance keeps its answer; after Secondary or Failed another call probes
    // again.
    if (m_server) {
        return m_role;
    }
    // Ask first: listening with access options renames the new socket over any old one.
    QLocalSocket probe;
    probe.connectToServer(m_serverName);
    if (probe.waitForConnected(500)) {
        const bool ours = isPeerOfThisUser(probe.socketDescriptor());
        probe.abort();
        // If another user's process holds the name, its socket is left in place and this process
        // does not listen.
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
    // Access options take effect only when set before listen().
    server->setSocketOptions(QLocalServer::UserAccessOption);
    server->setMaxPendingConnections(8);
    if (!server->listen(m_serverName)) {
        delete server;
        return false;
    }
    connect(server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    // Stored only after success, so a non-null m_server means this process is the primary.
    m_server = server;
    return true;
}

void SingleInstance::accept() {
    // Several connections may be waiting by the time this runs, so the queue is emptied each time.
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
        // Counted from acceptance and not restarted by incoming data, so a peer that sends a line
        // piecemeal must also finish within the five seconds. The socket is the timer's context:
        // once it is deleted, the call is dropped.
        QTimer::singleShot(kIdleConnectionMs, socket, [guard] {
            if (guard) {
                guard->abort();
            }
        });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        // Bytes that arrived before the connection to readyRead would not be signalled again.
        readFrom(socket);  // the line may be there already
    }
}

void SingleInstance::readFrom(QLocalSocket* socket) {
    // A partial line stays in the socket's buffer until more arrives, as long as it is within the
    // size limit.
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxMessageBytes) {
            socket->abort();  // no line of ours is that long
        }
        return;
    }
    // The extra byte leaves room for the newline after a message of the full 2048 bytes.
    const QByteArray line = socket->readLine(kMaxMessageBytes + 1).trimmed();
    socket->disconnectFromServer();
    handle(line);
}

namespace {

// Both directions use these options; the encoded text holds no spaces or newlines, so a message
// stays one line.
constexpr auto kBase64 = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

// The payload after a message's keyword, base64url-decoded; empty when it is not that.
QByteArray payloadOf(const QByteArray& line, const QByteArray& keyword) {
    // The space belongs to the prefix, so a longer word that merely begins with the keyword does
    // not match.
    const QByteArray prefix = keyword + ' ';
    if (!line.startsWith(prefix)) {
        return {};
    }
    const auto decoded = QByteArray::fromBase64Encoding(
        line.mid(prefix.size()), kBase64 | QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? *decoded : QByteArray();
}

}  // namespace

// Writes only the output of the form that matched and leaves the others untouched; handle relies
// on this to tell the forms apart by their initial values.
bool SingleInstance::decode(const QByteArray& line, int* action, QUrl* url,
                            QVariantMap* notification, bool* activate) {
    static const QRegularExpression actionForm(QStringLiteral("^action ([1-9])$"));
    const QRegularExpressionMatch match = actionForm.match(QString::fromLatin1(line));
    if (match.hasMatch()) {
        *action = match.captured(1).toInt();
        return true;
    }
    if (line == activateMessage()) {
        *activate = true;
        return true;
    }
    if (const QByteArray text = payloadOf(line, "url"); !text.isEmpty()) {
        const QUrl parsed(QString::fromUtf8(text), QUrl::StrictMode);
        // An address needs a scheme: a relative one such as "a/b" is refused.
        if (parsed.isValid() && !parsed.scheme().isEmpty()) {
            *url = parsed;
            return true;
        }
        return false;
    }
    if (const QByteArray json = payloadOf(line, "notification"); !json.isEmpty()) {
        const QJsonDocument doc = QJsonDocument::fromJson(json);
        // An array is refused, but an empty object is a valid notification.
        if (doc.isObject()) {
            *notification = doc.object().toVariantMap();
            return true;
        }
    }
    return false;
}

bool SingleInstance::isMessage(const QByteArray& line) {
    int action = 0;
    QUrl url;
    QVariantMap notification;
    bool activate = false;
    // The newline test is needed besides decode: "$" in the action pattern also matches before a
    // final newline, so "action 1\n" would pass, and sendMessage adds its own newline.
    return line.size() <= kMaxMessageBytes && !line.contains('\n') &&
           decode(line, &action, &url, &notification, &activate);
}

void SingleInstance::handle(const QByteArray& line) {
    int action = 0;
    QUrl url;
    QVariantMap notification;
    bool activate = false;
    if (!decode(line, &action, &url, &notification, &activate)) {
        return;
    }
    if (action > 0) {
        Q_EMIT actionRequested(action);
    } else if (activate) {
        Q_EMIT activationRequested();
    } else if (url.isValid()) {
        Q_EMIT urlRequested(url);
    } else {
        // What remains is a notification, even an empty one, because decode succeeded and no other
        // output was set.
        Q_EMIT notificationRequested(notification);
    }
}

bool SingleInstance::sendMessage(const QString& serverName, const QByteArray& message,
                                 int timeoutMs) {
    // Checked before connecting: actionMessage(12) builds a line that is refused here.
    if (!isMessage(message)) {
        return false;
    }
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(timeoutMs) || !isPeerOfThisUser(socket.socketDescriptor())) {
        return false;
    }
    socket.write(message + '\n');
    // The wait also returns false when nothing is left to write, so an empty buffer counts as
    // success. True means the bytes were handed to the socket, not that the request was handled.
    // The time limit applies to connecting and writing separately.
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

QByteArray SingleInstance::urlMessage(const QUrl& url) {
    return "url " + url.toEncoded().toBase64(kBase64);
}

// Base64 turns three bytes into four characters: after the 13 characters of "notification ", at
// most 1526 bytes of JSON fit into 2048, and isMessage refuses more.
QByteArray SingleInstance::notificationMessage(const QVariantMap& notification) {
    return "notification " + QJsonDocument(QJsonObject::fromVariantMap(notification))
                                 .toJson(QJsonDocument::Compact)
                                 .toBase64(kBase64);
}

}  // namespace app
