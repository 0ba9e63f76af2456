#include "app/AppDelegate.h"

#include <QEvent>
#include <QWindowStateChangeEvent>
#include <cmath>
#include <limits>
#include <utility>

#include "account/SignInSession.h"
#include "app/AppKits.h"
#include "app/AppScenes.h"
#include "app/FirstFrame.h"
#include "app/FirstScene.h"
#include "app/LaunchSteps.h"
#include "app/NotificationRouter.h"
#include "app/PageCommands.h"
#include "app/PageController.h"
#include "app/QuickActions.h"
#include "core/AppConfig.h"
#include "core/DeviceHeaders.h"
#include "core/Global.h"
#include "core/MyUUIDManager.h"
#include "core/RequestGate.h"
#include "core/ResourceTables.h"
#include "core/Session.h"
#include "core/SessionDefaults.h"
#include "kits/push/PushKit.h"
#include "messages/MessageTypes.h"
#include "messages/RCDRCIMDataSource.h"
#include "platform/AlertView.h"
#include "platform/Device.h"
#include "platform/ImageNamed.h"
#include "platform/Keychain.h"
#include "platform/NavigationBar.h"
#include "platform/PhoneCall.h"
#include "platform/PlainLabel.h"
#include "platform/QtTexts.h"
#include "platform/StatusBar.h"
#include "platform/StatusBarNotice.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "ui/SecretStoreNotice.h"
#include "ui/Theme.h"

