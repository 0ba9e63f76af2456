#include "account/SignInSession.h"

#include <QJsonObject>

#include "core/JsonText.h"
#include "core/Session.h"
#include "core/SessionDefaults.h"

namespace account {

namespace {

std::function<void()>& loginHook() {
    static std::function<void()> hook;
    return hook;
}

}  // namespace

void setLoginHook(std::function<void()> hook) {
    loginHook() = std::move(hook);
}

void saveSignInSession(const QJsonValue& value, ProfileStep profile) {
    using core::SessionDefaults;
    const QJsonObject data = value.toObject();
    const QJsonValue appUserId = data.value(QStringLiteral("appuserid"));
    const QJsonValue appUserToken = data.value(QStringLiteral("appusertoken"));
    const QJsonValue userInfoValue = data.value(QStringLiteral("userinfo"));
    const QJsonObject userInfo = userInfoValue.toObject();
    const QJsonValue rongyun = userInfo.value(SessionDefaults::kRongyun);
    const bool hasId = !appUserId.isUndefined() && !appUserId.isNull();
    const bool hasToken = !appUserToken.isUndefined() && !appUserToken.isNull();

    if (hasId) {
        SessionDefaults::setAppUserId(core::jsonText(appUserId));
    } else {
        SessionDefaults::removeObjectForKey(SessionDefaults::kAppUserId);
    }
    if (hasToken) {
        SessionDefaults::setAppUserToken(core::jsonText(appUserToken));
    } else {
        SessionDefaults::removeObjectForKey(SessionDefaults::kAppUserToken);
    }
    if (userInfoValue.isObject()) {
        SessionDefaults::setUserInfo(userInfo);
    } else {
        SessionDefaults::removeObjectForKey(SessionDefaults::kUserInfo);
    }
    if (rongyun.isObject()) {
        SessionDefaults::setRcinfo(rongyun.toObject());
    } else {
        SessionDefaults::removeObjectForKey(SessionDefaults::kRcInfo);
    }
    SessionDefaults::setLogin(true);

    core::Session& session = core::Session::shared();
    session.userInfo = userInfo;
    session.imTokenInfo = rongyun.toObject();
    if (profile == ProfileStep::Set) {
        session.profileInfo = userInfo;
    }
    QJsonObject headers;
    if (hasId) {
        headers.insert(QStringLiteral("appuserid"), core::jsonText(appUserId));
    }
    if (hasToken) {
        headers.insert(QStringLiteral("appusertoken"), core::jsonText(appUserToken));
    }
    session.isLogin = true;
    session.userHeaders = headers;
    SessionDefaults::setHeaderDe(headers);
    session.messageCount = 0;
    SessionDefaults::setMessageCount(0);

    if (loginHook()) {
        loginHook()();
    }
}

}  // namespace account
