#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>

class QTcpSocket;

namespace sandbox {

// A reply that a test writes bit by bit: the status line and the headers go out as soon as
// the request arrives, the body whenever the test writes it, so a reply can trickle or grow
// without end. With a declared length the headers announce it (whatever is written later);
// without one the body ends only when the stream finishes, which closes the connection. One
// request is served; a later one on the same stream is held unanswered.
class ReplyStream : public QObject {
    Q_OBJECT
public:
    explicit ReplyStream(qint64 declaredLength = -1,
                         const QByteArray& contentType = "application/json",
                         QObject* parent = nullptr);
    ~ReplyStream() override;

    qint64 declaredLength() const { return m_declaredLength; }
    // A request arrived and its connection is still open.
    bool isConnected() const;
    // The request arrived at some point (the connection may have closed since).
    bool wasRequested() const { return m_requested; }
    // Writes to the open connection; false when there is none.
    bool write(const QByteArray& data);
    qint64 bytesWritten() const { return m_written; }
    // Closes the connection, which ends a body without a declared length.
    void finish();

    // The server's side: takes the connection of the request and writes the head.
    bool attach(QTcpSocket* socket);

Q_SIGNALS:
    void connected();
    // The connection closed, by finish() or by the client (an abort, a time-out).
    void disconnected();

private:
    qint64 m_declaredLength;
    QByteArray m_contentType;
    QPointer<QTcpSocket> m_socket;
    bool m_requested = false;
    qint64 m_written = 0;
};

}  // namespace sandbox
