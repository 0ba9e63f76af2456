/*
 * Takes in a remote notification, updates the message count and tells the user through a status
 * bar notice or an alert; the alert is left out when the screen concerned is already on top. Open
 * alerts are kept in m_shown with their type and text, so a click finds its own notification even
 * when several are open. From there the click opens an update address or asks the tab bar
 * controller to push a page.
 */
#include "app/NotificationRouter.h"

#include <QJsonObject>
#include <QUrl>

#include "app/PageCommands.h"
#include "app/PushPageRouter.h"
#include "core/JsonText.h"
#include "core/Session.h"
#include "core/SessionDefaults.h"
#include "kits/push/PushKit.h"
#include "platform/AlertView.h"
#include "platform/StatusBarNotice.h"
#include "platform/TabBarController.h"
#include "platform/UrlOpener.h"
#include "platform/ViewController.h"

namespace app {

const QString NotificationRouter::kNoticeStyle = QStringLiteral("style");

namespace {

// "aps" -> "alert": a text, or the platform's dictionary form with a "body".
QString alertText(const QJsonObject& payload) {
    // toObject() gives an empty object when "aps" is missing or not an object, so the lookup ends
    // in an undefined value.
    const QJsonValue alert =
        payload.value(QStringLiteral("aps")).toObject().value(QStringLiteral("alert"));
    if (alert.isObject()) {
        return core::jsonText(alert.toObject().value(QStringLiteral("body")));
    }
    return core::jsonText(alert);
}

// Not the same set as in offersItem(): type 1 marks messages but offers no item, and type 4 does
// the opposite.
bool marksMessages(const QString& type) {
    static const QStringList types{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                   QStringLiteral("5"), QStringLiteral("6")};
    return types.contains(type);
}

bool offersItem(const QString& type) {
    static const QStringList types{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                   QStringLiteral("5"), QStringLiteral("6")};
    return types.contains(type);
}

}  // namespace

NotificationRouter::NotificationRouter(PageControllerAccessor pageController, QObject* parent)
    : QObject(parent), m_pageController(std::move(pageController)) {}

NotificationRouter::~NotificationRouter() {
    for (auto it = m_shown.cbegin(); it != m_shown.cend(); ++it) {
        // An alert may outlive the router; cutting both its signals and its delegate keeps it from
        // calling into a destroyed object.
        it.key()->disconnect(this);
        it.key()->setDelegate(nullptr);
    }
}

void NotificationRouter::didReceiveRemoteNotification(const QVariantMap& userInfo) {
    kits::push::PushKit::shared()->handleRemoteNotification(userInfo);
    const QJsonObject payload = QJsonObject::fromVariantMap(userInfo);
    const QString type = core::jsonText(payload.value(QStringLiteral("type"))).trimmed();
    const QString txt = core::jsonText(payload.value(QStringLiteral("txt")));
    const QString text = alertText(payload);

    platform::TabBarController* tabs = m_pageController ? m_pageController() : nullptr;
    const platform::ViewController* top = PushPageRouter::screenOnTop(tabs);

    core::Session& session = core::Session::shared();
    if (marksMessages(type)) {
        // Set to 1 rather than counted up: it marks that there are messages, not how many.
        session.messageCount = 1;
    }
    // Comes before the check of the top screen, so a type 8 notice appears whatever screen is
    // open.
    if (type == QLatin1String("8")) {
        platform::StatusBarNotice::show(text, kNoticeDurationMs, kNoticeStyle);
    }
    const QString concerned = PushPageRouter::screenClassForType(type);
    // Returning here skips the stored count as well as the alert, while the session's count set
    // above stays.
    if (top && !concerned.isEmpty() && top->objectName() == concerned) {
        return;  // the user is looking at it already
    }
    core::SessionDefaults::setMessageCount(session.messageCount);
    if (type != QLatin1String("8")) {
        showAlert(type, txt, text);
    }
}

void NotificationRouter::showAlert(const QString& type, const QString& txt, const QString& text) {
    QString cancel = QStringLiteral("确定");
    QStringList others;
    // "查看" gets button index 1, which clickedButtonAtIndex() tests for. Other types have a single
    // button.
    if (offersItem(type)) {
        cancel = QStringLiteral("稍后查看");
        others = {QStringLiteral("查看")};
    } else if (type == QLatin1String("7")) {
        cancel = QStringLiteral("立即更新");
    }
    auto* alert = new platform::AlertView(QStringLiteral("提示"), text, this, cancel, others);
    m_alertType = type;
    m_mesId = txt;
    // Entered before show(), so that a click finds its entry.
    m_shown.insert(alert, {type, txt});
    connect(alert, &platform::AlertView::dismissed, this, [this, alert] {
        m_shown.remove(alert);
        core::Session::shared().isAlertShowing = false;
    });
    // Covers an alert deleted without being dismissed; its entry would otherwise stay as a
    // dangling pointer for the destructor to use.
    connect(alert, &QObject::destroyed, this, [this, alert] { m_shown.remove(alert); });
    core::Session::shared().isAlertShowing = true;
    alert->show();
    Q_EMIT alertShown(alert, type, txt);
}

void NotificationRouter::clickedButtonAtIndex(platform::AlertView* alertView, int buttonIndex) {
    const auto it = m_shown.constFind(alertView);
    if (it == m_shown.cend()) {
        return;
    }
    // Copied first, because the erase invalidates the iterator. With the entry gone, a second
    // click on the same alert does nothing.
    const Shown shown = *it;
    m_shown.erase(it);
    core::Session::shared().isAlertShowing = false;
    if (shown.type == QLatin1String("7")) {
        openUpdateAddress(shown.txt);
    } else if (offersItem(shown.type) && buttonIndex == 1) {
        sendPushPage(shown.type, shown.txt);
    }
}

void NotificationRouter::sendPushPage(const QString& type, const QString& txt) {
    platform::TabBarController* tabs = m_pageController ? m_pageController() : nullptr;
    // The cast gives null both for a missing controller and for one that does not implement
    // PageCommands; nothing is pushed then.
    if (auto* commands = dynamic_cast<PageCommands*>(tabs)) {
        commands->pushPage(type, txt);
    }
}

bool NotificationRouter::openUpdateAddress(const QString& txt) {
    const QUrl url(txt.trimmed(), QUrl::StrictMode);
    // An empty text, an http address or an https one without a host is refused, and the log line
    // leaves the address out.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        qInfo("NotificationRouter: the new version's address is not an https address; not opened");
        return false;
    }
    return platform::UrlOpener::open(url);
}

}  // namespace app
