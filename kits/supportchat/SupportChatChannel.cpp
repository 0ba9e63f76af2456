/*
 * Keeps one WebSocket signed in for one user and carries JSON message frames both ways. open()
 * sets the user and connectSocket() starts the socket; once it connects, the sign-in frame goes
 * out, then the messages that waited. An error or a disconnect ends in lost(), which drops the
 * socket and schedules another try while a user is set. An empty userId_ therefore means no
 * sending and no retries.
 */
#include "kits/supportchat/SupportChatChannel.h"

#include <QJsonDocument>
#include <QWebSocket>
#include <utility>

#include "kits/KitCloud.h"
#include "kits/Reconnect.h"
#include "kits/RelaySocket.h"
#include "kits/SharedInstance.h"

namespace kits::supportchat {

SupportChatChannel* SupportChatChannel::shared() {
    return SharedInstance<SupportChatChannel>::get();
}

SupportChatChannel::SupportChatChannel(QObject* parent) : QObject(parent) {
    reconnect_ = new relay::Reconnect(this, [this] {
        // send() may have started a socket while a retry was pending; checking socket_ keeps the
        // retry from opening a second one.
        if (!userId_.isEmpty() && !socket_) {
            connectSocket();
        }
    });
}

SupportChatChannel::~SupportChatChannel() {
    SharedInstance<SupportChatChannel>::forget(this);
    dropSocket();
}

bool SupportChatChannel::isConnected() const {
    return socket_ && socket_->state() == QAbstractSocket::ConnectedState;
}

void SupportChatChannel::open(const QString& userId) {
    if (userId.isEmpty()) {
        close();
        return;
    }
    if (userId == userId_ && socket_) {
        return;  // already there, or on the way
    }
    dropSocket();
    reconnect_->stop();
    // What was queued before belongs to the earlier sign-in, so none of it goes out under the new
    // user's id.
    queued_.clear();
    userId_ = userId;
    connectSocket();
}

void SupportChatChannel::close() {
    if (isConnected()) {
        // sendFrame() writes only to a connected socket, so the sign-out has to go before the
        // close.
        sendFrame({{QStringLiteral("type"), QStringLiteral("signout")}});
        socket_->close();
    }
    dropSocket();
    reconnect_->stop();
    queued_.clear();
    userId_.clear();
}

bool SupportChatChannel::send(const QJsonObject& content) {
    if (userId_.isEmpty()) {
        return false;
    }
    if (isConnected()) {
        sendFrame({{QStringLiteral("type"), QStringLiteral("message")},
                   {QStringLiteral("content"), content}});
        return true;
    }
    // With 50 messages waiting, the next one is refused; the older ones keep their places.
    if (queued_.size() >= kMaxQueued) {
        return false;
    }
    queued_.append(content);
    if (!socket_) {
        connectSocket();
    }
    return true;
}

void SupportChatChannel::connectSocket() {
    const QUrl endpoint = KitCloud::endpoint(QStringLiteral("kf"));
    if (endpoint.isEmpty()) {
        return;  // no cloud: messages wait in the queue
    }
    socket_ = relay::newSocket(this, kMaxFrameBytes);
    QWebSocket* socket = socket_;
    connect(socket, &QWebSocket::connected, this, [this] {
        reconnect_->connected();
        open_ = true;
        sendFrame({{QStringLiteral("type"), QStringLiteral("signin")},
                   {QStringLiteral("userId"), userId_}});
        // Taken out of the queue before they are sent, in the order they were queued, so a later
        // reconnect does not send them again.
        const QList<QJsonObject> pending = std::exchange(queued_, {});
        for (const QJsonObject& content : pending) {
            sendFrame({{QStringLiteral("type"), QStringLiteral("message")},
                       {QStringLiteral("content"), content}});
        }
        Q_EMIT connected();
    });
    // A refused connection ends in an error, an open one in disconnected (also when a frame was
    // over the size limit).
    connect(socket, &QWebSocket::disconnected, this, [this, socket] { lost(socket); });
    connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            [this, socket] { lost(socket); });
    connect(socket, &QWebSocket::textMessageReceived, this, &SupportChatChannel::onText);
    socket->open(endpoint);
}

void SupportChatChannel::dropSocket() {
    open_ = false;
    relay::dropSocket(socket_, this);
}

void SupportChatChannel::lost(QWebSocket* socket) {
    // A late signal from a replaced socket, or the second of an error and a disconnect for the
    // same one, no longer matches socket_ and is ignored.
    if (socket_ != socket) {
        return;
    }
    // Read before dropSocket() clears it. An attempt that never connected leaves it false, so no
    // disconnected() goes out without an earlier connected().
    const bool wasConnected = std::exchange(open_, false);
    dropSocket();
    if (wasConnected) {
        Q_EMIT disconnected();
    }
    if (!userId_.isEmpty()) {
        reconnect_->schedule();
    }
}

void SupportChatChannel::sendFrame(const QJsonObject& frame) {
    if (isConnected()) {
        relay::sendFrame(socket_, frame);
    }
}

void SupportChatChannel::onText(const QString& text) {
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject()) {
        return;
    }
    const QJsonObject frame = doc.object();
    // A missing type or a content that is not an object drops the frame silently, so receivers of
    // messageReceived() get an object, though its fields are unchecked.
    if (frame.value(QStringLiteral("type")).toString() != QLatin1String("message") ||
        !frame.value(QStringLiteral("content")).isObject()) {
        return;
    }
    Q_EMIT messageReceived(frame.value(QStringLiteral("content")).toObject());
}

}  // namespace kits::supportchat
