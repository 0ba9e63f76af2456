/*
 * Runs the messaging client over one WebSocket to a relay: it signs in with a token, exchanges
 * JSON frames, keeps history in a store per user and reports through blocks, signals and
 * delegates. A sign-in passes through openSocket, onSocketConnected and the "connected" frame,
 * which sets userId_ and opens the store. A send is recorded in pending_, leaves through dispatch
 * and transmit, and ends in finishSend. Once signed in, resume_ brings lost connections back until
 * stopReconnecting clears it. The app key must be set before connectWithToken is called.
 */
#include "kits/im/RCIM.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>
#include <QWebSocket>
#include <algorithm>

#include "kits/JsonFields.h"
#include "kits/KitCloud.h"
#include "kits/Reconnect.h"
#include "kits/RelaySocket.h"
#include "kits/SharedInstance.h"
#include "kits/im/RCImageMessage.h"
#include "kits/im/RCMessageStore.h"
#include "kits/im/RCTextMessage.h"
#include "kits/im/RCUnknownMessage.h"
#include "kits/im/RCVoiceMessage.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/Timer.h"

namespace kits::im {

namespace {
// Bounds for sent_, timedOut_ and the seen message ids, which would otherwise grow through a long
// session; past its bound each drops its oldest entry.
constexpr int kMaxSentRecords = 200;
constexpr int kMaxLateSends = 200;
// 49,152 bytes, measured on the encoded body. sendMessage and resendMessage both refuse more,
// while a full photo travels separately as an upload.
constexpr int kMaxStoredSendBytes = 48 * 1024;  // a body leaves room for the frame around it
constexpr int kMaxSeenUIds = 2000;
// A longer id is cut, not refused, which keeps the keys of seenUIds_ short. The ids sendMessage
// makes are 36 characters long and fit whole.
constexpr qsizetype kMaxUIdChars = 64;

QList<RCMessageType> builtInTypes() {
    // registeredMessageTypes skips as many entries of messageTypes_ as this list holds, so these
    // must stay at the front of it.
    return {RCMessageType::of<RCTextMessage>(), RCMessageType::of<RCImageMessage>(),
            RCMessageType::of<RCVoiceMessage>()};
}

// The relay stamps each message with the id its sender signed in with: an id of the same form as
// every user id (and the store's file names).
bool wellFormedSender(const QString& userId) {
    // A slash does not pass, which lets seenBefore use one to separate the sender from the message
    // id.
    static const QRegularExpression form(QStringLiteral("^[0-9A-Za-z_-]{1,64}$"));
    return form.match(userId).hasMatch();
}

// An object name is a short printable tag ("RC:TxtMsg", "RBK:PhoneMsg").
bool wellFormedObjectName(const QString& name) {
    if (name.isEmpty() || name.size() > RCIM::kMaxObjectNameChars) {
        return false;
    }
    // The loop looks at UTF-16 units, so a character stored as a surrogate pair is refused too:
    // its halves are not printable on their own.
    for (const QChar c : name) {
        if (!c.isPrint() || c.isSpace()) {
            return false;
        }
    }
    return true;
}

// A body as it travels: text (JSON) in the frame; an object from an older client is taken as
// its JSON text.
QByteArray frameBody(const QJsonValue& value) {
    if (value.isString()) {
        return value.toString().toUtf8();
    }
    if (value.isObject()) {
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    }
    // Missing content, a number or an array gives an empty body. receive() does not refuse that;
    // the content type gets the empty body to decode.
    return {};
}
}  // namespace

RCIM* RCIM::shared() {
    return SharedInstance<RCIM>::get();
}

void RCIM::resetShared() {
    // Asks for an instance that already exists, so with none there is nothing to reset.
    if (RCIM* im = SharedInstance<RCIM>::existing()) {
        im->reset();
    }
}

RCIM::RCIM(QObject* parent) : QObject(parent), messageTypes_(builtInTypes()) {
    connectTimer_ = new platform::Timer(this);
    connectTimer_->setSingleShot(true);
    connectTimer_->setInterval(kConnectTimeoutMs);
    // Covers the whole handshake, not just the opening: the timer starts in openSocket and stops
    // at the "connected" frame or when the socket is dropped. A relay that accepts the socket but
    // never answers therefore ends here as well.
    connect(connectTimer_, &platform::Timer::timeout, this, [this] {
        dropSocket();
        // An automatic reconnect has no caller waiting on blocks, so it goes back to the schedule;
        // a first attempt reports to its error block.
        if (reconnecting_) {
            reconnectFailed();
        } else {
            failAttempt(Error_ResponseTimeout);
        }
    });
    reconnect_ = new relay::Reconnect(this, [this] { reconnectNow(); });
}

RCIM::~RCIM() {
    SharedInstance<RCIM>::forget(this);
    // Cleared before the socket goes, so nothing the drop sets off can still run the attempt's
    // blocks.
    attemptPending_ = false;
    dropSocket();
    // The blocks of unanswered sends never run.
    pending_.clear();
}

// Drops all state without running a block: a pending attempt and unanswered sends just vanish, and
// status_ is assigned directly, so no status report goes out. The message and upload counters are
// left running, so ids given out earlier are not used again.
void RCIM::reset() {
    attemptPending_ = false;
    attempt_ = Attempt();
    stopReconnecting();
    dropSocket();
    appKey_.clear();
    token_.clear();
    userId_.clear();
    status_ = ConnectionStatus_Unconnected;
    disconnectCount_ = 0;
    lastDisconnectKeptPush_ = false;
    statusDelegate_ = nullptr;
    receiveDelegate_ = nullptr;
    chatReceiveDelegate_ = nullptr;
    userInfoSource_ = nullptr;
    groupInfoSource_ = nullptr;
    currentUserInfo_ = RCUserInfo();
    messageTypes_ = builtInTypes();
    // The timers are children of this object, so clearing pending_ alone would leave them alive
    // until it is destroyed.
    for (const PendingSend& send : std::as_const(pending_)) {
        delete send.timer;
    }
    pending_.clear();
    timedOut_.clear();
    uploads_.clear();
    downloads_.clear();
    seenUIds_.clear();
    seenOrder_.clear();
    closeStore();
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

// Starts an attempt whose outcome arrives later through at most one of the three blocks. None runs
// if the context object is gone or another call replaced the attempt. An open store is left alone
// here: it is swapped only when the relay confirms a different user.
void RCIM::connectWithToken(const QString& token, const QObject* context, SuccessBlock success,
                            ErrorBlock error, TokenIncorrectBlock tokenIncorrect) {
    // A new attempt replaces the previous one and its callbacks.
    stopReconnecting();
    dropSocket();
    userId_.clear();
    token_ = token;
    attempt_.context = const_cast<QObject*>(context);
    attempt_.hasContext = context != nullptr;
    attempt_.success = std::move(success);
    attempt_.error = std::move(error);
    attempt_.tokenIncorrect = std::move(tokenIncorrect);
    attemptPending_ = true;

    // The first failing check names the error: with no app key and a blank token the caller gets
    // Error_ClientNotInit.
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

    openSocket(endpoint);
}

// Shared by first attempts and automatic reconnects; attemptPending_ and reconnecting_ tell the
// handlers which one is running. The size limit allows for base64, which turns every 3 bytes of a
// photo into 4 characters, plus 1024 for the rest of the frame.
void RCIM::openSocket(const QUrl& endpoint) {
    // Large enough for a photo on its way back from the kits' cloud.
    socket_ = relay::newSocket(this, kMaxFileBytes * 4 / 3 + 1024);
    connect(socket_, &QWebSocket::connected, this, &RCIM::onSocketConnected);
    connect(socket_, &QWebSocket::textMessageReceived, this, &RCIM::onSocketText);
    connect(socket_, &QWebSocket::disconnected, this, &RCIM::onSocketClosed);
    connect(socket_, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, [this] {
        // An established connection ends through disconnected(); this is a failed attempt.
        if (attemptPending_) {
            // The socket goes before the failure is reported, because the error block may call
            // connectWithToken again and the drop must not hit the new socket.
            dropSocket();
            failAttempt(Error_NetworkUnavailable);
        } else if (reconnecting_) {
            dropSocket();
            reconnectFailed();
        }
    });
    setStatus(ConnectionStatus_Connecting);
    connectTimer_->start();
    socket_->open(endpoint);
}

void RCIM::reconnectNow() {
    // A scheduled try can come due after the session ended or while a socket is already in place;
    // a second socket would replace the first one's pointer.
    if (!resume_ || socket_) {
        return;
    }
    const QUrl endpoint = KitCloud::endpoint(QStringLiteral("im"));
    // A missing endpoint counts as a failed try, so the next one is still scheduled.
    if (endpoint.isEmpty()) {
        reconnectFailed();
        return;
    }
    reconnecting_ = true;
    openSocket(endpoint);
}

void RCIM::reconnectFailed() {
    reconnecting_ = false;
    // Repeated failures report the status once: if the endpoint is missing three times in a row,
    // only the first try changes it.
    if (status_ != ConnectionStatus_Unconnected) {
        setStatus(ConnectionStatus_Unconnected);
    }
    // Read after the status report, since a listener may have signed out there, which clears
    // resume_ and must end the retries.
    if (resume_) {
        reconnect_->schedule();
    }
}

// Gives up the session's claim to a connection. wantsConnection() is then false unless an attempt
// is pending, so new sends fail instead of waiting.
void RCIM::stopReconnecting() {
    resume_ = false;
    reconnecting_ = false;
    reconnect_->stop();
}

bool RCIM::isReconnectScheduled() const {
    return reconnect_->isScheduled();
}

void RCIM::disconnect(bool isReceivePush) {
    ++disconnectCount_;
    lastDisconnectKeptPush_ = isReceivePush;
    attemptPending_ = false;
    // The pending attempt is thrown away without running its blocks: the caller chose to leave.
    attempt_ = Attempt();
    stopReconnecting();
    // This only queues the work. The store is closed by the time it runs, so those rows stay
    // marked as sending on disk until openStore turns unfinished sends into failed ones.
    failWaiting();
    const bool wasOpen = socket_ != nullptr;
    dropSocket();
    userId_.clear();
    seenUIds_.clear();
    seenOrder_.clear();
    uploads_.clear();
    downloads_.clear();
    timedOut_.clear();
    // Sign-out: the next user must not see this one's history.
    closeStore();
    unread_.clear();
    Q_EMIT unreadCountChanged();
    // Signing out twice reports the status once, unless a socket was open in between; the unread
    // signal above goes out each time.
    if (wasOpen || status_ != ConnectionStatus_SignOut) {
        setStatus(ConnectionStatus_SignOut);
    }
}

void RCIM::dropSocket() {
    // The timer belongs to the socket being dropped; left running, it would cut short the next
    // attempt.
    connectTimer_->stop();
    relay::dropSocket(socket_, this);
}

// The new value is in place before anyone is told, so a listener that reads the status sees it.
// Listeners can call back into this object, so callers must not assume their state is unchanged
// afterwards.
void RCIM::setStatus(int status) {
    status_ = status;
    Q_EMIT connectionStatusChanged(status);
    // Fetched after the signal, because a slot may have replaced or cleared the delegate.
    if (auto* delegate = statusDelegate_.get()) {
        delegate->onRCIMConnectionStatusChanged(status);
    }
}

// Reports a status only: the socket, the session flags and userId_ stay as they are.
void RCIM::simulateConnectionStatus(int status) {
    setStatus(status);
}

void RCIM::finishAttempt(const std::function<void(Attempt&)>& call) {
    if (!attemptPending_) {
        return;
    }
    // The flag is cleared and the attempt moved out before the block runs. The block may start a
    // new attempt, and clearing afterwards would wipe that one.
    attemptPending_ = false;
    Attempt attempt = std::move(attempt_);
    attempt_ = Attempt();
    if (attempt.alive()) {
        call(attempt);
    }
}

void RCIM::failAttempt(int code) {
    // Only a Connecting status is taken back. A failure found before a socket was opened, such as
    // a blank token, leaves the status as it was.
    if (status_ == ConnectionStatus_Connecting) {
        setStatus(ConnectionStatus_Unconnected);
    }
    if (!resume_) {
        failWaiting();  // unless the error block tries again
    }
    finishAttempt([code](Attempt& a) {
        if (a.error) {
            a.error(code);
        }
    });
}

// An open socket is not yet a sign-in: userId_ stays empty and the connect timer keeps running
// until the relay answers this frame.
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

// Acts on the frame's type; a type not listed here is ignored without closing the connection.
void RCIM::onFrame(const QJsonObject& frame) {
    const QString type = jsonString(frame, QStringLiteral("type"));
    if (type == QLatin1String("connected")) {
        const QString userId = jsonString(frame, QStringLiteral("userId"));
        // A confirmation nobody is waiting for is dropped. One without a user id is dropped too,
        // and the connect timer, still running, then ends the attempt.
        if (userId.isEmpty() || (!attemptPending_ && !reconnecting_)) {
            return;
        }
        connectTimer_->stop();
        userId_ = userId;
        resume_ = true;
        reconnecting_ = false;
        reconnect_->connected();
        // A reconnect of the same user keeps the open store and its unread counts; only another
        // user, or no store at all, leads to a fresh one.
        if (!store_ || store_->userId() != userId) {
            openStore(userId);
        }
        // Reported once the user id and store are in place, so a status listener or the success
        // block can send and read history straight away.
        setStatus(ConnectionStatus_Connected);
        finishAttempt([userId](Attempt& a) {
            if (a.success) {
                a.success(userId);
            }
        });
        // Sends that were waiting for the connection leave now. One sent by a listener just above
        // is already marked onWire and is not sent twice.
        dispatchWaiting();
    } else if (type == QLatin1String("rejected")) {
        dropSocket();
        if (reconnecting_) {
            // The token no longer holds: the session is over.
            stopReconnecting();
            failWaiting();
            setStatus(ConnectionStatus_TokenIncorrect);
            return;
        }
        // A refused first attempt only falls back to Unconnected, since its tokenIncorrect block
        // carries the reason. A refused reconnect has no block, so above the status itself has to
        // say it.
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
        if (reconnecting_) {
            reconnectFailed();
            return;
        }
        failAttempt(int(jsonInteger(frame, QStringLiteral("code"), Error_ServerUnavailable)));
    } else if (type == QLatin1String("message")) {
        receive(frame);
    } else if (type == QLatin1String("sent")) {
        const qint64 messageId = jsonInteger(frame, QStringLiteral("messageId"));
        const qint64 sentTime = jsonInteger(frame, QStringLiteral("sentTime"));
        // While the send is pending its answer ends it normally; after a timeout the entry has
        // moved to timedOut_, where sentLate looks for it.
        if (pending_.contains(messageId)) {
            finishSend(messageId, 0, sentTime);
        } else {
            sentLate(messageId, sentTime);
        }
    } else if (type == QLatin1String("sendFailed")) {
        finishSend(jsonInteger(frame, QStringLiteral("messageId")),
                   int(jsonInteger(frame, QStringLiteral("code"), Error_NotConnected)), 0);
    } else if (type == QLatin1String("uploaded") || type == QLatin1String("uploadFailed")) {
        // Taking the callback out first makes it run once. An upload id that is unknown, or was
        // lost with an earlier connection, gives an empty function and is skipped. The callback
        // reads an empty uri as failure.
        const auto done = uploads_.take(jsonInteger(frame, QStringLiteral("uploadId")));
        if (done) {
            done(type == QLatin1String("uploaded") ? jsonString(frame, QStringLiteral("uri"))
                                                   : QString());
        }
    } else if (type == QLatin1String("file")) {
        onFile(frame);
    } else if (type == QLatin1String("kicked")) {
        // Another device signed in with this user.
        stopReconnecting();
        dropSocket();
        // Unlike a sign-out, this leaves the store open: history stays readable, and senderUserId
        // falls back to the store's user.
        userId_.clear();
        failWaiting();
        setStatus(ConnectionStatus_KickedOfflineByOtherClient);
    } else if (type == QLatin1String("status")) {
        const qint64 status =
            jsonInteger(frame, QStringLiteral("status"), ConnectionStatus_Unknown);
        // A frame without a status reads as ConnectionStatus_Unknown and changes nothing.
        if (status != ConnectionStatus_Unknown) {
            setStatus(int(status));
        }
    }
}

// Takes one message from the relay: check, drop repeats, build the content, store, count, then
// announce. Announcing last means the listeners see the final message id and an unread total that
// already includes it.
void RCIM::receive(const QJsonObject& frame) {
    RCMessage message;
    // The relay stamps the sender it authenticated.
    message.senderUserId = jsonString(frame, QStringLiteral("senderUserId"));
    message.objectName = jsonString(frame, QStringLiteral("objectName"));
    const QByteArray body = frameBody(frame.value(QStringLiteral("content")));
    // A malformed message is refused whole: stored, it would make a conversation no user has,
    // or a message whose body the kit will never read (it would show empty).
    if (!wellFormedSender(message.senderUserId) || !wellFormedObjectName(message.objectName) ||
        body.size() > RCMessageContent::kMaxBodyBytes) {
        qWarning("RCIM: a malformed message from the relay is dropped");
        return;
    }
    message.messageUId = jsonString(frame, QStringLiteral("messageUId")).left(kMaxUIdChars);
    // This also records the id, so it has to follow the checks above: otherwise a malformed
    // message would cause a good one with the same id to be dropped later.
    if (seenBefore(message.senderUserId, message.messageUId)) {
        return;  // the same message again (a resend whose first try arrived)
    }
    message.conversationType = ConversationType_Private;
    // A private conversation is filed under its partner, which for an incoming message is the
    // sender.
    message.targetId = message.senderUserId;
    message.content = createContent(message.objectName, body);
    message.messageDirection = MessageDirection_Receive;
    message.sentStatus = SentStatus_RECEIVED;
    message.receivedStatus = ReceivedStatus_UNREAD;
    message.sentTime = jsonInteger(frame, QStringLiteral("sentTime"));
    if (message.sentTime <= 0) {
        message.sentTime = platform::Clock::nowMs();  // no usable time: when it arrived
    }
    // Clamped as a 64-bit value before the cast, so a huge number cannot wrap into a wrong int: -5
    // becomes 0, and anything above kMaxQueuedLeft becomes kMaxQueuedLeft.
    const int left =
        int(qBound<qint64>(0, jsonInteger(frame, QStringLiteral("left")), kMaxQueuedLeft));
    // Two independent bits: a type may be counted without being stored. Such a count lives in
    // unread_ alone and is lost at the next loadUnread. The content needs no null check, as
    // createContent always returns an object.
    const int flag = message.content->persistentFlag();
    const bool counted = (flag & MessagePersistent_ISCOUNTED) != 0;
    if (store_ && (flag & MessagePersistent_ISPERSISTED)) {
        batchStoreWrites();
        message.messageId = store_->insert(message, body, counted);
    }
    // Still 0 when no row was made. The message then gets an id from the local counter;
    // resendMessage tells the two kinds apart by kFirstLocalId.
    if (message.messageId == 0) {
        message.messageId = nextMessageId_++;
    }

    if (counted) {
        unread_[message.targetId] += 1;
        Q_EMIT unreadCountChanged();
    }
    Q_EMIT messageReceived(message);
    // Each delegate is fetched just before its call, as an earlier listener may have cleared it.
    if (auto* delegate = receiveDelegate_.get()) {
        delegate->onRCIMReceiveMessage(message, left);
    }
    if (auto* delegate = chatReceiveDelegate_.get()) {
        delegate->onRCIMReceiveMessage(message, left);
    }
}

bool RCIM::seenBefore(const QString& senderUserId, const QString& messageUId) {
    // Without an id a repeat cannot be recognised, so the message counts as new.
    if (messageUId.isEmpty()) {
        return false;
    }
    // The sender is part of the key, so the same id from two senders, as in "ann/7" and "bob/7",
    // does not hide either message.
    const QString key = senderUserId + QLatin1Char('/') + messageUId;
    if (seenUIds_.contains(key)) {
        return true;
    }
    seenUIds_.insert(key);
    seenOrder_.append(key);
    // The set answers the lookup and the list remembers the order, so both must change together.
    // The 2001st key pushes out the first, and a repeat of that one would pass as new.
    if (seenOrder_.size() > kMaxSeenUIds) {
        seenUIds_.remove(seenOrder_.takeFirst());
    }
    return false;
}

void RCIM::onSocketClosed() {
    // Read before userId_ is cleared below; it tells a lost session from a socket that never
    // signed in.
    const bool wasConnected = !userId_.isEmpty();
    dropSocket();
    userId_.clear();
    // What was on its way may not have reached the relay: it goes again on the next
    // connection (the relay takes a message id once). Uploads of this connection are lost.
    uploads_.clear();
    // Clearing the mark lets dispatch take these sends again. Their timers keep running, so one
    // that is not sent again in time fails as not connected.
    for (PendingSend& send : pending_) {
        send.onWire = false;
    }
    // The same event means a failed first attempt, a failed reconnect or the loss of a working
    // connection; only the last reports NetworkUnavailable.
    if (attemptPending_) {
        failAttempt(Error_NetworkUnavailable);
    } else if (reconnecting_) {
        reconnectFailed();
    } else if (wasConnected) {
        setStatus(ConnectionStatus_NetworkUnavailable);
        if (resume_) {
            reconnect_->schedule();
        }
    }
}

void RCIM::sendFrame(const QJsonObject& frame) {
    // Without a socket the frame is dropped silently, and a send that gets this far depends on its
    // timer to end.
    if (socket_) {
        relay::sendFrame(socket_, frame);
    }
}

// Returns the message at once in its sending state; the outcome follows through the blocks and
// signals. With the connection down but wanted, the send waits in pending_ for it.
RCMessage RCIM::sendMessage(int type, const QString& targetId, RCMessageContentPtr content,
                            const QString& pushContent, const QObject* context, SendSuccess success,
                            SendError error) {
    RCMessage message;
    message.conversationType = type;
    message.targetId = targetId;
    message.senderUserId = senderUserId();
    message.objectName = content ? content->objectName() : QString();
    message.content = content;
    // Made once per message and kept on a resend, which is how the receiving side's seenBefore
    // recognises a second copy.
    message.messageUId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    message.messageDirection = MessageDirection_Send;
    message.sentStatus = SentStatus_SENDING;
    message.receivedStatus = ReceivedStatus_READ;
    message.sentTime = platform::Clock::nowMs();
    const QByteArray body = content ? content->encode() : QByteArray();
    const bool stored =
        store_ && content && (content->persistentFlag() & MessagePersistent_ISPERSISTED) != 0;
    // Stored before it is sent, for two reasons: the row's id becomes the id on the wire, and a
    // send cut off by the application quitting is still there to be marked as failed.
    if (stored) {
        batchStoreWrites();
        message.messageId = store_->insert(message, body, false);
    }
    if (message.messageId == 0) {
        message.messageId = nextMessageId_++;
    }
    // The relay repeats this id in its "sent" and "sendFailed" frames, and pending_ is keyed by
    // it.
    const qint64 wireId = message.messageId;

    // Registered before the checks below, so a refused message also ends in finishSend, with its
    // row marked as failed and its error block run.
    addPending(message, pushContent, context, std::move(success), std::move(error));

    if (targetId.isEmpty() || !content || message.objectName.isEmpty() ||
        type != ConversationType_Private || body.size() > kMaxStoredSendBytes) {
        QMetaObject::invokeMethod(
            this, [this, wireId] { finishSend(wireId, Error_InvalidParameter, 0); },
            Qt::QueuedConnection);
        return message;
    }
    sent_.append(message);
    if (sent_.size() > kMaxSentRecords) {
        sent_.removeFirst();
    }
    // Started before dispatch, so time spent waiting for a connection or uploading a photo counts
    // towards the timeout.
    pending_[wireId].timer->start();
    dispatch(wireId);
    return message;
}

// Records a send with its timer set up but not started; the callers start it. The returned
// reference is for immediate use only, since a later change to pending_ may move the entry.
RCIM::PendingSend& RCIM::addPending(const RCMessage& message, const QString& pushContent,
                                    const QObject* context, SendSuccess success, SendError error) {
    const qint64 wireId = message.messageId;
    PendingSend send;
    send.message = message;
    send.context = const_cast<QObject*>(context);
    // Kept apart from the pointer, which reads null both when no context was given and when the
    // object has been destroyed. Only the second case silences the blocks.
    send.hasContext = context != nullptr;
    send.success = std::move(success);
    send.error = std::move(error);
    send.pushContent = pushContent;
    send.timer = new platform::Timer(this);
    send.timer->setSingleShot(true);
    send.timer->setInterval(kSendTimeoutMs);
    // Captures the id, not the entry, so a timeout that comes after the send has ended simply
    // finds nothing.
    connect(send.timer, &platform::Timer::timeout, this, [this, wireId] { sendTimedOut(wireId); });
    return *pending_.insert(wireId, send);
}

// Sends a failed message again under its old id. False means nothing was started and none of the
// blocks will run; true means the outcome follows as for sendMessage.
bool RCIM::resendMessage(const RCMessage& message, const QString& pushContent,
                         const QObject* context, SendSuccess success, SendError error) {
    const qint64 wireId = message.messageId;
    // An id still in pending_ is refused because a second entry would overwrite the first, along
    // with its blocks and timer.
    if (wireId == 0 || pending_.contains(wireId) || !message.content ||
        message.messageDirection != MessageDirection_Send ||
        message.conversationType != ConversationType_Private || message.targetId.isEmpty()) {
        return false;
    }
    RCMessage again = message;
    if (wireId < kFirstLocalId) {
        // A stored message: its row decides. Only a failed one of ours goes again, with the
        // row's own id; one whose conversation was cleared is gone.
        const auto row = store_ ? store_->message(wireId) : std::nullopt;
        if (!row || row->message.sentStatus != SentStatus_FAILED ||
            row->message.messageDirection != MessageDirection_Send ||
            row->message.targetId != message.targetId) {
            return false;
        }
        // The stored id wins over the caller's copy, so a receiver that did get the first try
        // recognises this one as a repeat.
        again.messageUId = row->message.messageUId;
    } else if (message.sentStatus != SentStatus_FAILED) {
        return false;
    }
    const QByteArray body = again.content->encode();
    if (body.size() > kMaxStoredSendBytes) {
        return false;
    }
    batchStoreWrites();
    if (again.messageUId.isEmpty()) {
        // A message stored before messages had their own id.
        again.messageUId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        if (store_) {
            store_->setMessageUId(wireId, again.messageUId);
        }
    }
    again.sentStatus = SentStatus_SENDING;
    // Back to sending on disk as well, so if the application quits now, openStore finds the row
    // unfinished and marks it as failed again.
    if (store_) {
        store_->setSentStatus(wireId, SentStatus_SENDING, 0);
    }
    // A late answer to the first try now answers this one.
    timedOut_.erase(std::remove_if(timedOut_.begin(), timedOut_.end(),
                                   [wireId](const TimedOutSend& late) {
                                       return late.message.messageId == wireId;
                                   }),
                    timedOut_.end());

    addPending(again, pushContent, context, std::move(success), std::move(error)).timer->start();
    dispatch(wireId);
    return true;
}

// True while a session is to be kept or a first attempt is running. It decides whether a send
// without a connection waits or fails.
bool RCIM::wantsConnection() const {
    return resume_ || attemptPending_;
}

void RCIM::dispatch(qint64 wireId) {
    auto it = pending_.find(wireId);
    // Already handed to this connection. This makes it harmless for dispatchWaiting to offer every
    // pending send.
    if (it == pending_.end() || it->onWire) {
        return;
    }
    if (!socket_ || userId_.isEmpty()) {
        if (!wantsConnection()) {
            QMetaObject::invokeMethod(
                this, [this, wireId] { finishSend(wireId, Error_NotConnected, 0); },
                Qt::QueuedConnection);
            return;
        }
        // A person is waiting: the connection is tried now, not at its next scheduled try.
        // Queued, so the status reports do not run inside the sender's call.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Checked again because the queue delays this: the session may have ended, a
                // socket may have opened or the send may be over. A first attempt, with resume_
                // still false, is not hurried.
                if (resume_ && !socket_ && !pending_.isEmpty()) {
                    reconnect_->tryNow();
                }
            },
            Qt::QueuedConnection);
        return;
    }
    // Set before the upload rather than after it, so a second dispatch cannot upload the photo
    // twice.
    it->onWire = true;
    const QString pushContent = it->pushContent;
    const auto photo = std::dynamic_pointer_cast<RCImageMessage>(it->message.content);
    // A photo that got its uri in an earlier try skips the upload and goes straight to transmit.
    if (photo && photo->imageUri.isEmpty() && !photo->originalImage.isNull()) {
        // The full photo goes to the kits' cloud first; the message names it.
        const QImage full =
            platform::PhotoScale::fitted(photo->originalImage, platform::PhotoScale::chatBox());
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        // JPEG has no alpha channel, so the picture is made opaque first. If encoding fails the
        // buffer stays empty, which the next check treats like an oversized photo.
        full.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", 70);
        if (jpeg.isEmpty() || jpeg.size() > kMaxFileBytes) {
            QMetaObject::invokeMethod(
                this, [this, wireId] { finishSend(wireId, Error_InvalidParameter, 0); },
                Qt::QueuedConnection);
            return;
        }
        const qint64 uploadId = nextUploadId_++;
        // The callback holds the photo by shared pointer and the send by id: the photo stays
        // alive, while the send may end before the upload does.
        uploads_.insert(uploadId, [this, wireId, photo](const QString& uri) {
            if (!pending_.contains(wireId)) {
                return;  // timed out meanwhile
            }
            if (uri.isEmpty()) {
                finishSend(wireId, Error_ServerUnavailable, 0);
                return;
            }
            // This is the same object the pending message holds, so transmit, which encodes the
            // content afresh, sends the uri along.
            photo->imageUri = uri;
            if (store_) {
                // The stored body was written before the uri existed, so it is replaced to make
                // the history name the uploaded photo.
                batchStoreWrites();
                store_->setBody(wireId, photo->encode());
            }
            transmit(wireId);
        });
        sendFrame(QJsonObject{{QStringLiteral("type"), QStringLiteral("upload")},
                              {QStringLiteral("uploadId"), uploadId},
                              {QStringLiteral("data"), QString::fromLatin1(jpeg.toBase64())}});
        return;
    }
    transmit(wireId);
}

