#pragma once

#include <QColor>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

#include <memory>
#include "platform/PhotoScale.h"

#include "kits/DelegateRef.h"
#include "kits/im/RCConversation.h"
#include "kits/im/RCIMConnectionStatusDelegate.h"
#include "kits/im/RCIMGroupInfoDataSource.h"
#include "kits/im/RCIMReceiveMessageDelegate.h"
#include "kits/im/RCIMUserInfoDataSource.h"
#include "kits/im/RCMessage.h"
#include "kits/im/RCMessageContent.h"
#include "kits/im/RCStatusDefs.h"
#include "kits/im/RCUserInfo.h"

class QWebSocket;

namespace platform {
class Timer;
}

namespace kits::relay {
class Reconnect;
}

namespace kits::im {

class RCMessageStore;

// The IM client. It connects to the kits' relay (KitCloud::endpoint("im")) over a WebSocket
// with the user's token, reports connection statuses to its delegate and carries messages
// between connected users. Everything runs on the GUI thread; callbacks are bound to a context
// object and dropped when it is gone.
class RCIM : public QObject {
    Q_OBJECT
public:
    // The application's client. Tests may make more, to play other users' apps.
    static RCIM* shared();
    explicit RCIM(QObject* parent = nullptr);
    ~RCIM() override;
    // Tests: drops the connection, every delegate, setting and record.
    static void resetShared();

    void initWithAppKey(const QString& appKey);
    QString appKey() const { return appKey_; }

    using SuccessBlock = std::function<void(const QString& userId)>;
    using ErrorBlock = std::function<void(int code)>;
    using TokenIncorrectBlock = std::function<void()>;
    // Exactly one of the blocks runs, later, unless context is destroyed first or another
    // connect or a disconnect replaces this attempt. A token the relay refuses runs
    // tokenIncorrect; a relay that cannot be reached or does not answer within
    // kConnectTimeoutMs runs error (ErrorCode).
    void connectWithToken(const QString& token, const QObject* context, SuccessBlock success,
                          ErrorBlock error, TokenIncorrectBlock tokenIncorrect);
    // Once connected, a connection that closes (the relay went away, a frame over the socket's
    // limit, a network drop) is tried again with the kits' backoff on the platform clock,
    // reporting 1 (network unavailable) at the close, then 10 (connecting) at each try and 0
    // (connected) or 11 (unconnected). It is not tried again after disconnect (sign-out), a
    // kick by another device (6), or a token the relay refuses on a try (31004).
    // isReceivePush: whether this device keeps getting pushes for the user (recorded).
    void disconnect(bool isReceivePush);
    bool isReconnectScheduled() const;
    int connectionStatus() const { return status_; }
    QString connectedUserId() const { return userId_; }
    // Who the messages sent now are from: the connected user, or while the connection is down
    // the signed-in user whose history is open.
    QString senderUserId() const;
    QString lastToken() const { return token_; }  // what connectWithToken was last given
    int disconnectCount() const { return disconnectCount_; }
    bool lastDisconnectKeptPush() const { return lastDisconnectKeptPush_; }

    void setConnectionStatusDelegate(RCIMConnectionStatusDelegate* delegate);
    RCIMConnectionStatusDelegate* connectionStatusDelegate() const;
    // Tests: reports status as if the connection had changed so.
    void simulateConnectionStatus(int status);

    // The application's receiver of every message.
    void setReceiveMessageDelegate(RCIMReceiveMessageDelegate* delegate);
    RCIMReceiveMessageDelegate* receiveMessageDelegate() const;
    // One chat screen's receiver, told after the application's; a later one replaces it.
    void setChatReceiveMessageDelegate(RCIMReceiveMessageDelegate* delegate);
    RCIMReceiveMessageDelegate* chatReceiveMessageDelegate() const;
    void setUserInfoDataSource(RCIMUserInfoDataSource* source);
    RCIMUserInfoDataSource* userInfoDataSource() const;
    void setGroupInfoDataSource(RCIMGroupInfoDataSource* source);
    RCIMGroupInfoDataSource* groupInfoDataSource() const;

    RCUserInfo currentUserInfo() const { return currentUserInfo_; }
    void setCurrentUserInfo(const RCUserInfo& info) { currentUserInfo_ = info; }

    // Message classes by object name, in registration order (the built-in text, image and
    // voice types come first and are always known). A later registration of a name replaces
    // the earlier class.
    void registerMessageType(const RCMessageType& type);
    QStringList registeredMessageTypes() const;
    // A content of the class registered for objectName, filled from body; an RCUnknownMessage
    // for a name nobody registered.
    RCMessageContentPtr createContent(const QString& objectName, const QByteArray& body) const;

