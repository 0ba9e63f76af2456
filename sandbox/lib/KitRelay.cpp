/*
 * Plays three messaging services over one local WebSocket server: chat under /im, push under /push
 * and support chat under /kf. accept() picks the service from the path and enters the socket in
 * clients; from then on onText() routes each frame by that service and onClosed() takes the entry
 * out. Chat messages go through deliver(), which forwards or queues and records them, while the
 * public methods let the owner inject messages, faults and disconnects. Everything hangs on the
 * clients map, so code that closes sockets must first stop iterating over it.
 */
#include "sandbox/lib/KitRelay.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QJsonDocument>
#include <QPointer>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QWebSocket>
#include <QWebSocketServer>
#include <unordered_map>
#include <utility>

namespace sandbox {

// Named, not anonymous: Impl below holds these types.
namespace relay {

// Unknown is only the default: accept() turns away a connection on another path before it enters
// the map.
enum class Service { Unknown, Im, Push, SupportChat };

// What the relay knows of one connection. An empty userId means not signed in, and several methods
// rely on that.
struct Client {
    Service service = Service::Unknown;
    QString userId;  // IM and support chat, once signed in
    QString alias;   // push
    // Kept apart from alias because a client may register with an empty alias and still be reached
    // by pushToAll().
    bool registered = false;
};

// Bounds the record of relayed messages; beyond it the oldest entry goes.
constexpr int kMaxRecorded = 1000;
const QString kDemoTokenPrefix = QStringLiteral("demo-token-");
// The same rule as the application's per-user database names.
const QRegularExpression kUserIdPattern(QStringLiteral("^[0-9A-Za-z_-]{1,64}$"));

// The relay's answer that it took an IM message.
QJsonObject ackFrame(qint64 messageId, qint64 sentTime) {
    return {{QStringLiteral("type"), QStringLiteral("sent")},
            {QStringLiteral("messageId"), messageId},
            {QStringLiteral("sentTime"), sentTime}};
}

// Ids may arrive as JSON numbers or as strings, so 42 and "42" both give "42". A missing member or
// another type gives an empty string, and a number with a fraction gives "0".
QString stringField(const QJsonObject& o, const QString& key) {
    const QJsonValue v = o.value(key);
    if (v.isDouble()) {
        return QString::number(v.toInteger());
    }
    return v.toString();
}

// Whether a frame may go to an app: the apps' sockets close on a larger one.
bool fitsFrame(const QJsonObject& frame, qint64 maxBytes) {
    // Measures the UTF-8 bytes of the same compact form that send() writes, not the characters,
    // since Chinese text takes three bytes for each.
    return QJsonDocument(frame).toJson(QJsonDocument::Compact).size() <= maxBytes;
}

// The counterpart of stringField(): 17 and "17" both give 17. Missing members and text that is no
// number give 0.
qint64 integerField(const QJsonObject& o, const QString& key) {
    const QJsonValue v = o.value(key);
    return v.isString() ? v.toString().toLongLong() : v.toInteger();
}

// QSslKey must be told the algorithm and is null when the PEM does not fit it, so elliptic curve
// and RSA are tried in turn. *key is written only on success.
bool readKey(const QString& path, QSslKey* key) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray pem = file.readAll();
    for (QSsl::KeyAlgorithm algorithm : {QSsl::Ec, QSsl::Rsa}) {
        QSslKey candidate(pem, algorithm, QSsl::Pem);
        if (!candidate.isNull()) {
            *key = candidate;
            return true;
        }
    }
    return false;
}

}  // namespace relay

using namespace relay;

struct KitRelay::Impl {
    // The owner, set by the constructor; it emits the signals, is the parent of the sockets and is
    // the context of their connections.
    KitRelay* q = nullptr;
    QWebSocketServer* server = nullptr;
    // Node-based, so a Client reference survives other connections closing meanwhile.
    std::unordered_map<QWebSocket*, Client> clients;
    // Looked up before the demo prefix, so a registered token wins over its demo meaning.
    QHash<QString, QString> tokens;  // token -> user id
    bool acceptDemoTokens = true;
    // Zero means that sign-ins are judged by their token.
    int connectError = 0;
    QString pushRegistrationError;
    QList<RelayedMessage> relayed;              // the latest kMaxRecorded
    // Only messages for users without a chat connection wait here, until the next sign-in takes
    // them.
    QHash<QString, QList<QJsonObject>> queued;  // target user -> message frames
    QHash<QString, QByteArray> files;           // the kits' cloud: uri -> bytes
    QStringList fileOrder;                      // oldest first, for the bound
    // Only counts up, so a uri whose bytes were dropped never comes to name another file.
    int nextFile = 1;
    MessageFilter messageFilter;
    bool holdAcks = false;
    // IM messages taken, by sender and the sender's message id, with their time: a message sent
    // again (a resend, a retry after a dropped connection) is answered, not delivered twice.
    QHash<QString, qint64> takenIds;
    QStringList takenOrder;  // oldest first, for the bound
    // Guarded pointers, because a connection can close and be deleted while its answer is held.
    QList<QPair<QPointer<QWebSocket>, QJsonObject>> heldAcks;

