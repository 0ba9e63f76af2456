#pragma once

#include <QColor>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <functional>

#include "kits/im/RCMessageContent.h"
#include "kits/im/RCUserInfo.h"

namespace kits::im {
class RCIMConnectionStatusDelegate;
class RCIMGroupInfoDataSource;
class RCIMReceiveMessageDelegate;
class RCIMUserInfoDataSource;
}  // namespace kits::im

namespace app {

// The shell's one door to the kits: every kit call the launch, the session and the background
// hooks make goes through here, and each is also written, in order, to a call log
// ("kit.operation") so the launch order can be checked across kits. GUI thread only.
class AppKits {
public:
    // The call log since the last clearCalls(), oldest first.
    static QStringList calls();
    static void clearCalls();

    // The launch starts the kits after the first frame; what needs a configured kit (the main
    // page's location needs the map key) waits for that. markStarted() runs what waits.
    static bool isStarted();
    static void markStarted();
    // Runs fn now when the kits have started, else once they do, unless context is gone then.
    static void whenStarted(const QObject* context, std::function<void()> fn);
    // Not started, nothing waiting, an empty call log (a fresh process, for tests).
    static void reset();

    // Launch.
    static void runHotPatch();
    static void setMapKey(const QString& key);  // the map kit and the location kit
    static void startSupportChat(const QString& siteId, const QString& sdkKey);
    static void startIM(const QString& appKey);
    static void configureShare(const QString& appKey, const QString& wechatAppId,
                               const QString& wechatAppSecret, const QString& shareUrl);
    static void startAnalytics(const QString& appKey);
    static void setIMConnectionStatusDelegate(kits::im::RCIMConnectionStatusDelegate* delegate);
    static void setIMPortraitSize(QSize size);
    // Custom message types (object names, registered in this order), round avatars, the user
    // and group information source, the receive delegate; typing status, read receipts and
    // unknown messages (with their notifications) on, the kit's own notifications off.
    static void configureIMMessages(const QList<kits::im::RCMessageType>& messageTypes,
                                    kits::im::RCIMUserInfoDataSource* userSource,
                                    kits::im::RCIMGroupInfoDataSource* groupSource,
                                    kits::im::RCIMReceiveMessageDelegate* receiver);
    static void setIMNavigationTint(const QColor& color);
    static void registerForRemoteNotifications();  // badge, sound and alert
    static void startPush(const QVariantMap& launchOptions, const QString& appKey,
                          const QString& channel, bool production, const QString& advertisingId);
    // The kits' cloud side (IM, push and support-chat relay) is found from the API base.
    static void setApiBase(const QUrl& apiBase);

    // Session.
    static void setPushAlias(const QString& alias);
    static void supportChatLogin(const QString& userId, const QString& userName,
                                 const QString& level);
    static void supportChatLogout();
    // Exactly one of the callbacks runs later, unless context is gone first.
    static void connectIM(const QString& token, QObject* context,
                          std::function<void(const QString& userId)> success,
                          std::function<void(int code)> error,
                          std::function<void()> tokenIncorrect);
    static void setIMCurrentUser(const kits::im::RCUserInfo& user);
    // The device token: its text form to the IM kit, its bytes to the push kit. It arrives
    // whenever the notification service answers, so it stays out of the call log.
    static void setDeviceToken(const QString& imDeviceToken, const QByteArray& pushDeviceToken);
    static void disconnectIM(bool keepPush);

    // Badges and local notifications.
    static int imUnreadPrivateCount();
    static void setBadges(int count);  // the application icon's and the push kit's
    static void setApplicationIconBadge(int count);
    static void cancelAllLocalNotifications();

private:
    static void record(const QString& call);
};

}  // namespace app
