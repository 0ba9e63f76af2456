#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

class QWebSocket;

namespace kits::relay {
class Reconnect;
}

namespace kits::supportchat {

// The support-chat kit's line to its cloud: a WebSocket to the kits' relay
// (KitCloud::endpoint("kf")), signed in with the user's id. Messages are JSON objects
// ({"text", "groupId", "goods"} out, {"text", "agentName", "sentTime"} in); docs/kits.md has
// the frames. GUI thread only.
class SupportChatChannel : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxQueued = 50;
    static constexpr qint64 kMaxFrameBytes = 64 * 1024;

    static SupportChatChannel* shared();
    explicit SupportChatChannel(QObject* parent = nullptr);
    ~SupportChatChannel() override;

    // Connects (again) and signs in as userId. An empty id closes the channel. Until close, a
    // channel that drops (or cannot connect) is tried again with the kits' backoff.
    void open(const QString& userId);
    // Signs out and closes; queued messages are dropped, no more tries.
    void close();
    QString userId() const { return userId_; }
    bool isConnected() const;

    // Sends a message, or queues it (up to kMaxQueued) while the channel connects, reconnecting
    // at once when it dropped. False without a user, or when the queue is full.
    bool send(const QJsonObject& content);

Q_SIGNALS:
    void connected();
    void disconnected();
    void messageReceived(const QJsonObject& content);

private:
    void connectSocket();
    void dropSocket();
    void lost(QWebSocket* socket);
    void sendFrame(const QJsonObject& frame);
    void onText(const QString& text);

    QString userId_;
    QWebSocket* socket_ = nullptr;
    QList<QJsonObject> queued_;
    bool open_ = false;  // connected() was told, disconnected() not yet
    relay::Reconnect* reconnect_ = nullptr;
};

}  // namespace kits::supportchat
