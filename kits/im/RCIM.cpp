#include "kits/im/RCIM.h"

#include <QJsonDocument>
#include <QWebSocket>

#include "kits/JsonFields.h"
#include "kits/KitCloud.h"
#include "kits/RelaySocket.h"
#include "kits/SharedInstance.h"
#include "platform/Timer.h"

namespace kits::im {

namespace {
constexpr int kMaxSentRecords = 200;
}  // namespace

RCIM* RCIM::shared() {
    return SharedInstance<RCIM>::get();
}

void RCIM::resetShared() {
    if (RCIM* im = SharedInstance<RCIM>::existing()) {
        im->reset();
    }
}

RCIM::RCIM(QObject* parent) : QObject(parent) {
    connectTimer_ = new platform::Timer(this);
    connectTimer_->setSingleShot(true);
    connectTimer_->setInterval(kConnectTimeoutMs);
    connect(connectTimer_, &platform::Timer::timeout, this, [this] {
        dropSocket();
        failAttempt(Error_ResponseTimeout);
    });
}

RCIM::~RCIM() {
    SharedInstance<RCIM>::forget(this);
    attemptPending_ = false;
    dropSocket();
}

void RCIM::reset() {
    attemptPending_ = false;
    attempt_ = Attempt();
    dropSocket();
    appKey_.clear();
    token_.clear();
    userId_.clear();
    status_ = ConnectionStatus_Unconnected;
    disconnectCount_ = 0;
    lastDisconnectKeptPush_ = false;
    statusDelegate_ = nullptr;
    receiveDelegate_ = nullptr;
    userInfoSource_ = nullptr;
    groupInfoSource_ = nullptr;
    currentUserInfo_ = RCUserInfo();
    messageTypes_.clear();
    unread_.clear();
    deviceToken_.clear();
    sent_.clear();
    globalConversationPortraitSize = QSize(46, 46);
    globalConversationAvatarStyle = AvatarStyle_Rectangle;
    globalMessageAvatarStyle = AvatarStyle_Rectangle;
    enableTypingStatus = false;
    enableReadReceipt = false;
    showUnknownMessage = false;
    showUnknownMessageNotification = false;
    disableMessageNotification = false;
    globalNavigationBarTintColor = QColor();
}

void RCIM::initWithAppKey(const QString& appKey) {
    appKey_ = appKey;
}

void RCIM::connectWithToken(const QString& token, const QObject* context, SuccessBlock success,
                            ErrorBlock error, TokenIncorrectBlock tokenIncorrect) {
    // A new attempt replaces the previous one and its callbacks.
    dropSocket();
    userId_.clear();
    token_ = token;
    attempt_.context = const_cast<QObject*>(context);
    attempt_.hasContext = context != nullptr;
    attempt_.success = std::move(success);
    attempt_.error = std::move(error);
    attempt_.tokenIncorrect = std::move(tokenIncorrect);
    attemptPending_ = true;

    int immediateError = 0;
    const QUrl endpoint = KitCloud::endpoint(QStringLiteral("im"));
    if (appKey_.isEmpty()) {
        immediateError = Error_ClientNotInit;
    } else if (token.trimmed().isEmpty()) {
        immediateError = Error_InvalidParameter;
    } else if (endpoint.isEmpty()) {
        immediateError = Error_NetworkUnavailable;
    }
    if (immediateError != 0) {
        // Still asynchronous, like every other outcome.
        QMetaObject::invokeMethod(
            this, [this, immediateError] { failAttempt(immediateError); }, Qt::QueuedConnection);
        return;
    }

    socket_ = relay::newSocket(this, kMaxMessageBytes);
    connect(socket_, &QWebSocket::connected, this, &RCIM::onSocketConnected);
    connect(socket_, &QWebSocket::textMessageReceived, this, &RCIM::onSocketText);
    connect(socket_, &QWebSocket::disconnected, this, &RCIM::onSocketClosed);
    connect(socket_, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, [this] {
        // An established connection ends through disconnected(); this is a failed attempt.
        if (attemptPending_) {
            dropSocket();
            failAttempt(Error_NetworkUnavailable);
        }
    });
    setStatus(ConnectionStatus_Connecting);
    connectTimer_->start();
    socket_->open(endpoint);
}

void RCIM::disconnect(bool isReceivePush) {
    ++disconnectCount_;
    lastDisconnectKeptPush_ = isReceivePush;
    attemptPending_ = false;
    attempt_ = Attempt();
    const bool wasOpen = socket_ != nullptr;
    dropSocket();
    userId_.clear();
    if (wasOpen || status_ != ConnectionStatus_SignOut) {
        setStatus(ConnectionStatus_SignOut);
    }
}

void RCIM::dropSocket() {
    connectTimer_->stop();
    relay::dropSocket(socket_, this);
}

void RCIM::setStatus(int status) {
    status_ = status;
    Q_EMIT connectionStatusChanged(status);
    if (auto* delegate = statusDelegate_.get()) {
        delegate->onRCIMConnectionStatusChanged(status);
    }
}

void RCIM::simulateConnectionStatus(int status) {
    setStatus(status);
}

void RCIM::finishAttempt(const std::function<void(Attempt&)>& call) {
    if (!attemptPending_) {
        return;
    }
    attemptPending_ = false;
    Attempt attempt = std::move(attempt_);
    attempt_ = Attempt();
    if (attempt.alive()) {
        call(attempt);
    }
}

void RCIM::failAttempt(int code) {
    if (status_ == ConnectionStatus_Connecting) {
        setStatus(ConnectionStatus_Unconnected);
    }
    finishAttempt([code](Attempt& a) {
        if (a.error) {
            a.error(code);
        }
    });
}

void RCIM::onSocketConnected() {
    sendFrame(QJsonObject{{QStringLiteral("type"), QStringLiteral("connect")},
                          {QStringLiteral("token"), token_},
                          {QStringLiteral("appKey"), appKey_}});
}

void RCIM::onSocketText(const QString& text) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        qWarning("RCIM: the relay sent a frame that is not a JSON object; it is ignored");
        return;
    }
    onFrame(doc.object());
}

