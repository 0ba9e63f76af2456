#pragma once

#include <QJsonObject>

class QObject;
class QWebSocket;

// What the kits' connections to the relay (IM, push, support chat) share. GUI thread only.
namespace kits::relay {

// A new, not yet opened socket owned by owner that refuses frames over maxFrameBytes.
QWebSocket* newSocket(QObject* owner, qint64 maxFrameBytes);
// Lets go of socket at once: it is cleared, signals no longer reach owner, the connection is
// aborted, and the object is deleted later (it may be the one emitting). Nothing when null.
void dropSocket(QWebSocket*& socket, QObject* owner);
// Sends frame as compact JSON text.
void sendFrame(QWebSocket* socket, const QJsonObject& frame);

}  // namespace kits::relay