void RCIM::failWaiting() {
    // Later, so no block runs inside the caller; a send a new connection took meanwhile stays.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (wantsConnection()) {
                return;
            }
            // The ids are gathered first because finishSend erases from pending_ and runs blocks
            // that may add to it, either of which could invalidate the iterator.
            QList<qint64> waiting;
            for (auto it = pending_.cbegin(); it != pending_.cend(); ++it) {
                // A send already on the wire may still be answered, so it is left to its answer or
                // its timer.
                if (!it->onWire) {
                    waiting.append(it.key());
                }
            }
            for (qint64 wireId : std::as_const(waiting)) {
                finishSend(wireId, Error_NotConnected, 0);
            }
        },
        Qt::QueuedConnection);
}

void RCIM::dispatchWaiting() {
    // A copy of the ids, so a change to pending_ along the way cannot disturb the loop; dispatch
    // looks each one up again.
    const QList<qint64> waiting = pending_.keys();
    for (qint64 wireId : waiting) {
        dispatch(wireId);
    }
}

void RCIM::transmit(qint64 wireId) {
    const auto it = pending_.constFind(wireId);
    if (it == pending_.constEnd() || !it->message.content) {
        return;
    }
    // Encoded now and not when the send was made, so the body includes a uri that arrived from an
    // upload in between.
    const RCMessage& message = it->message;
    sendFrame(QJsonObject{{QStringLiteral("type"), QStringLiteral("send")},
                          {QStringLiteral("messageId"), wireId},
                          {QStringLiteral("messageUId"), message.messageUId},
                          {QStringLiteral("targetId"), message.targetId},
                          {QStringLiteral("objectName"), message.objectName},
                          {QStringLiteral("content"), QString::fromUtf8(message.content->encode())},
                          {QStringLiteral("pushContent"), it->pushContent}});
}

