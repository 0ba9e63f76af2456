#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class QJsonObject;
class QWebSocket;

namespace kits::relay {
class Reconnect;
}

namespace kits::push {

// The push-notification kit. Once started it keeps a WebSocket to the kits' relay
// (KitCloud::endpoint("push")) carrying its registration and alias; the relay pushes
// notification payloads down it, which arrive as remoteNotificationReceived. Everything else
// is recorded for the application and its tests. GUI thread only.
class PushKit : public QObject {
    Q_OBJECT
public:
    enum NotificationType { Badge = 1 << 0, Sound = 1 << 1, Alert = 1 << 2 };

    static PushKit* shared();
    explicit PushKit(QObject* parent = nullptr);
    ~PushKit() override;
    // Tests: closes the channel and forgets everything recorded.
    static void resetShared();

    void registerForRemoteNotificationTypes(int types);
    int registeredTypes() const { return types_; }

    // Starts the kit and opens the relay channel.
    void setupWithOption(const QVariantMap& launchOptions, const QString& appKey,
                         const QString& channel, bool apsForProduction,
                         const QString& advertisingIdentifier);
    bool isStarted() const { return started_; }
    QVariantMap launchOptions() const { return launchOptions_; }
    QString appKey() const { return appKey_; }
    QString channel() const { return channel_; }
    bool isProduction() const { return production_; }
    QString advertisingIdentifier() const { return advertisingIdentifier_; }
    bool isChannelOpen() const;

    void registerDeviceToken(const QByteArray& deviceToken);
    QByteArray deviceToken() const { return deviceToken_; }
    // The token as the phone describes it: lower-case hex in groups of eight, between angle
    // brackets ("<0a1b2c3d 4e5f6071 ...>").
    static QString describeDeviceToken(const QByteArray& deviceToken);

    // The user id pushes are addressed to; the empty string clears it.
    void setAlias(const QString& alias);
    QString alias() const { return alias_; }
    QStringList aliasHistory() const { return aliasHistory_; }

    // The kit's own badge number (kept by its cloud) and the application icon's badge.
    void setBadge(int badge) { badge_ = badge; }
    int badge() const { return badge_; }
    void setApplicationIconBadgeNumber(int number) { iconBadge_ = number; }
    int applicationIconBadgeNumber() const { return iconBadge_; }

    void cancelAllLocalNotifications() { ++cancelCount_; }
    int cancelAllLocalNotificationsCount() const { return cancelCount_; }

    // The application hands every payload it receives back to the kit (for its statistics).
    void handleRemoteNotification(const QVariantMap& payload);
    QVariantList handledNotifications() const { return handled_; }
    // A local notification shown while the application is in front (recorded).
    void showLocalNotificationAtFront(const QVariantMap& notification);
    QVariantList shownLocalNotifications() const { return shownLocal_; }

    static constexpr qint64 kMaxFrameBytes = 64 * 1024;
    static constexpr qsizetype kMaxTokenBytes = 100;
    static constexpr qsizetype kMaxErrorChars = 200;

Q_SIGNALS:
    void remoteNotificationReceived(const QVariantMap& payload);
    // The answers of the notification service to the registration (the relay stands in for
    // it), once the application has registered for remote notifications.
    void didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& deviceToken);
    void didFailToRegisterForRemoteNotificationsWithError(const QString& error);
    void channelOpened();

private:
    void reset();
    void openChannel();
    void closeChannel();
    void channelLost();
    void sendRegistration(const QString& type);
    void onText(const QString& text);
    void onRegistrationAnswer(const QJsonObject& frame);

    int types_ = 0;
    bool started_ = false;
    QVariantMap launchOptions_;
    QString appKey_;
    QString channel_;
    bool production_ = false;
    QString advertisingIdentifier_;
    QByteArray deviceToken_;
    QString alias_;
    QStringList aliasHistory_;
    int badge_ = 0;
    int iconBadge_ = 0;
    int cancelCount_ = 0;
    QVariantList handled_;
    QVariantList shownLocal_;
    QWebSocket* socket_ = nullptr;
    // A channel that closes (the relay went away, or sent a frame over kMaxFrameBytes) is
    // opened again with the kits' backoff.
    relay::Reconnect* reconnect_ = nullptr;
};

}  // namespace kits::push
