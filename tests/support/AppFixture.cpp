/*
 * Prepares the process-wide state that application tests run against, launches the application
 * delegate on it and ends it again. Two resets share one helper that clears the kits and the
 * session: resetApp() then moves to a new settings file, while resetProcess() reads the stored
 * settings and secrets again. Both also install an application-wide event filter that attaches a
 * call log to home pages, which homeCalls() reads back. A signed-in session has to be stored after
 * resetApp(), which empties those values, and before the launch that restores it.
 */
#include "AppFixture.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <QWindow>

#include "TestEnvironment.h"
#include "app/AppDelegate.h"
#include "app/AppKits.h"
#include "app/PageController.h"
#include "app/QuickActions.h"
#include "core/AppConfig.h"
#include "core/MyUUIDManager.h"
#include "core/ResourceTables.h"
#include "core/Session.h"
#include "core/SessionDefaults.h"
#include "home/HomeViewController.h"
#include "kits/KitCloud.h"
#include "kits/analytics/Analytics.h"
#include "kits/hotpatch/HotPatch.h"
#include "kits/im/RCIM.h"
#include "kits/location/LocationKit.h"
#include "kits/location/MapKit.h"
#include "kits/push/PushKit.h"
#include "kits/share/ShareKit.h"
#include "kits/supportchat/SupportChat.h"
#include "platform/Animation.h"
#include "platform/Device.h"
#include "platform/ImageLoader.h"
#include "platform/Keychain.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "sandbox/lib/DemoModules.h"
#include "sandbox/lib/DemoService.h"
#include "ui/SecretStoreNotice.h"