// Asks the relay for a file and hands its bytes to done. An empty array means failure: no
// signed-in connection, a uri of another scheme, or a file that is too large or came without data.
void RCIM::downloadFile(const QString& uri, const QObject* context,
                        std::function<void(const QByteArray&)> done) {
    PendingDownload download{const_cast<QObject*>(context), context != nullptr, std::move(done)};
    if (!socket_ || userId_.isEmpty() || !uri.startsWith(QLatin1String("rcfile:"))) {
        QMetaObject::invokeMethod(
            this,
            [download] {
                if ((!download.hasContext || download.context) && download.done) {
                    download.done(QByteArray());
                }
            },
            Qt::QueuedConnection);
        return;
    }
    // Callers asking for the same uri share one request: each is kept under that key, and a single
    // "file" frame answers them all.
    const bool asked = downloads_.contains(uri);
    downloads_.insert(uri, download);
    if (!asked) {
        sendFrame(QJsonObject{{QStringLiteral("type"), QStringLiteral("download")},
                              {QStringLiteral("uri"), uri}});
    }
}

void RCIM::onFile(const QJsonObject& frame) {
    const QString uri = jsonString(frame, QStringLiteral("uri"));
    QByteArray data =
        QByteArray::fromBase64(frame.value(QStringLiteral("data")).toString().toLatin1());
    // Too large reads as empty, the same sign of failure that downloadFile gives.
    if (data.size() > kMaxFileBytes) {
        data.clear();
    }
    // The waiting callers are copied and the key removed before any of them runs, so a callback
    // that asks for the same uri again starts a new request.
    const QList<PendingDownload> waiting = downloads_.values(uri);
    downloads_.remove(uri);
    for (const PendingDownload& download : waiting) {
        if ((!download.hasContext || download.context) && download.done) {
            download.done(data);
        }
    }
}

