// The session side of the application delegate: connecting a signed-in user, signing out and
// the IM connection notices.
#include <QHash>
#include <QJsonObject>
#include <QNetworkAccessManager>

#include "app/AppDelegate.h"
#include "app/AppKits.h"
#include "app/PageController.h"
#include "core/Global.h"
#include "core/RCDataBaseManager.h"
#include "core/Session.h"
#include "core/SessionDefaults.h"
#include "platform/AlertView.h"
#include "platform/Network.h"
#include "platform/RefreshControl.h"
#include "platform/Window.h"

namespace app {

namespace {

constexpr int kMaxTokenFetches = 3;
constexpr int kKickedOff = 6;
constexpr int kTokenExpired = 31004;

QString textOf(const QJsonValue& value) {
    if (value.isString()) {
        return value.toString();
    }
    if (value.isDouble()) {
        return QString::number(value.toDouble(), 'g', 17);
    }
    return QString();
}

const QHash<int, QString>& statusNotices() {
    static const QHash<int, QString> notices = {
        {2, QStringLiteral("设备处于飞行模式。")},
        {3, QStringLiteral("设备切换到 2G（GPRS、EDGE）网络下。")},
        {4, QStringLiteral("设备切换到 3G 或 4G（LTE）网络下。")},
        {5, QStringLiteral("设备网络切换到 WIFI 网络。")},
        {kKickedOff, QStringLiteral("用户账户在其他设备登录。")},
        {7, QStringLiteral("用户账户在 Web 端登录。")},
        {8, QStringLiteral("服务器异常或无法连接。")},
        {kTokenExpired, QStringLiteral("登录状态已经过期，请重新登录。")},
    };
    return notices;
}

}  // namespace

kits::im::RCUserInfo AppDelegate::currentUserRecord() const {
    const QJsonObject& user = core::Session::shared().userInfo;
    const QString avatar = textOf(user.value(QStringLiteral("avatar")));
    return kits::im::RCUserInfo{core::Session::shared().userId(),
                                textOf(user.value(QStringLiteral("nickname"))),
                                avatar.isEmpty() ? QStringLiteral("add") : avatar};
}

platform::AlertView* AppDelegate::showSessionAlert(const QString& title, const QString& message) {
    core::Session::shared().isAlertShowing = true;
    auto* alert = new platform::AlertView(title, message, nullptr, QStringLiteral("确定"), {},
                                          m_window.get());
    // Any way the alert leaves (a button, or taken away with others) ends the flag.
    connect(alert, &platform::AlertView::dismissed, this,
            [] { core::Session::shared().isAlertShowing = false; });
    alert->show();
    return alert;
}

void AppDelegate::login() {
    // A sign-in before the first frame was shown finds the kits not started yet.
    startKits();
    m_connectRestoredSession = false;
    auto& session = core::Session::shared();
    const QString token = textOf(session.imTokenInfo.value(QStringLiteral("token")));
    const kits::im::RCUserInfo user = currentUserRecord();

    AppKits::setPushAlias(user.userId);
    core::RCDataBaseManager::shareInstance().insertUserToDB(user);
    AppKits::supportChatLogin(user.userId, user.name, QStringLiteral("0"));

    if (!token.isEmpty()) {
        AppKits::connectIM(
            token, this,
            [user](const QString&) {
                core::Session::shared().imTokenRetryCount = 0;
                AppKits::setIMCurrentUser(user);
            },
            [](int) {},
            [this] {
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        if (!core::Session::shared().isAlertShowing) {
                            showSessionAlert(QString(), QStringLiteral("Token已过期，请重新登录"));
                        }
                    },
                    Qt::QueuedConnection);
            });
        return;
    }
    if (session.imTokenRetryCount < kMaxTokenFetches) {
        fetchIMToken();
        return;
    }
    if (!session.isAlertShowing) {
        showSessionAlert(QString(), QStringLiteral("获取Token失败请稍后重试。"));
    }
}

void AppDelegate::fetchIMToken() {
    const quint64 generation = m_sessionGeneration;
    core::Global::getData(
        QStringLiteral("/userbase/getrongyuntoken"), {}, this,
        [this, generation](const QJsonValue& data) {
            // A reply for a session that has ended since must not connect anyone.
            if (generation != m_sessionGeneration || !core::Session::shared().isLogin) {
                return;
            }
            auto& session = core::Session::shared();
            ++session.imTokenRetryCount;
            session.imTokenInfo = data.toObject().value(QStringLiteral("rongyun")).toObject();
            core::SessionDefaults::setRcinfo(session.imTokenInfo);
            login();
        },
        [this, generation](const QString& message) {
            if (generation != m_sessionGeneration || core::Session::shared().isAlertShowing) {
                return;
            }
            showSessionAlert(QStringLiteral("提示"), message);
        });
}

void AppDelegate::logout() {
    startKits();
    m_connectRestoredSession = false;
    auto& session = core::Session::shared();
    ++m_sessionGeneration;
    session.imConnectionStatus = -100;
    session.isLogin = false;
    session.isUserInfoLoaded = false;
    AppKits::setApplicationIconBadge(0);

    core::SessionDefaults::setAppUserId(QStringLiteral(""));
    core::SessionDefaults::setAppUserToken(QStringLiteral(""));
    core::SessionDefaults::clearUserInfo();
    core::SessionDefaults::setObject(QStringLiteral(""), core::SessionDefaults::kRcInfo);
    core::SessionDefaults::setLogin(false);
    // The last user's header fields and cookies go too: nothing of that user rides on a later
    // request.
    session.userHeaders = QJsonObject();
    core::SessionDefaults::setObject(QString(), core::SessionDefaults::kHeaderDe);
    core::SessionDefaults::setUserCookies(QByteArray());
    platform::Network::resetCookies();

    AppKits::setPushAlias(QString());
    session.profileInfo = QJsonObject();
    session.userInfo = QJsonObject();
    session.imTokenInfo = QJsonObject();
    session.messageCount = 0;
    core::SessionDefaults::setMessageCount(0);
    // The next user may fetch IM tokens again.
    session.imTokenRetryCount = 0;
    AppKits::disconnectIM(false);
    // The kit reports its own sign-out (12) while disconnecting; signed out means "none yet".
    session.imConnectionStatus = -100;

    PageController* page = pageController();
    AppKits::supportChatLogout();

    // Nothing the ended session left on the screen may cover the sign-in scene or freeze it;
    // alerts stay, since the sign-out notices must be read.
    if (m_window) {
        m_window->removeOverlays(platform::OverlayKind::Loading | platform::OverlayKind::Blocker |
                                 platform::OverlayKind::Mask | platform::OverlayKind::Sheet |
                                 platform::OverlayKind::Hud);
        platform::RefreshControl::stopAll(m_window.get());
    }
    if (page) {
        page->openLogin();
    }
}

void AppDelegate::onRCIMConnectionStatusChanged(int status) {
    auto& session = core::Session::shared();
    if (status == session.imConnectionStatus) {
        return;
    }
    session.imConnectionStatus = status;
    const auto notice = statusNotices().constFind(status);
    if (notice == statusNotices().constEnd()) {
        return;
    }
    const bool endsSession = status == kKickedOff || status == kTokenExpired;
    // Another alert up only holds the notice back: an account used elsewhere or an expired
    // login must still end the session.
    if (!session.isAlertShowing) {
        showSessionAlert(QString(), *notice);
    }
    if (endsSession) {
        logout();
    }
}

}  // namespace app