    void accept();
    void onText(QWebSocket* socket, const QString& text);
    void onClosed(QWebSocket* socket);
    void imConnect(QWebSocket* socket, Client& client, const QJsonObject& frame);
    void imSend(QWebSocket* socket, Client& client, const QJsonObject& frame);
    // A send's "sent" answer, now or when acks are released.
    void answer(QWebSocket* socket, const QJsonObject& ack);
    void imUpload(QWebSocket* socket, const Client& client, const QJsonObject& frame);
    void imDownload(QWebSocket* socket, const Client& client, const QJsonObject& frame);
    // Delivers or queues a message; its time, -1 when the queue refused it, -2 when it is too
    // large to forward.
    qint64 deliver(const QString& senderUserId, const QString& targetId, const QString& objectName,
                   const QByteArray& body, const QString& pushContent,
                   const QString& messageUId = {});
    QString userForToken(const QString& token) const;
    void answerRegistration(QWebSocket* socket, const QJsonObject& frame) const;
    QList<QWebSocket*> sockets(Service service, const QString& userId) const;
    static void send(QWebSocket* socket, const QJsonObject& frame) {
        // Control frames and answers take this direct way; only messages for an app pass the
        // filter in sendMessage().
        socket->sendTextMessage(
            QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
    }
    // A message for an app: through the filter when one is set.
    void sendMessage(QWebSocket* socket, Channel channel, const QJsonObject& frame) const {
        // The filter returns the finished text rather than an object, so it can also send
        // something that is no valid JSON.
        if (messageFilter) {
            socket->sendTextMessage(messageFilter(channel, frame));
        } else {
            send(socket, frame);
        }
    }
};

KitRelay::KitRelay(QObject* parent) : QObject(parent), d(std::make_unique<Impl>()) {
    d->q = this;
}

KitRelay::~KitRelay() {
    // Sockets and server are children of this object and would outlive d until the QObject
    // destructor, so they are cut off while Impl still exists.
    stop();
}

bool KitRelay::start(quint16 port, const QString& certFile, const QString& keyFile) {
    // Starting again replaces the running server. Tokens, queues, files and records stay, as
    // stop() touches only connections and the server.
    stop();
    // Both files are needed for TLS; with only one of them the relay runs unencrypted.
    const bool secure = !certFile.isEmpty() && !keyFile.isEmpty();
    d->server = new QWebSocketServer(
        QStringLiteral("LoanBroker kit relay"),
        secure ? QWebSocketServer::SecureMode : QWebSocketServer::NonSecureMode, this);
    if (secure) {
        const QList<QSslCertificate> chain = QSslCertificate::fromPath(certFile, QSsl::Pem);
        QSslKey key;
        if (chain.isEmpty() || !readKey(keyFile, &key)) {
            qWarning("KitRelay: the certificate or key cannot be read");
            // Undoes the server created above, so after a failed start port() is 0 and isSecure()
            // is false.
            stop();
            return false;
        }
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificateChain(chain);
        config.setPrivateKey(key);
        config.setPeerVerifyMode(QSslSocket::VerifyNone);  // clients are not asked for one
        d->server->setSslConfiguration(config);
    }
    QObject::connect(d->server, &QWebSocketServer::newConnection, this, [this] { d->accept(); });
    // Listens on the loopback address only. Port 0 lets the system choose, and port() then tells
    // the real one.
    if (!d->server->listen(QHostAddress::LocalHost, port)) {
        qWarning("KitRelay: cannot listen on 127.0.0.1:%u", unsigned(port));
        stop();
        return false;
    }
    return true;
}

void KitRelay::stop() {
    QList<QWebSocket*> sockets;
    for (const auto& [socket, client] : d->clients) {
        sockets.append(socket);
    }
    // The map is emptied before any socket is aborted, and disconnect() cuts the handlers, so no
    // close reaches onClosed() and no imUserDisconnected is emitted. deleteLater() allows stop()
    // to be called from within a socket's own signal.
    d->clients.clear();
    for (QWebSocket* socket : sockets) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
    if (d->server) {
        d->server->close();
        d->server->deleteLater();
        d->server = nullptr;
    }
}

quint16 KitRelay::port() const {
    return d->server ? d->server->serverPort() : 0;
}

bool KitRelay::isSecure() const {
    return d->server && d->server->secureMode() == QWebSocketServer::SecureMode;
}

// The path is the bare root; an app adds the path of its service. While the relay is stopped the
// port in it is 0.
QUrl KitRelay::baseUrl() const {
    QUrl url;
    url.setScheme(isSecure() ? QStringLiteral("wss") : QStringLiteral("ws"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(port());
    url.setPath(QStringLiteral("/"));
    return url;
}

void KitRelay::Impl::accept() {
    // One signal may stand for several waiting connections, so the loop runs until none is left.
    while (QWebSocket* socket = server->nextPendingConnection()) {
        // Takes the socket over from the server, so its life follows the relay and the explicit
        // deleteLater() calls.
        socket->setParent(q);
        // The low limit is the default for each connection; chat raises it below, and onText()
        // then enforces the low one again for frames other than uploads.
        socket->setMaxAllowedIncomingMessageSize(quint64(kMaxFrameBytes));
        socket->setMaxAllowedIncomingFrameSize(quint64(kMaxFrameBytes));
        Client client;
        const QString path = socket->requestUrl().path();
        if (path == QLatin1String("/im")) {
            client.service = Service::Im;
            // Photos go up to the kits' cloud over the same connection.
            socket->setMaxAllowedIncomingMessageSize(quint64(kMaxFileFrameBytes));
            socket->setMaxAllowedIncomingFrameSize(quint64(kMaxFileFrameBytes));
        } else if (path == QLatin1String("/push")) {
            client.service = Service::Push;
        } else if (path == QLatin1String("/kf")) {
            client.service = Service::SupportChat;
        } else {
            // Refused connections never enter clients and get no handlers, so nothing else has to
            // know of them.
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("unknown"));
            socket->deleteLater();
            continue;
        }
        clients.emplace(socket, client);
        QObject::connect(socket, &QWebSocket::textMessageReceived, q,
                         [this, socket](const QString& text) { onText(socket, text); });
        QObject::connect(socket, &QWebSocket::disconnected, q,
                         [this, socket] { onClosed(socket); });
    }
}

// Reached from the disconnected signal and from dropConnections(). A socket already forgotten is
// ignored, so a second report of the same close does no harm.
void KitRelay::Impl::onClosed(QWebSocket* socket) {
    const auto it = clients.find(socket);
    if (it == clients.end()) {
        return;
    }
    // Copied because erase() destroys the entry. The entry goes before the signal, so a listener
    // asking isImUserConnected() already gets the new state. A kicked connection has no userId any
    // more and is not reported twice.
    const Client client = it->second;
    clients.erase(it);
    socket->deleteLater();
    if (client.service == Service::Im && !client.userId.isEmpty()) {
        Q_EMIT q->imUserDisconnected(client.userId);
    }
}

// Text that is no JSON object and types the service does not know are dropped without an answer.
void KitRelay::Impl::onText(QWebSocket* socket, const QString& text) {
    const auto it = clients.find(socket);
    if (it == clients.end()) {
        return;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject()) {
        return;  // not a frame of ours
    }
    const QJsonObject frame = doc.object();
    const QString type = frame.value(QStringLiteral("type")).toString();
    Client& client = it->second;
    switch (client.service) {
        case Service::Im:
            // Tested before the size check, since a photo in base64 may exceed kMaxFrameBytes. The
            // socket's own limit still bounds it.
            if (type == QLatin1String("upload")) {
                imUpload(socket, client, frame);
            } else if (text.size() > kMaxFrameBytes) {
                // Only uploads may be large; a send is answered, anything else ignored.
                if (type == QLatin1String("send")) {
                    // The app gets the same code as for an invalid parameter, tied to its
                    // messageId, so the send does not stay open on its side.
                    send(socket, {{QStringLiteral("type"), QStringLiteral("sendFailed")},
                                  {QStringLiteral("messageId"),
                                   integerField(frame, QStringLiteral("messageId"))},
                                  {QStringLiteral("code"), 33003}});
                }
                return;
            } else if (type == QLatin1String("connect")) {
                imConnect(socket, client, frame);
            } else if (type == QLatin1String("send")) {
                imSend(socket, client, frame);
            } else if (type == QLatin1String("download")) {
                imDownload(socket, client, frame);
            }
            break;
        case Service::Push:
            if (type == QLatin1String("register") || type == QLatin1String("alias")) {
                const QString alias = stringField(frame, QStringLiteral("alias"));
                const bool first = !client.registered;
                // Set before the signal, so a listener already finds the client in pushAliases().
                // The first frame of either type counts as the registration; each later one is
                // reported as a change of alias, even with the same alias.
                client.registered = true;
                client.alias = alias;
                if (first) {
                    Q_EMIT q->pushClientRegistered(alias);
                } else {
                    Q_EMIT q->pushAliasChanged(alias);
                }
            }
            // Only "register" asks for a device token; "alias" gets no answer.
            if (type == QLatin1String("register")) {
                answerRegistration(socket, frame);
            }
            break;
        case Service::SupportChat:
            if (type == QLatin1String("signin")) {
                const QString userId = stringField(frame, QStringLiteral("userId"));
                // An unsuitable id is ignored silently and leaves an earlier sign-in on this
                // connection in force.
                if (kUserIdPattern.match(userId).hasMatch()) {
                    client.userId = userId;
                    Q_EMIT q->supportChatSignedIn(userId);
                }
            } else if (type == QLatin1String("signout")) {
                // The connection stays open, but its messages are ignored until the next sign-in.
                client.userId.clear();
            } else if (type == QLatin1String("message") && !client.userId.isEmpty()) {
                // The user comes from the sign-in, not from the frame. Content that is no object
                // arrives as an empty one.
                Q_EMIT q->supportChatMessageReceived(
                    client.userId, frame.value(QStringLiteral("content")).toObject());
            }
            break;
        case Service::Unknown:
            break;
    }
}

void KitRelay::Impl::answerRegistration(QWebSocket* socket, const QJsonObject& frame) const {
    // A set error replaces the token answer only; onText() has already marked the client as
    // registered.
    if (!pushRegistrationError.isEmpty()) {
        send(socket, {{QStringLiteral("type"), QStringLiteral("registrationFailed")},
                      {QStringLiteral("error"), pushRegistrationError}});
        return;
    }
    const QByteArray token = deviceTokenFor(stringField(frame, QStringLiteral("appKey")),
                                            stringField(frame, QStringLiteral("registrationId")));
    // Sent as hex: the 32 bytes of the hash become 64 characters.
    send(socket, {{QStringLiteral("type"), QStringLiteral("registered")},
                  {QStringLiteral("deviceToken"), QString::fromLatin1(token.toHex())}});
}

// An empty result means the token is refused. "demo-token-42" signs in as "42", while
// "demo-token-a b" fails because the pattern allows no blank. Ids from registerToken() are not
// checked against the pattern.
QString KitRelay::Impl::userForToken(const QString& token) const {
    if (tokens.contains(token)) {
        return tokens.value(token);
    }
    if (acceptDemoTokens && token.startsWith(kDemoTokenPrefix)) {
        const QString userId = token.mid(kDemoTokenPrefix.size());
        if (kUserIdPattern.match(userId).hasMatch()) {
            return userId;
        }
    }
    return {};
}

void KitRelay::Impl::imConnect(QWebSocket* socket, Client& client, const QJsonObject& frame) {
    if (!client.userId.isEmpty()) {
        return;  // one sign-in per connection
    }
    // Comes before the token, so with an error set even a valid token fails. The connection stays
    // open and may try again.
    if (connectError != 0) {
        send(socket, {{QStringLiteral("type"), QStringLiteral("error")},
                      {QStringLiteral("code"), connectError}});
        return;
    }
    const QString userId = userForToken(frame.value(QStringLiteral("token")).toString());
    if (userId.isEmpty()) {
        send(socket, {{QStringLiteral("type"), QStringLiteral("rejected")}});
        return;
    }
    // The same user on another device: the older connection is signed off.
    for (QWebSocket* other : sockets(Service::Im, userId)) {
        // Clearing the id first takes the old connection out of sockets() and keeps onClosed()
        // from reporting the same user again; the signal below is the one report. The loop runs
        // over a copied list, so changing the clients does not disturb it.
        clients.at(other).userId.clear();
        send(other, {{QStringLiteral("type"), QStringLiteral("kicked")}});
        other->close(QWebSocketProtocol::CloseCodeNormal, QStringLiteral("kicked"));
        Q_EMIT q->imUserDisconnected(userId);
    }
    // Set only after the loop above: earlier, this connection would be found among the user's
    // sockets and kicked as well.
    client.userId = userId;
    send(socket, {{QStringLiteral("type"), QStringLiteral("connected")},
                  {QStringLiteral("userId"), userId}});
    Q_EMIT q->imUserConnected(userId);

    // take() empties the queue, so a message is handed out once. It follows "connected", so the
    // app knows its user before old messages arrive.
    QList<QJsonObject> waiting = queued.take(userId);
    for (int i = 0; i < waiting.size(); ++i) {
        QJsonObject message = waiting.at(i);
        // Tells the app how many are still to come: three waiting messages carry 2, 1 and 0.
        // Messages delivered live have no such member.
        message.insert(QStringLiteral("left"), int(waiting.size() - 1 - i));
        sendMessage(socket, Channel::Im, message);
    }
}

// Checks sign-in, parameters and repetition in this order, then delivers. Each path answers with
// the app's own messageId, which is how the app matches the answer to its message. Failures are
// sent at once, even while acks are held.
void KitRelay::Impl::imSend(QWebSocket* socket, Client& client, const QJsonObject& frame) {
    const qint64 messageId = integerField(frame, QStringLiteral("messageId"));
    const QString targetId = stringField(frame, QStringLiteral("targetId"));
    const QString objectName = frame.value(QStringLiteral("objectName")).toString();
    auto fail = [&](int code) {
        send(socket, {{QStringLiteral("type"), QStringLiteral("sendFailed")},
                      {QStringLiteral("messageId"), messageId},
                      {QStringLiteral("code"), code}});
    };
    if (client.userId.isEmpty()) {
        fail(32001);  // not connected
        return;
    }
    if (!kUserIdPattern.match(targetId).hasMatch() || objectName.isEmpty()) {
        fail(33003);  // invalid parameter
        return;
    }
    const QString messageUId = frame.value(QStringLiteral("messageUId")).toString();
    // An empty or overlong messageUId switches off the check for repeats, and the message is
    // delivered without one. The sender is part of the key, so two users may use the same id: "u1"
    // with "7" gives "u1/7".
    const QString takenKey = messageUId.isEmpty() || messageUId.size() > kMaxMessageUIdChars
                                 ? QString()
                                 : client.userId + QLatin1Char('/') + messageUId;
    if (const auto taken = takenIds.constFind(takenKey);
        !takenKey.isEmpty() && taken != takenIds.constEnd()) {
        // A repeat gets the time of the first delivery but the messageId of this frame, since the
        // app may have numbered the retry anew.
        answer(socket, ackFrame(messageId, taken.value()));
        return;
    }
    const QJsonValue contentValue = frame.value(QStringLiteral("content"));
    // String content is forwarded as its own bytes, and an object in compact form. Other types end
    // up as "{}".
    const QByteArray body =
        contentValue.isString()
            ? contentValue.toString().toUtf8()
            : QJsonDocument(contentValue.toObject()).toJson(QJsonDocument::Compact);
    const qint64 now = deliver(client.userId, targetId, objectName, body,
                               stringField(frame, QStringLiteral("pushContent")),
                               takenKey.isEmpty() ? QString() : messageUId);
    // Returning before the id is noted matters: a refused message can be sent again and gets a
    // real second attempt.
    if (now < 0) {
        fail(now == -2 ? 33003 : 30002);
        return;
    }
    if (!takenKey.isEmpty()) {
        takenIds.insert(takenKey, now);
        takenOrder.append(takenKey);
        // The two containers must lose the same key, or the order list and the lookup drift apart.
        // A repeat that comes after its id was dropped is delivered as new.
        if (takenOrder.size() > kMaxTakenIds) {
            takenIds.remove(takenOrder.takeFirst());
        }
    }
    answer(socket, ackFrame(messageId, now));
}

// Used for first sends and repeats alike, so holdAcks delays both.
void KitRelay::Impl::answer(QWebSocket* socket, const QJsonObject& ack) {
    if (holdAcks) {
        heldAcks.append({socket, ack});
        return;
    }
    send(socket, ack);
}

// The common path of imSend() and sendAs(). The size is checked before anything is stored, so a
// refused message leaves no trace in the queue, the records or the signals.
qint64 KitRelay::Impl::deliver(const QString& senderUserId, const QString& targetId,
                               const QString& objectName, const QByteArray& body,
                               const QString& pushContent, const QString& messageUId) {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The sender is the one this connection signed in as, never what the frame claims.
    QJsonObject message{{QStringLiteral("type"), QStringLiteral("message")},
                        {QStringLiteral("senderUserId"), senderUserId},
                        {QStringLiteral("objectName"), objectName},
                        {QStringLiteral("content"), QString::fromUtf8(body)},
                        {QStringLiteral("pushContent"), pushContent},
                        {QStringLiteral("sentTime"), now}};
    if (!messageUId.isEmpty()) {
        message.insert(QStringLiteral("messageUId"), messageUId);
    }
    if (!fitsFrame(message, kMaxFrameBytes)) {
        qWarning("KitRelay: a message over the frame limit is refused");
        return -2;
    }
    const QList<QWebSocket*> targets = sockets(Service::Im, targetId);
    if (targets.isEmpty()) {
        // operator[] creates the user's entry, so the check comes after it: a new user beyond the
        // limit is taken out again, while a user who already has a queue adds no entry. list
        // dangles after the removal, hence the immediate return.
        QList<QJsonObject>& list = queued[targetId];
        if (queued.size() > kMaxQueuedUsers) {
            queued.remove(targetId);
            return -1;
        }
        if (list.size() >= kMaxQueuedPerUser) {
            // The new message is still accepted and the sender is not told that an older one was
            // lost.
            list.removeFirst();  // the oldest waiting message gives way
        }
        list.append(message);
    }
    // The list is empty when the message was queued, so it goes either to the queue or to the
    // connections.
    for (QWebSocket* target : targets) {
        sendMessage(target, Channel::Im, message);
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    // The raw body is always kept; the parsed object is empty when the body is no JSON object. The
    // flag says whether the target was connected at this moment and is not updated when a queued
    // message goes out later.
    relayed.append({senderUserId, targetId, objectName, body,
                    doc.isObject() ? doc.object() : QJsonObject(), pushContent, !targets.isEmpty(),
                    messageUId});
    if (relayed.size() > kMaxRecorded) {
        relayed.removeFirst();
    }
    // Emitted last, so a listener finds the message in relayedMessages().
    Q_EMIT q->messageRelayed(senderUserId, targetId);
    return now;
}

void KitRelay::Impl::imUpload(QWebSocket* socket, const Client& client, const QJsonObject& frame) {
    const qint64 uploadId = integerField(frame, QStringLiteral("uploadId"));
    const QByteArray data =
        QByteArray::fromBase64(frame.value(QStringLiteral("data")).toString().toLatin1());
    // A missing sign-in, no data and too much data give the same answer. The limit applies to the
    // decoded bytes, not to the longer base64 text.
    if (client.userId.isEmpty() || data.isEmpty() || data.size() > kMaxFileBytes) {
        send(socket, {{QStringLiteral("type"), QStringLiteral("uploadFailed")},
                      {QStringLiteral("uploadId"), uploadId}});
        return;
    }
    const QString uri = QStringLiteral("rcfile:%1").arg(nextFile++);
    // files and fileOrder change together. The first upload gets "rcfile:1", and once there are
    // more than kMaxFiles the oldest is forgotten.
    files.insert(uri, data);
    fileOrder.append(uri);
    while (fileOrder.size() > kMaxFiles) {
        files.remove(fileOrder.takeFirst());
    }
    send(socket, {{QStringLiteral("type"), QStringLiteral("uploaded")},
                  {QStringLiteral("uploadId"), uploadId},
                  {QStringLiteral("uri"), uri}});
}

void KitRelay::Impl::imDownload(QWebSocket* socket, const Client& client,
                                const QJsonObject& frame) {
    const QString uri = frame.value(QStringLiteral("uri")).toString();
    QJsonObject answer{{QStringLiteral("type"), QStringLiteral("file")},
                       {QStringLiteral("uri"), uri}};
    // Without a sign-in, or for an unknown or forgotten uri, the answer goes out without "data";
    // its absence tells the app that there is no file.
    if (!client.userId.isEmpty() && files.contains(uri)) {
        answer.insert(QStringLiteral("data"), QString::fromLatin1(files.value(uri).toBase64()));
    }
    send(socket, answer);
}

int KitRelay::storedFileCount() const {
    return int(d->files.size());
}

bool KitRelay::sendAs(const QString& senderUserId, const QString& targetId,
                      const QString& objectName, const QByteArray& body,
                      const QString& pushContent) {
    // Needs no connected sender and skips the id pattern and the check for repeats. A message that
    // was queued counts as success.
    return d->deliver(senderUserId, targetId, objectName, body, pushContent) >= 0;
}

QList<QWebSocket*> KitRelay::Impl::sockets(Service service, const QString& userId) const {
    QList<QWebSocket*> found;
    for (const auto& [socket, client] : clients) {
        // An empty userId finds nothing; otherwise it would match each connection that has not
        // signed in.
        if (client.service == service && !userId.isEmpty() && client.userId == userId) {
            found.append(socket);
        }
    }
    return found;
}

void KitRelay::registerToken(const QString& token, const QString& userId) {
    // Registering a token again moves it to the new user; connections already signed in keep
    // theirs.
    d->tokens.insert(token, userId);
}

void KitRelay::setAcceptDemoTokens(bool accept) {
    d->acceptDemoTokens = accept;
}

void KitRelay::setConnectError(int code) {
    // Takes effect at the next sign-in attempt; users already connected stay.
    d->connectError = code;
}

QStringList KitRelay::connectedImUsers() const {
    QStringList users;
    for (const auto& [socket, client] : d->clients) {
        if (client.service == Service::Im && !client.userId.isEmpty()) {
            users.append(client.userId);
        }
    }
    return users;
}

bool KitRelay::isImUserConnected(const QString& userId) const {
    return !d->sockets(Service::Im, userId).isEmpty();
}

// Goes to the app directly, past the message filter, and changes nothing in the relay: the user
// still counts as connected.
void KitRelay::sendStatus(const QString& userId, int status) {
    for (QWebSocket* socket : d->sockets(Service::Im, userId)) {
        Impl::send(socket, {{QStringLiteral("type"), QStringLiteral("status")},
                            {QStringLiteral("status"), status}});
    }
}

QList<RelayedMessage> KitRelay::relayedMessages() const {
    return d->relayed;
}

void KitRelay::holdAcks(bool hold) {
    // Switching this off lets new acks through but leaves the held ones waiting for releaseAcks().
    d->holdAcks = hold;
}

int KitRelay::releaseAcks() {
    // The list is emptied first, so an ack is sent at most once, whether or not holding is still
    // on.
    const auto held = std::exchange(d->heldAcks, {});
    int sent = 0;
    for (const auto& [socket, ack] : held) {
        // A closed socket may still await deletion, with its pointer not yet null, so it must also
        // be in clients. Acks for closed connections are discarded and not counted.
        if (socket && d->clients.count(socket) > 0) {
            Impl::send(socket, ack);
            ++sent;
        }
    }
    return sent;
}

// Sends an ack for any id with the current time, without looking at held acks or relayed messages,
// so an app can be given a second or an unexpected one.
void KitRelay::sendAck(const QString& userId, qint64 messageId) {
    for (QWebSocket* socket : d->sockets(Service::Im, userId)) {
        Impl::send(socket, ackFrame(messageId, QDateTime::currentMSecsSinceEpoch()));
    }
}

int KitRelay::queuedMessageCount(const QString& userId) const {
    // value() creates no entry, so asking does not use up one of the limited queue places.
    return int(d->queued.value(userId).size());
}

// Several clients may share an alias, and each one gets the notification and is counted. An empty
// alias reaches nobody. 0 also stands for a payload over the frame limit, and nothing is kept for
// clients that connect later.
int KitRelay::pushNotification(const QString& alias, const QJsonObject& payload) {
    if (!fitsFrame({{QStringLiteral("type"), QStringLiteral("notification")},
                    {QStringLiteral("payload"), payload}},
                   kMaxFrameBytes)) {
        return 0;
    }
    int reached = 0;
    for (const auto& [socket, client] : d->clients) {
        if (client.service == Service::Push && client.registered && !alias.isEmpty() &&
            client.alias == alias) {
            d->sendMessage(socket, Channel::Push,
                           {{QStringLiteral("type"), QStringLiteral("notification")},
                            {QStringLiteral("payload"), payload}});
            ++reached;
        }
    }
    return reached;
}

// Unlike pushNotification(), this includes clients with an empty alias; a connection that has not
// registered is left out.
int KitRelay::pushToAll(const QJsonObject& payload) {
    if (!fitsFrame({{QStringLiteral("type"), QStringLiteral("notification")},
                    {QStringLiteral("payload"), payload}},
                   kMaxFrameBytes)) {
        return 0;
    }
    int reached = 0;
    for (const auto& [socket, client] : d->clients) {
        if (client.service == Service::Push && client.registered) {
            d->sendMessage(socket, Channel::Push,
                           {{QStringLiteral("type"), QStringLiteral("notification")},
                            {QStringLiteral("payload"), payload}});
            ++reached;
        }
    }
    return reached;
}

// One entry for each registered connection, so an alias can be empty or appear twice;
// pushClientCount() relies on that. The order is that of the hash map.
QStringList KitRelay::pushAliases() const {
    QStringList aliases;
    for (const auto& [socket, client] : d->clients) {
        if (client.service == Service::Push && client.registered) {
            aliases.append(client.alias);
        }
    }
    return aliases;
}

int KitRelay::pushClientCount() const {
    return int(pushAliases().size());
}

void KitRelay::setPushRegistrationError(const QString& error) {
    // An empty text restores normal registration. Clients that already hold a token are not told.
    d->pushRegistrationError = error;
}

QByteArray KitRelay::deviceTokenFor(const QString& appKey, const QString& registrationId) {
    // A pure function of its two arguments, so a test can compute the token a client was given,
    // and a reinstalled app with the same id gets the same one.
    return QCryptographicHash::hash((appKey + QLatin1Char('/') + registrationId).toUtf8(),
                                    QCryptographicHash::Sha256);
}

int KitRelay::sendSupportChatMessage(const QString& userId, const QJsonObject& message) {
    if (!fitsFrame({{QStringLiteral("type"), QStringLiteral("message")},
                    {QStringLiteral("content"), message}},
                   kMaxFrameBytes)) {
        return 0;
    }
    // Each connection signed in as this user gets the message. Support messages are not queued, so
    // 0 means it is lost.
    const QList<QWebSocket*> targets = d->sockets(Service::SupportChat, userId);
    for (QWebSocket* socket : targets) {
        d->sendMessage(socket, Channel::SupportChat,
                       {{QStringLiteral("type"), QStringLiteral("message")},
                        {QStringLiteral("content"), message}});
    }
    return int(targets.size());
}

void KitRelay::setMessageFilter(MessageFilter filter) {
    // An empty filter restores plain sending. The push methods call it while they iterate over
    // clients, so it must not drop connections or stop the relay.
    d->messageFilter = std::move(filter);
}

// Closes the connections of one service without a closing handshake, as a broken network would. An
// empty who takes all of them, signed in or not; otherwise it is compared with the alias for push
// and with the user id for the other two.
int KitRelay::dropConnections(Channel channel, const QString& who) {
    const Service service = channel == Channel::Im     ? Service::Im
                            : channel == Channel::Push ? Service::Push
                                                       : Service::SupportChat;
    // Collected first, because onClosed() erases from the map this loop runs over.
    QList<QWebSocket*> dropped;
    for (const auto& [socket, client] : d->clients) {
        const QString& name = service == Service::Push ? client.alias : client.userId;
        if (client.service == service && (who.isEmpty() || name == who)) {
            dropped.append(socket);
        }
    }
    for (QWebSocket* socket : dropped) {
        // Forgotten first: the abort may report the close at once.
        d->onClosed(socket);
        // onClosed() has reported the user and scheduled the deletion; cutting the handlers now
        // keeps abort() from reporting the close again.
        socket->disconnect(this);
        socket->abort();
    }
    return int(dropped.size());
}

// A user with two support connections is listed twice, as here a new sign-in does not sign off the
// older one.
QStringList KitRelay::supportChatUsers() const {
    QStringList users;
    for (const auto& [socket, client] : d->clients) {
        if (client.service == Service::SupportChat && !client.userId.isEmpty()) {
            users.append(client.userId);
        }
    }
    return users;
}

}  // namespace sandbox
