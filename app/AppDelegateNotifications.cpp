// The application delegate's notification, quick-action and URL callbacks.
#include <QUrl>

#include "app/AppDelegate.h"
#include "app/AppKits.h"
#include "app/LaunchRequest.h"
#include "app/NotificationRouter.h"
#include "app/PageController.h"
#include "app/QuickActions.h"
#include "app/SingleInstance.h"
#include "core/Session.h"
#include "kits/push/PushKit.h"
#include "kits/share/ShareKit.h"
#include "platform/Window.h"

namespace app {

// A payload that arrives while no router exists is dropped, not kept for later.
void AppDelegate::didReceiveRemoteNotification(const QVariantMap& userInfo) {
    if (m_notifications) {
        m_notifications->didReceiveRemoteNotification(userInfo);
    }
}

// Goes straight to the push kit and not through m_notifications, so it needs no router and leaves
// alertType() and mesId() to the router's own state.
void AppDelegate::didReceiveLocalNotification(const QVariantMap& notification) {
    kits::push::PushKit::shared()->showLocalNotificationAtFront(notification);
}

// Without a router the answer is a null QString, which callers see as empty.
QString AppDelegate::alertType() const {
    return m_notifications ? m_notifications->alertType() : QString();
}

QString AppDelegate::mesId() const {
    return m_notifications ? m_notifications->mesId() : QString();
}

// pageController() is looked up on each call, so an action runs against the controller that is
// current then, even after the first scene has handed over.
bool AppDelegate::performActionForShortcutItem(const ShortcutItem& item) {
    return QuickActions::performActionForShortcutItem(item, pageController());
}

// True means the action was either queued or carried out; false means the number matched no
// installed action or the action itself was refused.
bool AppDelegate::performQuickAction(int number) {
    // Only the gap between m_launched and m_secretsRead queues. With both clear, the action is
    // tried at once.
    if (m_launched && !m_secretsRead) {
        // Some actions need the signed-in user: they wait for the stored session.
        m_pendingQuickActions.append(number);
        return true;
    }
    // A number with no installed action gives an empty optional, and the && below then returns
    // false without dereferencing it.
    const std::optional<ShortcutItem> item = QuickActions::installedAction(number);
    return item && performActionForShortcutItem(*item);
}

bool AppDelegate::openURL(const QUrl& url) {
    return kits::share::ShareKit::shared().handleOpenURL(url);
}

void AppDelegate::applicationDidBecomeActive() {
    kits::share::ShareKit::shared().applicationDidBecomeActive();
}

void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& deviceToken) {
    QString token = kits::push::PushKit::describeDeviceToken(deviceToken);
    // The IM kit gets one unbroken string: "<0a1b 2c3d>" becomes "0a1b2c3d". The raw bytes in
    // deviceToken stay untouched for the push kit.
    token.remove(QLatin1Char('<')).remove(QLatin1Char('>')).remove(QLatin1Char(' '));
    AppKits::setDeviceToken(token, deviceToken);
}

void AppDelegate::didFailToRegisterForRemoteNotificationsWithError(const QString& error) {
    // The flag is shared through the session, and showSessionAlert() sets it until its alert is
    // dismissed. An error arriving meanwhile is dropped, not shown afterwards.
    if (core::Session::shared().isAlertShowing) {
        return;
    }
    showSessionAlert(
        QStringLiteral("提示"),
        QStringLiteral("did Fail To Register For Remote Notifications With Error: %1").arg(error));
}

void AppDelegate::bringToFront() {
    if (!m_window) {
        return;
    }
    // Clears the minimised bit alone, so a window that was maximised before it was minimised comes
    // back maximised and not at its normal size.
    m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

// The three parts are tested independently, so one request may carry several; they run in the
// order action, address, notification.
void AppDelegate::handleLaunchRequest(const LaunchRequest& request) {
    if (request.action) {
        performQuickAction(*request.action);
    }
    if (!request.url.isEmpty()) {
        openURL(request.url);
    }
    if (request.notification) {
        didReceiveLocalNotification(*request.notification);
    }
}

// Passing this as the context ends the connections when the delegate is destroyed. Call it once
// per instance: lambda connections are not deduplicated, so a second call would run every request
// twice.
void AppDelegate::listenTo(SingleInstance* instance) {
    if (!instance) {
        return;
    }
    connect(instance, &SingleInstance::actionRequested, this, [this](int number) {
        bringToFront();
        performQuickAction(number);
    });
    connect(instance, &SingleInstance::activationRequested, this, [this] { bringToFront(); });
    connect(instance, &SingleInstance::urlRequested, this, [this](const QUrl& url) {
        bringToFront();
        openURL(url);
    });
    connect(instance, &SingleInstance::notificationRequested, this,
            [this](const QVariantMap& notification) {
                bringToFront();
                didReceiveLocalNotification(notification);
            });
}

}  // namespace app