namespace app {

namespace {

QPointer<AppDelegate> g_shared;

const QString kFirstLaunch = QStringLiteral("firstLaunch");
const QString kVersion = QStringLiteral("verison");  // spelled so in the stored defaults

}  // namespace

AppDelegate::AppDelegate(QObject* parent) : QObject(parent) {
    g_shared = this;
}

AppDelegate::~AppDelegate() {
    if (!m_secretsRead) {
        // Gone before it restored the session: the requests it held go with their screens.
        core::RequestGate::reset();
    }
    core::Global::setSessionEndedHandler({});
    account::setLoginHook({});
    account::setLogoutHook({});
    // The window and its screens go while the rest of the delegate still stands (as a member
    // declared first, it would go last, after everything its teardown might reach).
    if (m_window) {
        m_window->removeEventFilter(this);
    }
    m_window.reset();
}

AppDelegate* AppDelegate::shared() {
    return g_shared;
}

platform::Window* AppDelegate::window() const {
    return m_window.get();
}

bool AppDelegate::didFinishLaunchingWithOptions(const QVariantMap& launchOptions) {
    LaunchSteps::mark("launch");
    auto& session = core::Session::shared();
    const core::AppConfig& config = core::AppConfig::shared();  // also trusts the sandbox's CA
    m_launchOptions = launchOptions;
    // Before the first widget: one made earlier would be told of the change and redo its texts.
    platform::QtTexts::install();

    m_window = std::make_unique<platform::Window>();
    m_window->installEventFilter(this);
    AppScenes::registerScenes();
    platform::PhoneCall::install();  // tel: addresses ask before "calling"
    LaunchSteps::mark("window");

    // Only what the first frame shows runs before it. The secret store is another process,
    // several round trips away: the device identifier, the device headers and the stored
    // session (steps 4, 12 and 13) are read once the first frame is on the screen, then the
    // kits (steps 1-3 and 7-10) start and the restored session connects, in the launch's
    // order (finishLaunching). Until the session is restored, requests wait (RequestGate) and
    // a blocker takes the window's taps, so nothing acts as signed out meanwhile.
    core::RequestGate::close();
    auto* blocker = new QWidget;
    blocker->setObjectName(QStringLiteral("launchBlocker"));
    m_window->addOverlay(blocker, platform::OverlayKind::Blocker);
    m_launchBlocker = blocker;

    // The kits' cloud sits next to the API: the push and support-chat kits connect to it as
    // they start, before the API base is built for the requests.
    AppKits::setApiBase(config.apiBaseURL());
    if (QuickActions::systemSupportsQuickActions(platform::Device::systemVersion())) {  // 5
        createItem();
    }
    session.imConnectionStatus = -100;  // 8

    m_notifications = std::make_unique<NotificationRouter>(
        [self = QPointer<AppDelegate>(this)]() -> platform::TabBarController* {
            return self ? self->pageController() : nullptr;
        });

    session.isFirstOpenCompany =  // 11
        !platform::UserDefaults::standard().boolForKey(QStringLiteral("isOpenCompany"));
    m_lightStatusBar = true;
    platform::StatusBar::setStyle(platform::StatusBar::Style::LightContent);
    session.isAlertShowing = false;
    session.apiBaseURL = config.apiBaseURL();  // 12

    QPointer<AppDelegate> self(this);
    core::Global::setSessionEndedHandler([self] {
        if (self) {
            self->logout();
        }
    });
    account::setLoginHook([self] {
        if (self) {
            self->login();
        }
    });
    account::setLogoutHook([self] {
        if (self) {
            self->logout();
        }
    });
    decideNewVersion();  // 14
    restoreCity();       // 15
    setAppearance();     // 16
    LaunchSteps::mark("session");
    m_firstFrame = new FirstFrame(m_window.get(), this);
    connect(m_firstFrame, &FirstFrame::shown, this, &AppDelegate::firstFrameShown);
    // A turn of the event loop later, so that whoever waits for the frame hears of it first.
    connect(m_firstFrame, &FirstFrame::shown, this, &AppDelegate::finishLaunching,
            Qt::QueuedConnection);
    showFirstScene();  // 17
    LaunchSteps::mark("first-scene");
    m_launched = true;
    return true;
}

void AppDelegate::restoreFromSecrets() {
    if (m_secretsRead) {
        return;
    }
    m_secretsRead = true;
    auto& session = core::Session::shared();
    // The secret store answers asynchronously: what the launch needs, read in one go (a short
    // wait, with the first frame already shown).
    platform::Keychain::instance().preload(core::SessionDefaults::keychainItemNames()
                                           << core::MyUUIDManager::kItemName);
    m_deviceId = core::MyUUIDManager::getUUID();           // 4
    session.deviceHeaders = core::DeviceHeaders::build();  // 12
    restoreSession();                                      // 13 (it connects with the kits)
    if (!platform::Keychain::instance().hasStore()) {
        ui::SecretStoreNotice::showOnce();
    }
    if (m_window && m_launchBlocker) {
        m_window->removeOverlay(m_launchBlocker);
    }
    core::RequestGate::open();
    LaunchSteps::mark("secrets");
}

void AppDelegate::startKits() {
    restoreFromSecrets();  // the push kit needs the device identifier
    if (m_kitsStarted) {
        return;
    }
    m_kitsStarted = true;
    const core::AppConfig& config = core::AppConfig::shared();
    AppKits::runHotPatch();                                                             // 1
    configureAPIKey();                                                                  // 2
    AppKits::startSupportChat(config.supportChatSiteId(), config.supportChatSDKKey());  // 3
    AppKits::startIM(config.imAppKey());
    // The city table is read by the location's answer, after this, not by the first frame.
    core::Session::shared().cityList =
        core::ResourceTables::array(QStringLiteral("cityCode"));             // 6
    AppKits::configureShare(config.analyticsAppKey(), config.wechatAppId(),  // 7
                            config.wechatAppSecret(), config.shareURL());
    AppKits::startAnalytics(config.analyticsAppKey());

    AppKits::setIMConnectionStatusDelegate(this);  // 8
    const QString model = platform::Device::model();
    const bool iPhone =
        model == QLatin1String("iPhone") || model == QLatin1String("iPhone Simulator");
    const bool tall = std::fabs(platform::Device::screenSize().height() - 736.0) <
                      std::numeric_limits<double>::epsilon();
    AppKits::setIMPortraitSize(iPhone && tall ? QSize(56, 56) : QSize(46, 46));

    AppKits::configureIMMessages(messages::applicationMessageTypes(),  // 9
                                 messages::RCDRCIMDataSource::shareInstance(),
                                 messages::RCDRCIMDataSource::shareInstance(), this);
    connect(kits::push::PushKit::shared(), &kits::push::PushKit::remoteNotificationReceived, this,
            &AppDelegate::didReceiveRemoteNotification, Qt::UniqueConnection);
    connect(kits::push::PushKit::shared(),
            &kits::push::PushKit::didRegisterForRemoteNotificationsWithDeviceToken, this,
            &AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken, Qt::UniqueConnection);
    connect(kits::push::PushKit::shared(),
            &kits::push::PushKit::didFailToRegisterForRemoteNotificationsWithError, this,
            &AppDelegate::didFailToRegisterForRemoteNotificationsWithError, Qt::UniqueConnection);
    AppKits::registerForRemoteNotifications();  // 10
    AppKits::startPush(m_launchOptions, config.pushAppKey(), config.pushChannel(), true,
                       m_deviceId);
    AppKits::setIMNavigationTint(Qt::black);  // the IM part of the appearance (16)
    AppKits::markStarted();
    LaunchSteps::mark("kits");
}

void AppDelegate::finishLaunching() {
    if (m_launchComplete) {
        return;
    }
    startKits();
    if (m_connectRestoredSession) {
        login();
    }
    LaunchSteps::mark("session-connected");
    m_launchComplete = true;
    for (const int number : std::exchange(m_pendingQuickActions, {})) {
        performQuickAction(number);
    }
    Q_EMIT launchCompleted();
}

void AppDelegate::configureAPIKey() {
    const QString key = core::AppConfig::shared().mapKey();
    if (key.isEmpty()) {
        auto* alert = new platform::AlertView(QStringLiteral("提示"),
                                              QStringLiteral("apiKey为空，请检查key是否正确设置。"),
                                              nullptr, QStringLiteral("OK"), {}, m_window.get());
        alert->show();
    }
    AppKits::setMapKey(key);
}

void AppDelegate::createItem() {
    QuickActions::createItem();
    m_shortcutItems.clear();
    for (const ShortcutItem& item : QuickActions::shortcutItems()) {
        m_shortcutItems.append(item.localizedTitle);
    }
}

void AppDelegate::restoreSession() {
    using core::SessionDefaults;
    auto& session = core::Session::shared();
    SessionDefaults::moveOutPrivateUserFields();
    const SessionDefaults::StoredSignIn stored = SessionDefaults::storedSignIn();
    switch (stored.state) {
        case SessionDefaults::StoredState::SignedIn:
            break;
        case SessionDefaults::StoredState::Broken:
            // Signed in without the secrets to show for it (a sign-in cut short, or secrets
            // lost): a signed-out start, and nothing of it is restored later either.
            SessionDefaults::forgetStoredSignIn();
            session.isLogin = false;
            return;
        case SessionDefaults::StoredState::Unavailable:
            // The store cannot answer now (locked, its unlock prompt cancelled): signed out for
            // this run, the stored sign-in kept for the next.
        case SessionDefaults::StoredState::SignedOut:
            session.isLogin = false;
            return;
    }
    session.isLogin = true;
    session.userInfo = SessionDefaults::userInfo();
    session.imTokenInfo = SessionDefaults::rcinfo();
    session.userHeaders = stored.headers;
    session.messageCount = SessionDefaults::messageCount();
    // login() connects the push alias, the database, the support chat and IM once the kits
    // have started.
    m_connectRestoredSession = true;
}

void AppDelegate::decideNewVersion() {
    auto& defaults = platform::UserDefaults::standard();
    auto& session = core::Session::shared();
    const QString bundleVersion = platform::Device::bundleVersion();
    if (defaults.boolForKey(kFirstLaunch)) {
        session.isNewVersion = false;
        if (!defaults.contains(kVersion) || defaults.stringForKey(kVersion) != bundleVersion) {
            defaults.setObject(bundleVersion, kVersion);
            session.isNewVersion = true;
        }
    } else {
        defaults.setBool(true, kFirstLaunch);
        session.isNewVersion = true;
    }
}

void AppDelegate::restoreCity() {
    if (core::SessionDefaults::hasCityCode()) {
        core::Session::shared().currentCityCode = core::SessionDefaults::cityCode();
        core::Session::shared().currentCityName = core::SessionDefaults::cityName();
    }
}

void AppDelegate::setAppearance() {
    platform::NavigationBar::Appearance& bar = platform::NavigationBar::appearance();
    bar.buttonFont = ui::theme::font(15);
    bar.buttonColor = Qt::black;
    bar.titleFont = ui::theme::font(18);
    bar.titleColor = Qt::black;
    bar.backgroundImage = platform::imageNamed(QStringLiteral("nav_bar.png"));
    bar.barTintColor = Qt::white;
    platform::StatusBarNotice::registerStyle(QStringLiteral("style"), ui::theme::font(10),
                                             ui::theme::hex(ui::theme::kAccent), Qt::white);
}

void AppDelegate::showFirstScene() {
    // The guide, which hands "mainPage" the window (at once on later launches).
    FirstScene::show(*m_window);
}

PageController* AppDelegate::pageController() const {
    platform::ViewController* root = m_window ? m_window->rootViewController() : nullptr;
    if (!root) {
        return nullptr;
    }
    if (auto* page = qobject_cast<PageController*>(root)) {
        return page;
    }
    return qobject_cast<PageController*>(root->presentedViewController());
}

void AppDelegate::openLogin() {
    if (PageController* page = pageController()) {
        page->openLogin();
    }
}

void AppDelegate::changPage(const QString& title) {
    if (PageController* page = pageController()) {
        page->changPage(title);
    }
}

PageCommands* AppDelegate::rootCommands() const {
    // A root that is not the tab bar controller (the first-launch guide) is left alone.
    return dynamic_cast<PageCommands*>(m_window ? m_window->rootViewController() : nullptr);
}

void AppDelegate::updateBadges() {
    AppKits::setBadges(AppKits::imUnreadPrivateCount());
    AppKits::cancelAllLocalNotifications();
}

void AppDelegate::applicationDidEnterBackground() {
    m_inBackground = true;
    updateBadges();
    if (PageCommands* root = rootCommands()) {
        root->stop();
    }
}

void AppDelegate::applicationWillEnterForeground() {
    m_inBackground = false;
    if (PageCommands* root = rootCommands()) {
        root->start();
    }
    updateBadges();
}

bool AppDelegate::eventFilter(QObject* watched, QEvent* event) {
    if (m_launched && watched == m_window.get()) {
        const bool minimised = m_window->windowState() & Qt::WindowMinimized;
        switch (event->type()) {
            case QEvent::WindowStateChange:
                if (minimised && !m_inBackground) {
                    applicationDidEnterBackground();
                } else if (!minimised && m_inBackground && m_window->isVisible()) {
                    applicationWillEnterForeground();
                }
                break;
            case QEvent::Hide:
                if (!m_inBackground) {
                    applicationDidEnterBackground();
                }
                break;
            case QEvent::Show:
                if (m_inBackground && !minimised) {
                    applicationWillEnterForeground();
                }
                break;
            case QEvent::WindowActivate:
                applicationDidBecomeActive();
                break;
            default:
                break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void AppDelegate::onRCIMReceiveMessage(const kits::im::RCMessage& message, int left) {
    Q_UNUSED(message);
    Q_UNUSED(left);
}

}  // namespace app