    // The signed-in user's stored history, open while connected (the relay's user) or after
    // openStore; closed by disconnect (sign-out).
    bool openStore(const QString& userId);
    void closeStore();
    RCMessageStore* store() const { return store_.get(); }
    // The latest count messages of a conversation, oldest first; then the count before a
    // message (history in pages).
    QList<RCMessage> getLatestMessages(int type, const QString& targetId, int count) const;
    QList<RCMessage> getHistoryMessages(int type, const QString& targetId, qint64 oldestMessageId,
                                        int count) const;
    bool setMessageReceivedStatus(qint64 messageId, int receivedStatus);
    // Deletes a conversation's stored messages and its unread count.
    bool clearMessages(int type, const QString& targetId);
    QList<RCConversation> getConversationList(const QList<int>& conversationTypes) const;

    // Unread counts of private conversations: received messages count up until cleared.
    int unreadCount(const QString& targetId) const { return unread_.value(targetId); }
    int totalUnreadPrivateCount() const;
    // The unread count over a set of conversation types; the stand-in keeps only private
    // conversations, so every other type counts 0 (a type named twice counts once).
    int getUnreadCount(const QList<int>& conversationTypes) const;
    void clearMessagesUnreadStatus(const QString& targetId);
    void setUnreadCount(const QString& targetId, int count);  // tests

    // The push device token, as text ("<", ">" and blanks already removed by the caller).
    void setDeviceToken(const QString& token) { deviceToken_ = token; }
    QString deviceToken() const { return deviceToken_; }

    using SendSuccess = std::function<void(const RCMessage& message)>;
    using SendError = std::function<void(int code, const RCMessage& message)>;
    // Sends content to a private conversation through the relay, with the text the peer's
    // notification shows. The message is stored first (when its type is stored) and returned
    // with its id and the sending status; exactly one of the blocks runs later, unless context
    // is gone: success once the relay took it, error when it did not (refused, or no answer
    // within kSendTimeoutMs). messageSent / messageSendFailed follow too. While the connection
    // of a session is down, the send starts a connection try at once and waits (sending) until
    // the connection is back or its time-out ends; without a session it fails at once (not
    // connected). A send the connection dropped under goes again on the next connection.
    // The relay's answer to a send that timed out (the peer may well have it) still counts:
    // the message becomes sent, once, in the store too, and messageSent and messageSentLate
    // follow; the send's blocks have run and do not run again.
    RCMessage sendMessage(int type, const QString& targetId, RCMessageContentPtr content,
                          const QString& pushContent, const QObject* context = nullptr,
                          SendSuccess success = {}, SendError error = {});
    // Sends a message of ours that failed again, as the same message: the same id in the store
    // (its row turns sending, then sent or failed), the same content and messageUId, so the peer
    // gets it once even when the first try reached it. False, with nothing sent and no block
    // run, when it is not a failed message this client sent (or it is on its way already).
    bool resendMessage(const RCMessage& message, const QString& pushContent,
                       const QObject* context = nullptr, SendSuccess success = {},
                       SendError error = {});
    qint64 sendTextMessage(const QString& targetId, const QString& text);
    // The full photo of an image message from the kits' cloud; done gets empty bytes when it is
    // not there. Runs later, unless context is gone.
    void downloadFile(const QString& uri, const QObject* context,
                      std::function<void(const QByteArray&)> done);
    // Stores a message as if it had been sent or received, without sending anything.
    RCMessage insertMessage(int type, const QString& targetId, const QString& senderUserId,
                            int direction, int sentStatus, RCMessageContentPtr content);
    QList<RCMessage> sentMessages() const { return sent_; }

    // Display settings the launch makes; the kit's screens read them.
    QSize globalConversationPortraitSize{46, 46};
    int globalConversationAvatarStyle = AvatarStyle_Rectangle;
    int globalMessageAvatarStyle = AvatarStyle_Rectangle;
    bool enableTypingStatus = false;
    bool enableReadReceipt = false;
    bool showUnknownMessage = false;
    bool showUnknownMessageNotification = false;
    bool disableMessageNotification = false;
    QColor globalNavigationBarTintColor;

    static constexpr int kConnectTimeoutMs = 15000;
    static constexpr qint64 kMaxMessageBytes = 64 * 1024;
    // A received message's object name is at most this long; "left" at most kMaxQueuedLeft.
    static constexpr qsizetype kMaxObjectNameChars = 64;
    static constexpr qint64 kMaxQueuedLeft = 100000;
    static constexpr int kSendTimeoutMs = 15000;
    // Photos go to the kits' cloud at most this large (JPEG, longest side kMaxPhotoSide).
    static constexpr qint64 kMaxFileBytes = 1024 * 1024;
    static constexpr int kMaxPhotoSide = platform::PhotoScale::kChatSide;
    static inline const QString kTextMessageType = QStringLiteral("RC:TxtMsg");

Q_SIGNALS:
    void connectionStatusChanged(int status);
    void messageReceived(const kits::im::RCMessage& message);
    void messageSent(qint64 messageId);
    void messageSendFailed(qint64 messageId, int code);
    // A send reported failed on its time-out was taken by the relay after all.
    void messageSentLate(const kits::im::RCMessage& message);
    void unreadCountChanged();

private:
    struct Attempt {
        QPointer<QObject> context;
        bool hasContext = false;
        SuccessBlock success;
        ErrorBlock error;
        TokenIncorrectBlock tokenIncorrect;
        bool alive() const { return !hasContext || !context.isNull(); }
    };