// Ends a pending send: code 0 means sent, any other code failed. The order is store, signals, then
// the caller's block.
void RCIM::finishSend(qint64 messageId, int code, qint64 sentTime) {
    auto it = pending_.find(messageId);
    // The send has already ended, for example by a timeout that came before a queued failure; the
    // second result is ignored.
    if (it == pending_.end()) {
        return;
    }
    // Taken out before anyone is told, because resendMessage refuses an id that is still pending
    // and an error block may want to resend at once.
    PendingSend send = std::move(it.value());
    pending_.erase(it);
    // Not deleted directly: on a timeout this code runs inside the timer's own signal.
    send.timer->deleteLater();
    send.message.sentStatus = code == 0 ? SentStatus_SENT : SentStatus_FAILED;
    // A time of 0 means the relay gave none, and the message keeps the time of the local clock.
    if (sentTime > 0) {
        send.message.sentTime = sentTime;
    }
    if (store_) {
        // What shows as sent is on disk first.
        batchStoreWrites();
        store_->setSentStatus(messageId, send.message.sentStatus, sentTime);
        commitStore();
    }
    if (code == Error_ResponseTimeout) {
        // The relay may have taken it and answer late.
        if (timedOut_.size() == kMaxLateSends) {
            timedOut_.removeFirst();
        }
        // A message with no row gets an empty user id, which tells sentLate to skip its check of
        // the history.
        const bool stored = store_ && store_->message(messageId).has_value();
        timedOut_.append({send.message, stored ? store_->userId() : QString()});
    }
    if (code == 0) {
        Q_EMIT messageSent(messageId);
    } else {
        Q_EMIT messageSendFailed(messageId, code);
    }
    // The signals above go out in any case; only the blocks depend on the caller's object still
    // being alive.
    if (send.hasContext && send.context.isNull()) {
        return;
    }
    if (code == 0 && send.success) {
        send.success(send.message);
    } else if (code != 0 && send.error) {
        send.error(code, send.message);
    }
}

