/*
 * Sends one HTTP reply by hand over a borrowed socket: attach() writes the head once, write() adds
 * body bytes while the connection is open, and finish() flushes and closes it.
 */
#include "sandbox/lib/ReplyStream.h"

#include <QTcpSocket>

namespace sandbox {

ReplyStream::ReplyStream(qint64 declaredLength, const QByteArray& contentType, QObject* parent)
    : QObject(parent), m_declaredLength(declaredLength), m_contentType(contentType) {}

ReplyStream::~ReplyStream() {
    // The socket can outlive this object, and finish() may close it at once. Cutting its signals
    // first keeps disconnected() from being emitted during destruction.
    if (m_socket) {
        disconnect(m_socket, nullptr, this, nullptr);
    }
    finish();
}

bool ReplyStream::isConnected() const {
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

bool ReplyStream::attach(QTcpSocket* socket) {
    // m_requested is not reset, so a second request is refused even after the first connection has
    // closed.
    if (m_requested || !socket) {
        return false;
    }
    m_requested = true;
    m_socket = socket;
    connect(socket, &QTcpSocket::disconnected, this, &ReplyStream::disconnected);
    // Written by hand: the responder of the HTTP server only sends whole bodies.
    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: " + m_contentType + "\r\n";
    if (m_declaredLength >= 0) {
        head += "Content-Length: " + QByteArray::number(m_declaredLength) + "\r\n";
    }
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    socket->flush();
    Q_EMIT connected();
    return true;
}

bool ReplyStream::write(const QByteArray& data) {
    if (!isConnected()) {
        return false;
    }
    m_socket->write(data);
    m_socket->flush();
    // Counts body bytes handed to the socket; the head is not included.
    m_written += data.size();
    return true;
}

void ReplyStream::finish() {
    if (isConnected()) {
        m_socket->flush();
        m_socket->disconnectFromHost();
    }
}

}  // namespace sandbox
