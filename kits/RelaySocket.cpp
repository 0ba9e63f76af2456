/*
 * Creates, drops and writes to the WebSockets that the relay connections use.
 */
#include "kits/RelaySocket.h"

#include <QJsonDocument>
#include <QWebSocket>
#include <utility>

namespace kits::relay {

QWebSocket* newSocket(QObject* owner, qint64 maxFrameBytes) {
    auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, owner);
    socket->setMaxAllowedIncomingMessageSize(quint64(maxFrameBytes));
    return socket;
}

void dropSocket(QWebSocket*& socket, QObject* owner) {
    // The caller's pointer is cleared before abort(), which can emit signals at once, so code run
    // by them already finds no socket.
    QWebSocket* dropped = std::exchange(socket, nullptr);
    if (!dropped) {
        return;
    }
    dropped->disconnect(owner);
    dropped->abort();
    dropped->deleteLater();
}

void sendFrame(QWebSocket* socket, const QJsonObject& frame) {
    socket->sendTextMessage(QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
}

}  // namespace kits::relay
