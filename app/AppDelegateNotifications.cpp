// The application delegate's notification, quick-action and URL callbacks.
#include <QUrl>

#include "app/AppDelegate.h"
#include "app/NotificationRouter.h"
#include "app/PageController.h"
#include "app/QuickActions.h"
#include "kits/push/PushKit.h"
#include "kits/share/ShareKit.h"

namespace app {

void AppDelegate::didReceiveRemoteNotification(const QVariantMap& userInfo) {
    if (m_notifications) {
        m_notifications->didReceiveRemoteNotification(userInfo);
    }
}

void AppDelegate::didReceiveLocalNotification(const QVariantMap& notification) {
    kits::push::PushKit::shared()->showLocalNotificationAtFront(notification);
}

QString AppDelegate::alertType() const {
    return m_notifications ? m_notifications->alertType() : QString();
}

QString AppDelegate::mesId() const {
    return m_notifications ? m_notifications->mesId() : QString();
}

bool AppDelegate::performActionForShortcutItem(const ShortcutItem& item) {
    return QuickActions::performActionForShortcutItem(item, pageController());
}

bool AppDelegate::performQuickAction(int number) {
    if (m_launched && !m_secretsRead) {
        // Some actions need the signed-in user: they wait for the stored session.
        m_pendingQuickActions.append(number);
        return true;
    }
    const std::optional<ShortcutItem> item = QuickActions::installedAction(number);
    return item && performActionForShortcutItem(*item);
}

bool AppDelegate::openURL(const QUrl& url) {
    return kits::share::ShareKit::shared().handleOpenURL(url);
}

void AppDelegate::applicationDidBecomeActive() {
    kits::share::ShareKit::shared().applicationDidBecomeActive();
}

}  // namespace app
