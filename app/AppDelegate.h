#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <memory>

#include "kits/im/RCIMConnectionStatusDelegate.h"
#include "kits/im/RCIMReceiveMessageDelegate.h"
#include "kits/im/RCUserInfo.h"

class QUrl;
class QWidget;

namespace platform {
class AlertView;
class Window;
}  // namespace platform

namespace app {

class FirstFrame;
class NotificationRouter;
class PageCommands;
class PageController;
class SingleInstance;
struct LaunchRequest;
struct ShortcutItem;

// The application delegate: the launch (kits, session restore, city, appearance, first
// scene), the application's background and foreground (its window minimised or hidden, then
// restored), the session's IM connection and sign-out, and the IM connection notices.
class AppDelegate : public QObject,
                    public kits::im::RCIMConnectionStatusDelegate,
                    public kits::im::RCIMReceiveMessageDelegate {
    Q_OBJECT
public:
    explicit AppDelegate(QObject* parent = nullptr);
    ~AppDelegate() override;

    // The delegate created last, while it lives.
    static AppDelegate* shared();

    // The launch; shows the first scene (the first-launch guide, which hands over to
    // "mainPage") and returns true. Only what the first frame needs runs here: the secrets (the
    // device identifier, the stored session), the kits and the restored session's connections
    // follow, in the launch's order, once the first frame is on the screen (launchCompleted()).
    bool didFinishLaunchingWithOptions(const QVariantMap& launchOptions = {});
    platform::Window* window() const;
    // The whole launch has run, the part after the first frame included.
    bool isLaunchComplete() const { return m_launchComplete; }

    // Gives the map key to the map and location kits; an empty key raises an alert first.
    void configureAPIKey();

    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    void applicationWillResignActive() {}
    void applicationWillTerminate() {}
    bool isInBackground() const { return m_inBackground; }

    // Connects the signed-in user to the push alias, the local database, the support chat and
    // the IM service (fetching an IM token when none is stored).
    void login();
    // Ends the session and asks for the sign-in scene. Safe to call repeatedly.
    void logout();

    void onRCIMConnectionStatusChanged(int status) override;
    void onRCIMReceiveMessage(const kits::im::RCMessage& message, int left) override;

    // The tab bar controller: the window's root, or the controller the root presents.
    PageController* pageController() const;
    void openLogin();
    void changPage(const QString& title);

    // Home-screen quick actions built at launch (titles).
    QStringList shortcutItems() const { return m_shortcutItems; }

    // Remote notifications (the push kit's payloads): the alert or notice, and "查看" sending
    // pushPage to the tab bar controller. alertType / mesId: the notification alert shown last.
    void didReceiveRemoteNotification(const QVariantMap& userInfo);
    void didReceiveLocalNotification(const QVariantMap& notification);
    QString alertType() const;
    QString mesId() const;
    NotificationRouter* notificationRouter() const { return m_notifications.get(); }
    // A quick action: changPage with its title, unless this launch runs a new version.
    bool performActionForShortcutItem(const ShortcutItem& item);
    // The desktop's quick action n (counted from 1) of the installed ones. One that comes
    // before the launch has restored the stored session runs right after it (true then).
    bool performQuickAction(int number);
    // An address coming back from WeChat; the share kit's answer.
    bool openURL(const QUrl& url);
    // The window became the active one (at launch, and whenever the person comes back to it).
    void applicationDidBecomeActive();

    // The notification service's answers to the registration: the IM kit gets the token's
    // description without "<", ">" and blanks, the push kit the token itself; a failure shows
    // its alert (unless another alert of this delegate is up).
    void didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& deviceToken);
    void didFailToRegisterForRemoteNotificationsWithError(const QString& error);

    // Restores, shows, raises and activates the window.
    void bringToFront();
    // What a launch asked for (the first launch's arguments, or a later launch's hand-over):
    // the quick action, the address (openURL), the opened notification
    // (didReceiveLocalNotification).
    void handleLaunchRequest(const LaunchRequest& request);
    // Later launches hand their requests over through instance; each brings the window to the
    // front first.
    void listenTo(SingleInstance* instance);
    bool prefersLightStatusBar() const { return m_lightStatusBar; }

    // The custom IM message types, in the order they are registered.

Q_SIGNALS:
    // The window's first frame is on the screen (once per launch).
    void firstFrameShown();
    // The launch's part after the first frame has run.
    void launchCompleted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // After the first frame: the secrets the launch needs, the device identifier and headers,
    // the stored session; then requests go out. Once.
    void restoreFromSecrets();
    // Launch steps 1-3 and 7-10, the kits, in that order; once (after restoreFromSecrets).
    void startKits();
    // After the first frame: the kits, then the restored session's login().
    void finishLaunching();
    void createItem();
    void restoreSession();
    void decideNewVersion();
    void restoreCity();
    void setAppearance();
    void showFirstScene();
    void updateBadges();
    // The window's root as the tab bar controller's commands (stop / start go there), or null.
    PageCommands* rootCommands() const;
    void fetchIMToken();
    // An alert of this delegate: sets isAlertShowing, which its dismissal clears.
    platform::AlertView* showSessionAlert(const QString& title, const QString& message);
    kits::im::RCUserInfo currentUserRecord() const;

    std::unique_ptr<platform::Window> m_window;
    std::unique_ptr<NotificationRouter> m_notifications;
    QStringList m_shortcutItems;
    bool m_lightStatusBar = false;
    bool m_launched = false;
    bool m_secretsRead = false;
    bool m_kitsStarted = false;
    bool m_launchComplete = false;
    // A session restored at launch waits for the kits to connect (login()).
    bool m_connectRestoredSession = false;
    QVariantMap m_launchOptions;
    QString m_deviceId;
    FirstFrame* m_firstFrame = nullptr;
    QPointer<QWidget> m_launchBlocker;  // takes the window's taps until the session is restored
    QList<int> m_pendingQuickActions;
    bool m_inBackground = false;
    // Changes at every sign-out, so replies for an ended session are ignored.
    quint64 m_sessionGeneration = 0;
};

}  // namespace app