void RCIM::sendTimedOut(qint64 wireId) {
    const auto it = pending_.constFind(wireId);
    if (it == pending_.constEnd()) {
        return;
    }
    // One that never reached this connection cannot be answered late: it was not connected.
    finishSend(wireId, it->onWire ? Error_ResponseTimeout : Error_NotConnected, 0);
}

// Turns a send that was reported as timed out into a sent one when the relay's answer arrives
// after all. The entry is taken out first, so a second answer finds nothing.
void RCIM::sentLate(qint64 messageId, qint64 sentTime) {
    const auto it = std::find_if(timedOut_.begin(), timedOut_.end(), [messageId](const auto& send) {
        return send.message.messageId == messageId;
    });
    if (it == timedOut_.end()) {
        return;  // never sent, or answered already
    }
    TimedOutSend late = std::move(*it);
    timedOut_.erase(it);
    if (!late.storeUserId.isEmpty()) {
        // Only in the history it was written to, and only while it still shows as failed.
        if (!store_ || store_->userId() != late.storeUserId) {
            return;
        }
        // The row is missing if the conversation was cleared, and shows another status if
        // something else has updated it; in both cases the late answer no longer applies.
        const auto row = store_->message(messageId);
        if (!row || row->message.sentStatus != SentStatus_FAILED) {
            return;
        }
        batchStoreWrites();
        store_->setSentStatus(messageId, SentStatus_SENT, sentTime);
        commitStore();
    }
    late.message.sentStatus = SentStatus_SENT;
    if (sentTime > 0) {
        late.message.sentTime = sentTime;
    }
    // The blocks are not run again, as the error block has already had its result. Listeners get
    // the id first, then the whole corrected message.
    Q_EMIT messageSent(messageId);
    Q_EMIT messageSentLate(late.message);
}