namespace testsupport {

namespace {
// Object name that ties the log to its readers: the listener checks it to avoid a second log, and
// homeCalls() finds the log by it.
const QString kHomeCallLog = QStringLiteral("homeCallLog");

// A home page's requests as heard; a child of the page, so it goes with it.
class HomeCallLog : public QObject {
public:
    explicit HomeCallLog(home::HomeViewController* page) : QObject(page) {
        setObjectName(kHomeCallLog);
        connect(
            page, &home::HomeViewController::requested, this,
            [this](home::HomeViewController::Request request) { calls.append(nameOf(request)); });
    }
    // A value outside the enumeration falls past the switch and is logged as an empty string, so
    // the count of calls still holds.
    static QString nameOf(home::HomeViewController::Request request) {
        using Request = home::HomeViewController::Request;
        switch (request) {
            case Request::OpenJS:
                return QStringLiteral("openJS");
            case Request::AddZhuan:
                return QStringLiteral("addZhuan");
            case Request::Stop:
                return QStringLiteral("stop");
            case Request::Start:
                return QStringLiteral("start");
            case Request::SetLocationText:
                return QStringLiteral("setloctionText");
        }
        return QString();
    }
    QStringList calls;
};

// Gives each home page its log when the page is placed in a container, before anything asks
// it for anything.
class HomeCallListener : public QObject {
protected:
    // Filters on the application object see the events of the objects in its thread, so containers
    // need no registration. The cast sees the type the child has at that moment: a page still
    // inside its base constructor is not recognised yet.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded) {
            auto* page =
                qobject_cast<home::HomeViewController*>(static_cast<QChildEvent*>(event)->child());
            // Moving a page to another container sends ChildAdded again; the check keeps the
            // existing log and the calls in it.
            if (page && !page->findChild<QObject*>(kHomeCallLog, Qt::FindDirectChildrenOnly)) {
                new HomeCallLog(page);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// Every kit and the platform's process-wide state.
void resetKits(const QUrl& apiBase, const QUrl& relayBase) {
    platform::Animation::setInstant(true);
    platform::Device::reset();
    app::QuickActions::reset();
    core::Session::shared().reset();
    // Set before reload(), so the configuration is read again with the new base.
    qputenv("BROKER_API_BASE", apiBase.toString().toUtf8());
    core::AppConfig::reload();
    kits::KitCloud::reset();
    // Follows the reset, which could otherwise drop the base just set.
    kits::KitCloud::setRelayBase(relayBase);
    kits::im::RCIM::resetShared();
    kits::push::PushKit::resetShared();
    kits::supportchat::SupportChat::shared().reset();
    kits::analytics::Analytics::shared().reset();
    kits::share::ShareKit::shared().reset();
    kits::hotpatch::HotPatch::shared().reset();
    kits::location::LocationKit::shared().reset();
    kits::location::MapKit::shared().reset();
    app::AppKits::reset();
    ui::SecretStoreNotice::resetForTesting();
}
}  // namespace

void listenToHomePages() {
    // The static initialiser runs once, so repeated resets do not stack filters and log calls
    // twice. The application object must exist by the first call.
    static HomeCallListener* listener = [] {
        auto* made = new HomeCallListener;
        QCoreApplication::instance()->installEventFilter(made);
        return made;
    }();
    Q_UNUSED(listener);
}

// An empty list means a null page, a page without a log, or a page that was asked nothing.
// HomeCallLog has no Q_OBJECT macro, so it is found as a plain QObject by name and then cast with
// dynamic_cast.
QStringList homeCalls(const home::HomeViewController* page) {
    const auto* log = page ? dynamic_cast<const HomeCallLog*>(page->findChild<QObject*>(
                                 kHomeCallLog, Qt::FindDirectChildrenOnly))
                           : nullptr;
    return log ? log->calls : QStringList();
}

bool installDemo(sandbox::Server& server, sandbox::KitRelay& relay,
                 std::unique_ptr<sandbox::DemoService>& demo) {
    server.clearHandlers();
    demo = std::make_unique<sandbox::DemoService>(&server);
    sandbox::addDemoModules(*demo);
    // On failure the old handlers are already gone and demo holds the new service, but the process
    // has not been reset.
    if (!demo->loadData()) {
        return false;
    }
    demo->install();
    resetApp(server.baseUrl(), relay.baseUrl());
    // No picture kept from an earlier run: what a run downloads is the same each time.
    platform::ImageLoader::instance()->clearCache();
    relay.setAcceptDemoTokens(true);
    // Comes after resetApp(), whose kit reset clears the location kit too.
    kits::location::LocationKit::shared().setFix(QStringLiteral("fail"));
    return true;
}

bool closeAndEnd(std::unique_ptr<app::AppDelegate>& delegate) {
    bool closed = false;
    // Without a delegate, a window or a native handle nothing is closed and the result stays
    // false; the delegate is released in every case.
    if (platform::Window* window = delegate ? delegate->window() : nullptr) {
        if (QWindow* handle = window->windowHandle()) {
            closed = handle->close() && !window->isVisible();
        }
    }
    // Delivers what the close has queued while the delegate and its window still exist.
    QCoreApplication::processEvents();
    delegate.reset();
    return closed;
}

void resetApp(const QUrl& apiBase, const QUrl& relayBase) {
    static int launches = 0;
    listenToHomePages();
    resetKits(apiBase, relayBase);
    // The counter gives each reset its own file: defaults-1.json, then defaults-2.json. The guide
    // flags below are written after the switch, so they land in the new file.
    platform::UserDefaults::standard().setFilePath(
        QDir(tempRoot()).filePath(QStringLiteral("defaults-%1.json").arg(++launches)));
    for (const QString& key :
         {core::SessionDefaults::kAppUserToken, core::SessionDefaults::kHeaderDe,
          core::SessionDefaults::kRcInfo, core::SessionDefaults::kUserCookies}) {
        core::SessionDefaults::setObject(QString(), key);
    }
    core::SessionDefaults::clearUserInfo();
    // Past the first-launch guide: the guide hands the window to the main page at once.
    platform::UserDefaults::standard().setBool(true, QStringLiteral("firstLaunchGuideLayerShow"));
    // The home page's guide has been seen too; its own tests show it.
    platform::UserDefaults::standard().setObject(QStringLiteral("home"), QStringLiteral("home"));
}

void resetProcess(const QUrl& apiBase, const QUrl& relayBase) {
    listenToHomePages();
    resetKits(apiBase, relayBase);
    // Flushed before the in-memory state is dropped, so pending writes are there to be read again.
    platform::Keychain::instance().flush();
    platform::Keychain::instance().resetForTesting();
    core::MyUUIDManager::resetForTesting();
    platform::UserDefaults::standard().reload();
}

void storeSignedInSession(const QString& userId, const QString& imToken,
                          const QJsonObject& extraUserFields) {
    QJsonObject user = extraUserFields;
    // Replaces any userid among the extra fields, whereas nickname and avatar are filled in only
    // when absent. For userId "7" the defaults are nickname "顾问7" and token "ut-7".
    user.insert(QStringLiteral("userid"), userId);
    if (!user.contains(QStringLiteral("nickname"))) {
        user.insert(QStringLiteral("nickname"), QStringLiteral("顾问%1").arg(userId));
    }
    if (!user.contains(QStringLiteral("avatar"))) {
        user.insert(QStringLiteral("avatar"), QString());
    }
    core::SessionDefaults::setUserInfo(user);
    core::SessionDefaults::setRcinfo(QJsonObject{{QStringLiteral("token"), imToken}});
    // The id and token are stored twice, in the header object and as single values; keep the two
    // in step.
    core::SessionDefaults::setHeaderDe(
        QJsonObject{{QStringLiteral("appuserid"), userId},
                    {QStringLiteral("appusertoken"), QStringLiteral("ut-%1").arg(userId)}});
    core::SessionDefaults::setAppUserId(userId);
    core::SessionDefaults::setAppUserToken(QStringLiteral("ut-%1").arg(userId));
    core::SessionDefaults::setLogin(true);
}

// Defined here, where AppDelegate is a complete type, because the header only declares it and
// unique_ptr must be able to delete it.
AppFixture::AppFixture() = default;
AppFixture::~AppFixture() = default;

// A failed QVERIFY returns from this helper only; the calling test function carries on unless it
// checks for the failure itself.
void AppFixture::start() {
    QVERIFY(server.start());
    QVERIFY(relay.start());
    server.replyEnvelope(QStringLiteral("/index2/changecity"), 0, QJsonObject());
}

void AppFixture::reset() {
    // The running application goes first, so it does not see its kits and session reset underneath
    // it.
    delegate.reset();
    resetApp(server.baseUrl(), relay.baseUrl());
    relay.setAcceptDemoTokens(true);
}

void AppFixture::launch() {
    // Assignment alone would construct the new delegate while the old one was still alive.
    delegate.reset();
    delegate = std::make_unique<app::AppDelegate>();
    QVERIFY(delegate->didFinishLaunchingWithOptions());
    QTRY_VERIFY(delegate->pageController());
    // The kits and the restored session's connections start after the first frame.
    QTRY_VERIFY(delegate->isLaunchComplete());
}

// Needs a launched delegate: after reset() the pointer is null.
app::PageController* AppFixture::page() const {
    return delegate->pageController();
}

home::HomeViewController* AppFixture::home() const {
    return qobject_cast<home::HomeViewController*>(page()->homePage());
}

}  // namespace testsupport
