#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

namespace sandbox {

// One message the relay carried between IM users.
struct RelayedMessage {
    QString senderUserId;
    QString targetId;
    QString objectName;
    QByteArray body;               // the encoded content, as it travelled
    QJsonObject content;           // the body read as a JSON object (empty when it is not one)
    QString pushContent;           // what the target's notification would show
    bool deliveredAtOnce = false;  // false: the target was offline and gets it on connecting
    QString messageUId;            // the sender's id of the message (empty: none given)
};

// The kits' cloud side: a WebSocket server on 127.0.0.1 for the IM kit ("/im"), the push kit
// ("/push") and the support-chat kit ("/kf"). The application finds it one port above the API
// (KitCloud in kits/). Frames are JSON text objects with a "type"; docs/kits.md lists them.
//
// IM: a client connects with a token. Tokens "demo-token-<userid>" (what the demo service's
// "/userbase/getrongyuntoken" hands out) are accepted unless turned off, plus tokens
// registered here; anything else is refused. A second connection of the same user kicks the
// first. Messages go to every connection of the target user, or wait (bounded) until the
// target connects. A message, notification or support-chat frame over kMaxFrameBytes is refused,
// never forwarded: it would be over the receiving socket's limit and close it.
class KitRelay : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxQueuedPerUser = 100;
    static constexpr int kMaxQueuedUsers = 1000;
    static constexpr qint64 kMaxFrameBytes = 64 * 1024;
    // The kits' cloud: photos of IM messages, kept in memory, the oldest going first.
    static constexpr qint64 kMaxFileBytes = 1024 * 1024;
    static constexpr qint64 kMaxFileFrameBytes = kMaxFileBytes * 4 / 3 + 1024;
    static constexpr int kMaxFiles = 200;
    // IM messages are taken once by sender and message id ("messageUId" of a send); the relay
    // remembers the latest kMaxTakenIds, and an id longer than kMaxMessageUIdChars is not one.
    static constexpr int kMaxTakenIds = 10000;
    static constexpr qsizetype kMaxMessageUIdChars = 64;

    // The relay's channels, as a message filter sees them.
    enum class Channel { Im, Push, SupportChat };
    // Turns each message frame the relay hands to an app (an IM "message", a push
    // "notification", a support-chat "message") into the text actually sent: the hook of the
    // chaos mode (RelayChaos). Protocol answers (connected, sent, registered...) never pass it.
    using MessageFilter = std::function<QString(Channel channel, const QJsonObject& frame)>;

    explicit KitRelay(QObject* parent = nullptr);
    ~KitRelay() override;

    // port 0 picks a free port. With certFile/keyFile (PEM) it serves wss://.
    bool start(quint16 port = 0, const QString& certFile = {}, const QString& keyFile = {});
    void stop();  // closes every connection
    quint16 port() const;
    bool isSecure() const;
    QUrl baseUrl() const;  // "ws(s)://127.0.0.1:<port>/"

    // IM
    void registerToken(const QString& token, const QString& userId);
    void setAcceptDemoTokens(bool accept);
    // Answers every IM connect with this error code instead of checking the token (0: off).
    void setConnectError(int code);
    QStringList connectedImUsers() const;
    bool isImUserConnected(const QString& userId) const;
    // Sends a connection status to every IM connection of the user.
    void sendStatus(const QString& userId, int status);
    QList<RelayedMessage> relayedMessages() const;
    int queuedMessageCount(const QString& userId) const;
    int storedFileCount() const;
    // Sends a message as if userId had sent it from a connected app (demo peers, tests). False
    // when it is refused (too large, or the offline queues are full).
    bool sendAs(const QString& senderUserId, const QString& targetId, const QString& objectName,
                const QByteArray& body, const QString& pushContent = {});
    // While held, IM sends are delivered but their "sent" answers wait (a slow relay) until
    // releaseAcks sends them, to the connections still open; returns how many went.
    void holdAcks(bool hold);
    int releaseAcks();
    // Sends a "sent" answer for messageId to every IM connection of userId (a repeated answer,
    // or one for a message never sent).
    void sendAck(const QString& userId, qint64 messageId);

    // Push: delivers {"type":"notification","payload":payload} to every push connection whose
    // alias is alias (the user id the app set). Returns how many apps it reached.
    int pushNotification(const QString& alias, const QJsonObject& payload);
    int pushToAll(const QJsonObject& payload);
    QStringList pushAliases() const;  // one entry per registered push connection
    int pushClientCount() const;
    // The push registration stands in for the phone's notification service: it answers with
    // a 32-byte device token made from the app key and the registration id, or, while an
    // error text is set, refuses with that text.
    void setPushRegistrationError(const QString& error);
    static QByteArray deviceTokenFor(const QString& appKey, const QString& registrationId);

    // Support chat: the hook the chat screen will use. Sends a message to the user's
    // support-chat connections; returns how many it reached.
    int sendSupportChatMessage(const QString& userId, const QJsonObject& message);
    QStringList supportChatUsers() const;

    // An empty filter sends the frames as they are.
    void setMessageFilter(MessageFilter filter);

    // Drops the channel's connections as a network drop would (the app sees its socket close):
    // those of userId (IM, support chat) or alias (push), or all of the channel when it is
    // empty. Returns how many.
    int dropConnections(Channel channel, const QString& who = {});

Q_SIGNALS:
    void imUserConnected(const QString& userId);
    void imUserDisconnected(const QString& userId);
    void messageRelayed(const QString& senderUserId, const QString& targetId);
    void pushClientRegistered(const QString& alias);
    void pushAliasChanged(const QString& alias);
    void supportChatSignedIn(const QString& userId);
    void supportChatMessageReceived(const QString& userId, const QJsonObject& message);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace sandbox