void RCIM::onFrame(const QJsonObject& frame) {
    const QString type = jsonString(frame, QStringLiteral("type"));
    if (type == QLatin1String("connected")) {
        const QString userId = jsonString(frame, QStringLiteral("userId"));
        if (userId.isEmpty() || !attemptPending_) {
            return;
        }
        connectTimer_->stop();
        userId_ = userId;
        setStatus(ConnectionStatus_Connected);
        finishAttempt([userId](Attempt& a) {
            if (a.success) {
                a.success(userId);
            }
        });
    } else if (type == QLatin1String("rejected")) {
        dropSocket();
        if (status_ == ConnectionStatus_Connecting) {
            setStatus(ConnectionStatus_Unconnected);
        }
        finishAttempt([](Attempt& a) {
            if (a.tokenIncorrect) {
                a.tokenIncorrect();
            }
        });
    } else if (type == QLatin1String("error")) {
        dropSocket();
        failAttempt(int(jsonInteger(frame, QStringLiteral("code"), Error_ServerUnavailable)));
    } else if (type == QLatin1String("message")) {
        receive(frame);
    } else if (type == QLatin1String("sent")) {
        Q_EMIT messageSent(jsonInteger(frame, QStringLiteral("messageId")));
    } else if (type == QLatin1String("sendFailed")) {
        Q_EMIT messageSendFailed(
            jsonInteger(frame, QStringLiteral("messageId")),
            int(jsonInteger(frame, QStringLiteral("code"), Error_NotConnected)));
    } else if (type == QLatin1String("kicked")) {
        // Another device signed in with this user.
        dropSocket();
        userId_.clear();
        setStatus(ConnectionStatus_KickedOfflineByOtherClient);
    } else if (type == QLatin1String("status")) {
        const qint64 status =
            jsonInteger(frame, QStringLiteral("status"), ConnectionStatus_Unknown);
        if (status != ConnectionStatus_Unknown) {
            setStatus(int(status));
        }
    }
}

