/*
 * Keeps a WebSocket to the relay while the kit is started, sends the registration over it and
 * turns incoming frames into signals. setupWithOption stores its values before it opens the
 * channel, and the connected handler sends them, so whatever is set while the channel is down goes
 * out with the next connection. Both a socket error and a disconnect end in channelLost, which
 * drops the socket and, while started_ is set, schedules a retry through openChannel.
 */
#include "kits/push/PushKit.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QWebSocket>

#include "kits/KitCloud.h"
#include "kits/Reconnect.h"
#include "kits/RelaySocket.h"
#include "kits/SharedInstance.h"

namespace kits::push {

namespace {
constexpr int kMaxRecords = 100;

// Appends first and trims afterwards: a 101st entry pushes out the oldest. One removal is enough
// because each call adds one entry.
void appendBounded(QVariantList& list, const QVariant& value) {
    list.append(value);
    if (list.size() > kMaxRecords) {
        list.removeFirst();
    }
}
}  // namespace

PushKit* PushKit::shared() {
    return SharedInstance<PushKit>::get();
}

PushKit::PushKit(QObject* parent) : QObject(parent) {
    reconnect_ = new relay::Reconnect(this, [this] {
        if (started_) {
            openChannel();
        }
    });
}

PushKit::~PushKit() {
    SharedInstance<PushKit>::forget(this);
    closeChannel();
}

void PushKit::resetShared() {
    if (PushKit* kit = SharedInstance<PushKit>::existing()) {
        kit->reset();
    }
}

// Signal connections made by the application survive this, because the object itself lives on.
void PushKit::reset() {
    closeChannel();
    types_ = 0;
    started_ = false;
    launchOptions_.clear();
    appKey_.clear();
    channel_.clear();
    production_ = false;
    advertisingIdentifier_.clear();
    deviceToken_.clear();
    alias_.clear();
    aliasHistory_.clear();
    badge_ = 0;
    iconBadge_ = 0;
    cancelCount_ = 0;
    handled_.clear();
    shownLocal_.clear();
}

// Call this before the relay answers: onRegistrationAnswer drops answers while the mask is 0 and
// does not replay them. Which bits are set makes no difference there.
void PushKit::registerForRemoteNotificationTypes(int types) {
    types_ = types;
}

void PushKit::setupWithOption(const QVariantMap& launchOptions, const QString& appKey,
                              const QString& channel, bool apsForProduction,
                              const QString& advertisingIdentifier) {
    launchOptions_ = launchOptions;
    appKey_ = appKey;
    channel_ = channel;
    production_ = apsForProduction;
    advertisingIdentifier_ = advertisingIdentifier;
    started_ = true;
    // A second setup must not keep the old connection, which was registered with the old values.
    closeChannel();
    openChannel();
}

bool PushKit::isChannelOpen() const {
    return socket_ && socket_->state() == QAbstractSocket::ConnectedState;
}

void PushKit::openChannel() {
    // Lets go of a socket still held before socket_ is overwritten below.
    relay::dropSocket(socket_, this);
    const QUrl endpoint = KitCloud::endpoint(QStringLiteral("push"));
    if (endpoint.isEmpty()) {
        return;  // no relay: pushes simply never come
    }
    socket_ = relay::newSocket(this, kMaxFrameBytes);
    connect(socket_, &QWebSocket::connected, this, [this] {
        reconnect_->connected();
        // Sent before channelOpened, so a listener that sets an alias in response sends its frame
        // after the registration.
        sendRegistration(QStringLiteral("register"));
        Q_EMIT channelOpened();
    });
    connect(socket_, &QWebSocket::textMessageReceived, this, &PushKit::onText);
    // A refused connection ends in an error, an open one in disconnected (also when a frame was
    // over the size limit): either way the kit tries again later.
    connect(socket_, &QWebSocket::disconnected, this, &PushKit::channelLost);
    // QWebSocket has both a getter and a signal named error, so the overload must be picked.
    connect(socket_, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            &PushKit::channelLost);
    socket_->open(endpoint);
}

// Leaves started_ alone so that setupWithOption can close and reopen. A caller that wants the kit
// to stay stopped clears the flag itself, as reset does.
void PushKit::closeChannel() {
    reconnect_->stop();
    relay::dropSocket(socket_, this);
}

void PushKit::channelLost() {
    relay::dropSocket(socket_, this);
    if (started_) {
        reconnect_->schedule();
    }
}

void PushKit::sendRegistration(const QString& type) {
    if (!isChannelOpen()) {
        return;  // the registration on connecting carries the latest values
    }
    // Each frame carries the full set of values whatever its type. The token travels as hex text
    // because JSON has no byte type: the bytes 0A 1B become "0a1b".
    const QJsonObject frame{
        {QStringLiteral("type"), type},
        {QStringLiteral("appKey"), appKey_},
        {QStringLiteral("registrationId"), advertisingIdentifier_},
        {QStringLiteral("deviceToken"), QString::fromLatin1(deviceToken_.toHex())},
        {QStringLiteral("alias"), alias_},
    };
    relay::sendFrame(socket_, frame);
}

void PushKit::onText(const QString& text) {
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    // A parse error gives a null document, so this one test turns away malformed text as well as a
    // top-level array.
    if (!doc.isObject()) {
        qWarning("PushKit: the relay sent a frame that is not a JSON object; it is ignored");
        return;
    }
    const QJsonObject frame = doc.object();
    const QString type = frame.value(QStringLiteral("type")).toString();
    if (type == QLatin1String("registered") || type == QLatin1String("registrationFailed")) {
        onRegistrationAnswer(frame);
        return;
    }
    if (type != QLatin1String("notification")) {
        return;
    }
    const QJsonValue payload = frame.value(QStringLiteral("payload"));
    if (!payload.isObject()) {
        return;
    }
    Q_EMIT remoteNotificationReceived(payload.toObject().toVariantMap());
}

void PushKit::onRegistrationAnswer(const QJsonObject& frame) {
    if (types_ == 0) {
        return;  // the application never asked for remote notifications
    }
    if (frame.value(QStringLiteral("type")).toString() == QLatin1String("registrationFailed")) {
        const QString error = frame.value(QStringLiteral("error")).toString().left(kMaxErrorChars);
        Q_EMIT didFailToRegisterForRemoteNotificationsWithError(error);
        return;
    }
    // The size limit below counts decoded bytes: 100 bytes are 200 hex digits. A missing or
    // non-string deviceToken decodes to nothing and is dropped without a signal.
    const QByteArray token =
        QByteArray::fromHex(frame.value(QStringLiteral("deviceToken")).toString().toLatin1());
    if (token.isEmpty() || token.size() > kMaxTokenBytes) {
        return;
    }
    // deviceToken_ is not changed here; registerDeviceToken stores a token and reports it to the
    // relay.
    Q_EMIT didRegisterForRemoteNotificationsWithDeviceToken(token);
}

QString PushKit::describeDeviceToken(const QByteArray& deviceToken) {
    const QByteArray hex = deviceToken.toHex();
    QStringList groups;
    // Eight digits are four bytes. A 6-byte token has 12 digits and gives groups of 8 and 4, as in
    // "<0a1b2c3d 4e5f>"; an empty token gives "<>".
    for (qsizetype i = 0; i < hex.size(); i += 8) {
        groups.append(QString::fromLatin1(hex.mid(i, 8)));
    }
    return QLatin1Char('<') + groups.join(QLatin1Char(' ')) + QLatin1Char('>');
}

void PushKit::registerDeviceToken(const QByteArray& deviceToken) {
    deviceToken_ = deviceToken;
    sendRegistration(QStringLiteral("alias"));
}

void PushKit::setAlias(const QString& alias) {
    alias_ = alias;
    // The history also keeps repeated and cleared aliases, one entry per call.
    aliasHistory_.append(alias);
    if (aliasHistory_.size() > kMaxRecords) {
        aliasHistory_.removeFirst();
    }
    sendRegistration(QStringLiteral("alias"));
}

void PushKit::handleRemoteNotification(const QVariantMap& payload) {
    appendBounded(handled_, payload);
}

void PushKit::showLocalNotificationAtFront(const QVariantMap& notification) {
    appendBounded(shownLocal_, notification);
}

}  // namespace kits::push
