#pragma once

#include <QColor>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

#include "kits/DelegateRef.h"
#include "kits/im/RCIMConnectionStatusDelegate.h"
#include "kits/im/RCIMGroupInfoDataSource.h"
#include "kits/im/RCIMReceiveMessageDelegate.h"
#include "kits/im/RCIMUserInfoDataSource.h"
#include "kits/im/RCMessage.h"
#include "kits/im/RCStatusDefs.h"
#include "kits/im/RCUserInfo.h"

class QWebSocket;

namespace platform {
class Timer;
}

namespace kits::im {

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
    // isReceivePush: whether this device keeps getting pushes for the user (recorded).
    void disconnect(bool isReceivePush);
    int connectionStatus() const { return status_; }
    QString connectedUserId() const { return userId_; }
    QString lastToken() const { return token_; }  // what connectWithToken was last given
    int disconnectCount() const { return disconnectCount_; }
    bool lastDisconnectKeptPush() const { return lastDisconnectKeptPush_; }

    void setConnectionStatusDelegate(RCIMConnectionStatusDelegate* delegate);
    RCIMConnectionStatusDelegate* connectionStatusDelegate() const;
    // Tests: reports status as if the connection had changed so.
    void simulateConnectionStatus(int status);

    void setReceiveMessageDelegate(RCIMReceiveMessageDelegate* delegate);
    RCIMReceiveMessageDelegate* receiveMessageDelegate() const;
    void setUserInfoDataSource(RCIMUserInfoDataSource* source);
    RCIMUserInfoDataSource* userInfoDataSource() const;
    void setGroupInfoDataSource(RCIMGroupInfoDataSource* source);
    RCIMGroupInfoDataSource* groupInfoDataSource() const;

    RCUserInfo currentUserInfo() const { return currentUserInfo_; }
    void setCurrentUserInfo(const RCUserInfo& info) { currentUserInfo_ = info; }

    // Custom message types by object name, in registration order.
    void registerMessageType(const QString& objectName);
    QStringList registeredMessageTypes() const { return messageTypes_; }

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

    // Sends to a user through the relay. Returns the message's local id, or 0 when not
    // connected or the arguments are unusable (then messageSendFailed follows, queued).
    qint64 sendMessage(const QString& targetId, const QString& objectName,
                       const QJsonObject& content);
    qint64 sendTextMessage(const QString& targetId, const QString& text);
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
    static inline const QString kTextMessageType = QStringLiteral("RC:TxtMsg");

Q_SIGNALS:
    void connectionStatusChanged(int status);
    void messageReceived(const kits::im::RCMessage& message);
    void messageSent(qint64 messageId);
    void messageSendFailed(qint64 messageId, int code);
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
    void dropSocket();
    void finishAttempt(const std::function<void(Attempt&)>& call);
    void failAttempt(int code);
    void onSocketConnected();
    void onSocketText(const QString& text);
    void onSocketClosed();
    void onFrame(const QJsonObject& frame);
    void receive(const QJsonObject& frame);
    void sendFrame(const QJsonObject& frame);

    QString appKey_;
    QString token_;
    QString userId_;
    int status_ = ConnectionStatus_Unconnected;
    QWebSocket* socket_ = nullptr;
    platform::Timer* connectTimer_ = nullptr;
    Attempt attempt_;
    bool attemptPending_ = false;
    int disconnectCount_ = 0;
    bool lastDisconnectKeptPush_ = false;
    DelegateRef<RCIMConnectionStatusDelegate> statusDelegate_;
    DelegateRef<RCIMReceiveMessageDelegate> receiveDelegate_;
    DelegateRef<RCIMUserInfoDataSource> userInfoSource_;
    DelegateRef<RCIMGroupInfoDataSource> groupInfoSource_;
    RCUserInfo currentUserInfo_;
    QStringList messageTypes_;
    QHash<QString, int> unread_;
    QString deviceToken_;
    QList<RCMessage> sent_;
    qint64 nextMessageId_ = 1;
};

}  // namespace kits::im