void RCIM::receive(const QJsonObject& frame) {
    RCMessage message;
    message.senderUserId = jsonString(frame, QStringLiteral("senderUserId"));
    message.objectName = jsonString(frame, QStringLiteral("objectName"));
    if (message.senderUserId.isEmpty() || message.objectName.isEmpty()) {
        return;
    }
    message.conversationType = ConversationType_Private;
    message.targetId = message.senderUserId;
    message.content = frame.value(QStringLiteral("content")).toObject();
    message.messageDirection = MessageDirection_Receive;
    message.messageId = nextMessageId_++;
    message.sentTime = jsonInteger(frame, QStringLiteral("sentTime"));
    const int left = int(qMax<qint64>(0, jsonInteger(frame, QStringLiteral("left"))));

    unread_[message.targetId] += 1;
    Q_EMIT unreadCountChanged();
    Q_EMIT messageReceived(message);
    if (auto* delegate = receiveDelegate_.get()) {
        delegate->onRCIMReceiveMessage(message, left);
    }
}

void RCIM::onSocketClosed() {
    const bool wasConnected = !userId_.isEmpty();
    dropSocket();
    userId_.clear();
    if (attemptPending_) {
        failAttempt(Error_NetworkUnavailable);
    } else if (wasConnected) {
        setStatus(ConnectionStatus_NetworkUnavailable);
    }
}

void RCIM::sendFrame(const QJsonObject& frame) {
    if (socket_) {
        relay::sendFrame(socket_, frame);
    }
}

qint64 RCIM::sendMessage(const QString& targetId, const QString& objectName,
                         const QJsonObject& content) {
    if (!socket_ || userId_.isEmpty() || targetId.isEmpty() || objectName.isEmpty()) {
        return 0;
    }
    RCMessage message;
    message.targetId = targetId;
    message.senderUserId = userId_;
    message.objectName = objectName;
    message.content = content;
    message.messageDirection = MessageDirection_Send;
    message.messageId = nextMessageId_++;
    sent_.append(message);
    if (sent_.size() > kMaxSentRecords) {
        sent_.removeFirst();
    }
    sendFrame(QJsonObject{{QStringLiteral("type"), QStringLiteral("send")},
                          {QStringLiteral("messageId"), message.messageId},
                          {QStringLiteral("targetId"), targetId},
                          {QStringLiteral("objectName"), objectName},
                          {QStringLiteral("content"), content}});
    return message.messageId;
}

qint64 RCIM::sendTextMessage(const QString& targetId, const QString& text) {
    return sendMessage(targetId, kTextMessageType, QJsonObject{{QStringLiteral("content"), text}});
}

void RCIM::setConnectionStatusDelegate(RCIMConnectionStatusDelegate* delegate) {
    statusDelegate_ = delegate;
}
RCIMConnectionStatusDelegate* RCIM::connectionStatusDelegate() const {
    return statusDelegate_.get();
}
void RCIM::setReceiveMessageDelegate(RCIMReceiveMessageDelegate* delegate) {
    receiveDelegate_ = delegate;
}
RCIMReceiveMessageDelegate* RCIM::receiveMessageDelegate() const {
    return receiveDelegate_.get();
}
void RCIM::setUserInfoDataSource(RCIMUserInfoDataSource* source) {
    userInfoSource_ = source;
}
RCIMUserInfoDataSource* RCIM::userInfoDataSource() const {
    return userInfoSource_.get();
}
void RCIM::setGroupInfoDataSource(RCIMGroupInfoDataSource* source) {
    groupInfoSource_ = source;
}
RCIMGroupInfoDataSource* RCIM::groupInfoDataSource() const {
    return groupInfoSource_.get();
}

void RCIM::registerMessageType(const QString& objectName) {
    if (!objectName.isEmpty() && !messageTypes_.contains(objectName)) {
        messageTypes_.append(objectName);
    }
}

int RCIM::totalUnreadPrivateCount() const {
    int total = 0;
    for (int count : unread_) {
        total += count;
    }
    return total;
}

int RCIM::getUnreadCount(const QList<int>& conversationTypes) const {
    return conversationTypes.contains(ConversationType_Private) ? totalUnreadPrivateCount() : 0;
}

void RCIM::clearMessagesUnreadStatus(const QString& targetId) {
    if (unread_.remove(targetId) > 0) {
        Q_EMIT unreadCountChanged();
    }
}

void RCIM::setUnreadCount(const QString& targetId, int count) {
    if (count > 0) {
        unread_.insert(targetId, count);
    } else {
        unread_.remove(targetId);
    }
    Q_EMIT unreadCountChanged();
}

}  // namespace kits::im