    void reset();
    void setStatus(int status);
    void openSocket(const QUrl& endpoint);
    void dropSocket();
    void reconnectNow();
    void reconnectFailed();
    void stopReconnecting();
    // Store writes of this event-loop turn go into one transaction, committed when control
    // returns to the event loop (or at once by commitStore, before something shows as sent).
    void batchStoreWrites();
    void commitStore();
    void finishAttempt(const std::function<void(Attempt&)>& call);
    void failAttempt(int code);
    void onSocketConnected();
    void onSocketText(const QString& text);
    void onSocketClosed();
    void onFrame(const QJsonObject& frame);
    void receive(const QJsonObject& frame);
    void sendFrame(const QJsonObject& frame);
    void finishSend(qint64 messageId, int code, qint64 sentTime);
    void sentLate(qint64 messageId, qint64 sentTime);
    void sendTimedOut(qint64 wireId);
    // Puts a send on its way: now when connected, else when the connection is back (a try
    // starts at once); fails it when no session wants a connection.
    void dispatch(qint64 wireId);
    void transmit(qint64 wireId);
    // Sends that are waiting for the connection go out on it.
    void dispatchWaiting();
    bool wantsConnection() const;
    // Sends still waiting for a connection that no session will make fail (not connected).
    void failWaiting();
    // Whether a message from sender with that id was received already (the relay or a resend
    // may bring it twice); remembers it.
    bool seenBefore(const QString& senderUserId, const QString& messageUId);
    void onFile(const QJsonObject& frame);
    void loadUnread();

    QString appKey_;
    QString token_;
    QString userId_;
    int status_ = ConnectionStatus_Unconnected;
    QWebSocket* socket_ = nullptr;
    platform::Timer* connectTimer_ = nullptr;
    Attempt attempt_;
    bool attemptPending_ = false;
    bool resume_ = false;        // the session wants its connection back after a close
    bool reconnecting_ = false;  // the socket is a reconnect try (no attempt blocks)
    relay::Reconnect* reconnect_ = nullptr;
    bool commitQueued_ = false;
    int disconnectCount_ = 0;
    bool lastDisconnectKeptPush_ = false;
    DelegateRef<RCIMConnectionStatusDelegate> statusDelegate_;
    DelegateRef<RCIMReceiveMessageDelegate> receiveDelegate_;
    DelegateRef<RCIMReceiveMessageDelegate> chatReceiveDelegate_;
    DelegateRef<RCIMUserInfoDataSource> userInfoSource_;
    DelegateRef<RCIMGroupInfoDataSource> groupInfoSource_;
    RCUserInfo currentUserInfo_;
    QList<RCMessageType> messageTypes_;
    struct PendingSend {
        RCMessage message;
        QPointer<QObject> context;
        bool hasContext = false;
        SendSuccess success;
        SendError error;
        platform::Timer* timer = nullptr;
        QString pushContent;
        bool onWire = false;  // uploading or sent to the relay on the current connection
    };
    QHash<qint64, PendingSend> pending_;
    // A send waiting for its answer, its time-out timer made but not started.
    PendingSend& addPending(const RCMessage& message, const QString& pushContent,
                            const QObject* context, SendSuccess success, SendError error);
    // Sends that timed out, the latest kMaxLateSends: the relay may still answer them.
    struct TimedOutSend {
        RCMessage message;
        QString storeUserId;  // whose history holds it; empty when it was not stored
    };
    QList<TimedOutSend> timedOut_;                                    // oldest first
    QHash<qint64, std::function<void(const QString& uri)>> uploads_;  // by upload id: done("")
    struct PendingDownload {
        QPointer<QObject> context;
        bool hasContext = false;
        std::function<void(const QByteArray&)> done;
    };
    QMultiHash<QString, PendingDownload> downloads_;
    qint64 nextUploadId_ = 1;
    std::unique_ptr<RCMessageStore> store_;
    QHash<QString, int> unread_;
    QString deviceToken_;
    QList<RCMessage> sent_;
    QSet<QString> seenUIds_;    // received messages by sender and messageUId
    QList<QString> seenOrder_;  // oldest first, for the bound
    static constexpr qint64 kFirstLocalId = qint64(1) << 40;  // apart from the store's row ids
    qint64 nextMessageId_ = kFirstLocalId;
};

}  // namespace kits::im