qint64 RCIM::sendTextMessage(const QString& targetId, const QString& text) {
    // Stricter than sendMessage: without a signed-in connection no message is made or queued, and
    // 0 says so.
    if (!socket_ || userId_.isEmpty() || targetId.isEmpty()) {
        return 0;
    }
    return sendMessage(ConversationType_Private, targetId, std::make_shared<RCTextMessage>(text),
                       text)
        .messageId;
}

// Adds a message to the local history only: no frame is sent and no entry is made in pending_.
RCMessage RCIM::insertMessage(int type, const QString& targetId, const QString& senderUserId,
                              int direction, int sentStatus, RCMessageContentPtr content) {
    RCMessage message;
    message.conversationType = type;
    message.targetId = targetId;
    message.senderUserId = senderUserId;
    message.objectName = content ? content->objectName() : QString();
    message.content = content;
    message.messageDirection = direction;
    message.sentStatus = sentStatus;
    message.receivedStatus = ReceivedStatus_READ;
    message.sentTime = platform::Clock::nowMs();
    if (store_ && content) {
        batchStoreWrites();
        message.messageId = store_->insert(message, content->encode(), false);
        // The comparison relies on the order of the status values, so those ranked after
        // SentStatus_SENT are committed at once too. Other messages wait for the queued commit.
        if (direction == MessageDirection_Send && sentStatus >= SentStatus_SENT) {
            commitStore();  // it shows as sent
        }
    }
    if (message.messageId == 0) {
        message.messageId = nextMessageId_++;
    }
    return message;
}

