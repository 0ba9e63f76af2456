/*
 * Forwards the shell's calls to the singletons of the individual kits and keeps two pieces of
 * process-wide state: a call log and the started flag with its queue of waiting callbacks. Launch
 * and session operations append a "kit.operation" entry just before they call the kit, so the log
 * shows the order of attempts, not their results. Badge, tint, API base, device token and
 * current-user calls leave no entry. Callbacks handed to whenStarted() are held until
 * markStarted() runs them in the order they came. Nothing here is locked.
 */
#include "app/AppKits.h"

#include <QPointer>
#include <utility>

#include "kits/KitCloud.h"
#include "kits/analytics/Analytics.h"
#include "kits/hotpatch/HotPatch.h"
#include "kits/im/RCIM.h"
#include "kits/location/LocationKit.h"
#include "kits/location/MapKit.h"
#include "kits/push/PushKit.h"
#include "kits/share/ShareKit.h"
#include "kits/supportchat/SupportChat.h"

namespace app {

namespace {
// A function-local static is built on first use, so the log does not depend on the initialisation
// order of other files. The reference lets record() and clearCalls() change the same list.
QStringList& callLog() {
    static QStringList log;
    return log;
}

// The QPointer turns null when the context object is destroyed, which is how markStarted() learns
// that fn must be skipped.
struct Waiting {
    QPointer<const QObject> context;
    std::function<void()> fn;
};

// Once started is true nothing is appended to waiting, because whenStarted() then runs its
// callback directly.
struct StartState {
    bool started = false;
    QList<Waiting> waiting;
};

StartState& startState() {
    static StartState state;
    return state;
}
}  // namespace

bool AppKits::isStarted() {
    return startState().started;
}

// Runs the waiting callbacks once; a repeated call finds an empty queue and does nothing more.
void AppKits::markStarted() {
    StartState& state = startState();
    // The flag must be set before the callbacks run: one that calls whenStarted() again then runs
    // its fn at once instead of queueing it with nobody left to run it.
    state.started = true;
    // Taking the list out first empties the queue and keeps the loop on its own copy, so a
    // callback that calls reset() cannot disturb the iteration.
    const QList<Waiting> waiting = std::exchange(state.waiting, {});
    for (const Waiting& w : waiting) {
        // Checked just before each call, so if the first callback deletes the second one's
        // context, the second is skipped.
        if (w.context) {
            w.fn();
        }
    }
}

// The context matters only for a deferred fn. After the start fn runs without looking at it;
// before the start a null context means fn never runs, since it looks the same as a destroyed one.
void AppKits::whenStarted(const QObject* context, std::function<void()> fn) {
    if (isStarted()) {
        fn();
    } else {
        startState().waiting.append({context, std::move(fn)});
    }
}

// Waiting callbacks are discarded without being run. The kits themselves are not touched and keep
// whatever they were configured with.
void AppKits::reset() {
    startState() = StartState();
    clearCalls();
}

// Returns a copy, so a list taken earlier does not change when more calls are recorded or the log
// is cleared.
QStringList AppKits::calls() {
    return callLog();
}

void AppKits::clearCalls() {
    callLog().clear();
}

void AppKits::record(const QString& call) {
    callLog().append(call);
}

void AppKits::runHotPatch() {
    record(QStringLiteral("hotpatch.run"));
    kits::hotpatch::HotPatch::shared().runBundledScript();
}

// One key serves two kits, so a single call leaves two log entries, the map's before the
// location's.
void AppKits::setMapKey(const QString& key) {
    record(QStringLiteral("map.setApiKey"));
    kits::location::MapKit::shared().setApiKey(key);
    record(QStringLiteral("location.setApiKey"));
    kits::location::LocationKit::shared().setApiKey(key);
}

// Link cards are switched off before the chat is initialised, and each step has its own entry so
// the log shows that order.
void AppKits::startSupportChat(const QString& siteId, const QString& sdkKey) {
    auto& chat = kits::supportchat::SupportChat::shared();
    record(QStringLiteral("supportchat.setLinkCardsEnabled"));
    chat.setLinkCardsEnabled(false);
    record(QStringLiteral("supportchat.init"));
    chat.initWithSiteId(siteId, sdkKey);
}

void AppKits::startIM(const QString& appKey) {
    record(QStringLiteral("im.init"));
    kits::im::RCIM::shared()->initWithAppKey(appKey);
}

// The app key goes in before the WeChat settings. Switching the kit's log off between them is not
// recorded, so the call leaves two entries.
void AppKits::configureShare(const QString& appKey, const QString& wechatAppId,
                             const QString& wechatAppSecret, const QString& shareUrl) {
    auto& share = kits::share::ShareKit::shared();
    record(QStringLiteral("share.setAppKey"));
    share.setAppKey(appKey);
    share.openLog(false);
    record(QStringLiteral("share.setWeChat"));
    share.setWeChat(wechatAppId, wechatAppSecret, shareUrl);
}

void AppKits::startAnalytics(const QString& appKey) {
    record(QStringLiteral("analytics.start"));
    kits::analytics::Analytics::shared().startWithAppKey(appKey);
}

void AppKits::setIMConnectionStatusDelegate(kits::im::RCIMConnectionStatusDelegate* delegate) {
    record(QStringLiteral("im.setConnectionStatusDelegate"));
    kits::im::RCIM::shared()->setConnectionStatusDelegate(delegate);
}

void AppKits::setIMPortraitSize(QSize size) {
    record(QStringLiteral("im.setPortraitSize"));
    kits::im::RCIM::shared()->globalConversationPortraitSize = size;
}

// Each message type gets its own log entry, followed by one for both data sources and one for the
// receiver: three types leave five entries, an empty list leaves two.
void AppKits::configureIMMessages(const QList<kits::im::RCMessageType>& messageTypes,
                                  kits::im::RCIMUserInfoDataSource* userSource,
                                  kits::im::RCIMGroupInfoDataSource* groupSource,
                                  kits::im::RCIMReceiveMessageDelegate* receiver) {
    auto* im = kits::im::RCIM::shared();
    for (const kits::im::RCMessageType& type : messageTypes) {
        record(QStringLiteral("im.registerMessageType"));
        im->registerMessageType(type);
    }
    im->globalConversationAvatarStyle = kits::im::AvatarStyle_Cycle;
    im->globalMessageAvatarStyle = kits::im::AvatarStyle_Cycle;
    record(QStringLiteral("im.setDataSources"));
    im->setUserInfoDataSource(userSource);
    im->setGroupInfoDataSource(groupSource);
    record(QStringLiteral("im.setReceiveMessageDelegate"));
    im->setReceiveMessageDelegate(receiver);
    // These switches, like the avatar styles above, are plain assignments to the kit's fields and
    // do not appear in the call log.
    im->enableTypingStatus = true;
    im->enableReadReceipt = true;
    im->showUnknownMessage = true;
    im->showUnknownMessageNotification = true;
    im->disableMessageNotification = true;
}

void AppKits::setIMNavigationTint(const QColor& color) {
    kits::im::RCIM::shared()->globalNavigationBarTintColor = color;
}

// The three types are combined as bit flags into one registration, so a single request covers them
// all.
void AppKits::registerForRemoteNotifications() {
    record(QStringLiteral("push.registerForRemoteNotificationTypes"));
    kits::push::PushKit::shared()->registerForRemoteNotificationTypes(
        kits::push::PushKit::Badge | kits::push::PushKit::Sound | kits::push::PushKit::Alert);
}

void AppKits::startPush(const QVariantMap& launchOptions, const QString& appKey,
                        const QString& channel, bool production, const QString& advertisingId) {
    record(QStringLiteral("push.setup"));
    kits::push::PushKit::shared()->setupWithOption(launchOptions, appKey, channel, production,
                                                   advertisingId);
}

void AppKits::setDeviceToken(const QString& imDeviceToken, const QByteArray& pushDeviceToken) {
    kits::im::RCIM::shared()->setDeviceToken(imDeviceToken);
    kits::push::PushKit::shared()->registerDeviceToken(pushDeviceToken);
}

void AppKits::setApiBase(const QUrl& apiBase) {
    kits::KitCloud::setApiBase(apiBase);
}

// login() passes the user's id, and logout() passes an empty string in its place.
void AppKits::setPushAlias(const QString& alias) {
    record(QStringLiteral("push.setAlias"));
    kits::push::PushKit::shared()->setAlias(alias);
}

void AppKits::supportChatLogin(const QString& userId, const QString& userName,
                               const QString& level) {
    record(QStringLiteral("supportchat.login"));
    kits::supportchat::SupportChat::shared().loginWithUserId(userId, userName, level);
}

void AppKits::supportChatLogout() {
    record(QStringLiteral("supportchat.logout"));
    kits::supportchat::SupportChat::shared().logout();
}

// The log entry marks the attempt only; the outcome reaches the caller through the callbacks,
// which are moved on to the kit and not kept here.
void AppKits::connectIM(const QString& token, QObject* context,
                        std::function<void(const QString& userId)> success,
                        std::function<void(int code)> error, std::function<void()> tokenIncorrect) {
    record(QStringLiteral("im.connect"));
    kits::im::RCIM::shared()->connectWithToken(token, context, std::move(success), std::move(error),
                                               std::move(tokenIncorrect));
}

void AppKits::setIMCurrentUser(const kits::im::RCUserInfo& user) {
    kits::im::RCIM::shared()->setCurrentUserInfo(user);
}

// The kit can report a status while it disconnects, so logout() sets imConnectionStatus again
// after this returns.
void AppKits::disconnectIM(bool keepPush) {
    record(QStringLiteral("im.disconnect"));
    kits::im::RCIM::shared()->disconnect(keepPush);
}

int AppKits::imUnreadPrivateCount() {
    return kits::im::RCIM::shared()->totalUnreadPrivateCount();
}

// Sets two separate numbers, the icon's and the push kit's own badge. setApplicationIconBadge()
// changes only the first, and that is the one logout() sets to zero.
void AppKits::setBadges(int count) {
    auto* push = kits::push::PushKit::shared();
    push->setApplicationIconBadgeNumber(count);
    push->setBadge(count);
}

void AppKits::setApplicationIconBadge(int count) {
    kits::push::PushKit::shared()->setApplicationIconBadgeNumber(count);
}

void AppKits::cancelAllLocalNotifications() {
    kits::push::PushKit::shared()->cancelAllLocalNotifications();
}

}  // namespace app