void RCIM::registerMessageType(const RCMessageType& type) {
    // createContent calls create without checking it, so a type that lacks one must not get into
    // the list.
    if (type.objectName.isEmpty() || !type.create) {
        return;
    }
    for (RCMessageType& known : messageTypes_) {
        if (known.objectName == type.objectName) {
            // Replaced in place, so a name occurs once and a replaced built-in type keeps its
            // position at the front.
            known = type;
            return;
        }
    }
    messageTypes_.append(type);
}

QStringList RCIM::registeredMessageTypes() const {
    // The application's own, after the built-in ones.
    QStringList names;
    // Counts past the built-in entries. An application type that took over a built-in name sits
    // among those and is not listed.
    for (qsizetype i = builtInTypes().size(); i < messageTypes_.size(); ++i) {
        names << messageTypes_.at(i).objectName;
    }
    return names;
}

// Builds the content for an object name and never returns null: an unregistered name, or a factory
// that yields nothing, ends as RCUnknownMessage with the name and the body cut to the limit.
RCMessageContentPtr RCIM::createContent(const QString& objectName, const QByteArray& body) const {
    for (const RCMessageType& type : messageTypes_) {
        if (type.objectName == objectName) {
            RCMessageContentPtr content = type.create();
            if (content) {
                content->decode(body.size() > RCMessageContent::kMaxBodyBytes ? QByteArray()
                                                                              : body);
                return content;
            }
        }
    }
    return std::make_shared<RCUnknownMessage>(objectName,
                                              body.left(RCMessageContent::kMaxBodyBytes));
}

QString RCIM::senderUserId() const {
    if (!userId_.isEmpty()) {
        return userId_;
    }
    // The connection is down (a message sent now fails), but the signed-in user's history is
    // still open: the message is still theirs, with their avatar.
    if (store_) {
        return store_->userId();
    }
    // With no connection and no open store, what the application set as the current user is all
    // that is left.
    return currentUserInfo_.userId;
}

bool RCIM::openStore(const QString& userId) {
    // The previous store is closed first, which commits its writes before another user's history
    // takes its place.
    closeStore();
    store_ = RCMessageStore::open(platform::Paths::documentsDir(), userId);
    if (store_) {
        // Sends the application quit in the middle of never got an answer: failed, so they can
        // be sent again. Those still waiting for the relay in this run stay as they are.
        QSet<qint64> waiting;
        for (auto it = pending_.cbegin(); it != pending_.cend(); ++it) {
            waiting.insert(it.key());
        }
        store_->failUnfinishedSends(waiting);
    }
    // Runs even when the store did not open, so the previous user's counts do not remain.
    loadUnread();
    return store_ != nullptr;
}

void RCIM::closeStore() {
    store_.reset();  // commits what the turn wrote
}

// Call this before writing to the store. The first call in a turn of the event loop queues one
// commit and later calls join it, so twenty messages arriving together cost one commit instead of
// twenty.
void RCIM::batchStoreWrites() {
    if (!store_) {
        return;
    }
    store_->beginBatch();
    if (!commitQueued_) {
        commitQueued_ = true;
        QMetaObject::invokeMethod(this, &RCIM::commitStore, Qt::QueuedConnection);
    }
}

void RCIM::commitStore() {
    // Cleared first, also when finishSend or another caller commits directly, so the next write
    // queues a commit of its own even if an older queued call is still to come.
    commitQueued_ = false;
    if (store_ && !store_->commit()) {
        qWarning("RCIM: the message store could not commit its writes");
    }
}

void RCIM::loadUnread() {
    unread_.clear();
    if (store_) {
        for (const auto& row : store_->conversations({ConversationType_Private})) {
            // Only positive counts enter unread_. clearMessages and clearMessagesUnreadStatus rely
            // on this: an entry they remove really was unread, so the change is worth a signal.
            if (row.unread > 0) {
                unread_.insert(row.targetId, row.unread);
            }
        }
    }
    Q_EMIT unreadCountChanged();
}

QList<RCMessage> RCIM::getLatestMessages(int type, const QString& targetId, int count) const {
    // An oldest id of 0 sets no starting point, so the newest messages come back.
    return getHistoryMessages(type, targetId, 0, count);
}

QList<RCMessage> RCIM::getHistoryMessages(int type, const QString& targetId, qint64 oldestMessageId,
                                          int count) const {
    QList<RCMessage> messages;
    if (!store_) {
        return messages;
    }
    for (const auto& row : store_->history(type, targetId, oldestMessageId, count)) {
        RCMessage message = row.message;
        // Rebuilt from the stored body on every read, so a type registered after the message
        // arrived is used from then on, and one not registered shows as unknown.
        message.content = createContent(message.objectName, row.body);
        messages.append(message);
    }
    return messages;
}

bool RCIM::setMessageReceivedStatus(qint64 messageId, int receivedStatus) {
    return store_ && store_->setReceivedStatus(messageId, receivedStatus);
}

bool RCIM::clearMessages(int type, const QString& targetId) {
    const bool done = store_ && store_->deleteConversation(type, targetId);
    // The count goes even if the store is closed or could not delete; the return value speaks for
    // the store alone.
    if (type == ConversationType_Private && unread_.remove(targetId) > 0) {
        Q_EMIT unreadCountChanged();
    }
    return done;
}

QList<RCConversation> RCIM::getConversationList(const QList<int>& conversationTypes) const {
    QList<RCConversation> list;
    if (!store_) {
        return list;
    }
    for (const auto& row : store_->conversations(conversationTypes)) {
        RCConversation conversation;
        conversation.conversationType = row.conversationType;
        conversation.targetId = row.targetId;
        conversation.lastMessage = row.last.message;
        // Rows carry only the object name and the raw body, so the content is rebuilt here as for
        // history.
        conversation.lastMessage.content =
            createContent(row.last.message.objectName, row.last.body);
        conversation.unreadMessageCount = row.unread;
        list.append(conversation);
    }
    return list;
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
// A second receiver beside the one above: receive() calls both, this one last, so neither has to
// forward to the other.
void RCIM::setChatReceiveMessageDelegate(RCIMReceiveMessageDelegate* delegate) {
    chatReceiveDelegate_ = delegate;
}
RCIMReceiveMessageDelegate* RCIM::chatReceiveMessageDelegate() const {
    return chatReceiveDelegate_.get();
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

int RCIM::totalUnreadPrivateCount() const {
    int total = 0;
    for (int count : unread_) {
        total += count;
    }
    return total;
}

int RCIM::getUnreadCount(const QList<int>& conversationTypes) const {
    // Unread counts are kept for private conversations only, so a list of types without that one
    // gives 0.
    return conversationTypes.contains(ConversationType_Private) ? totalUnreadPrivateCount() : 0;
}

void RCIM::clearMessagesUnreadStatus(const QString& targetId) {
    if (store_) {
        store_->clearUnread(ConversationType_Private, targetId);
    }
    // The stored count is cleared in any case, but the signal goes out only if this conversation
    // had something unread.
    if (unread_.remove(targetId) > 0) {
        Q_EMIT unreadCountChanged();
    }
}

// Changes the count in memory only; the store is not written, so the next loadUnread replaces it.
// Zero or less removes the entry, which keeps unread_ free of empty counts.
void RCIM::setUnreadCount(const QString& targetId, int count) {
    if (count > 0) {
        unread_.insert(targetId, count);
    } else {
        unread_.remove(targetId);
    }
    Q_EMIT unreadCountChanged();
}

}  // namespace kits::im
