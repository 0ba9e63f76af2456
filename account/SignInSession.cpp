/*
 * Turns the service's sign-in reply into session state and tells the application about sign-in and
 * sign-out. A reply is checked as a whole before anything is written, then goes to the session
 * defaults and the shared session. The two hooks are process-wide, and an empty one is skipped.
 */
#include "account/SignInSession.h"

#include <QJsonObject>

#include "core/Session.h"
#include "core/SessionDefaults.h"
#include "ui/SecretStoreNotice.h"

namespace account {

namespace {

// A local static is built on first use, so a hook can be set even during static initialisation.
std::function<void()>& loginHook() {
    static std::function<void()> hook;
    return hook;
}

std::function<void()>& logoutHook() {
    static std::function<void()> hook;
    return hook;
}

bool isText(const QJsonValue& value) {
    return value.isString() && !value.toString().isEmpty();
}

}  // namespace

void setLoginHook(std::function<void()> hook) {
    loginHook() = std::move(hook);
}

void setLogoutHook(std::function<void()> hook) {
    logoutHook() = std::move(hook);
}

void logout() {
    if (logoutHook()) {
        logoutHook()();
    }
}

bool isSignInData(const QJsonValue& data) {
    const QJsonObject object = data.toObject();
    return data.isObject() && isText(object.value(QStringLiteral("appuserid"))) &&
           isText(object.value(QStringLiteral("appusertoken"))) &&
           object.value(QStringLiteral("userinfo")).isObject();
}

bool saveSignInSession(const QJsonValue& value, ProfileStep profile) {
    using core::SessionDefaults;
    if (!isSignInData(value)) {
        return false;
    }
    const QJsonObject data = value.toObject();
    const QString appUserId = data.value(QStringLiteral("appuserid")).toString();
    const QString appUserToken = data.value(QStringLiteral("appusertoken")).toString();
    const QJsonObject userInfo = data.value(QStringLiteral("userinfo")).toObject();

    // The result affects only the notice; the session below is filled in either way.
    SessionDefaults::storeSignIn({appUserId, appUserToken, userInfo}, [](bool stored) {
        if (!stored) {
            ui::SecretStoreNotice::showOnce();
        }
    });

    core::Session& session = core::Session::shared();
    session.userInfo = userInfo;
    session.imTokenInfo = userInfo.value(SessionDefaults::kRongyun).toObject();
    // With Keep, the profile loaded earlier stays as it is.
    if (profile == ProfileStep::Set) {
        session.profileInfo = userInfo;
    }
    session.isLogin = true;
    session.userHeaders = QJsonObject{{QStringLiteral("appuserid"), appUserId},
                                      {QStringLiteral("appusertoken"), appUserToken}};
    session.messageCount = 0;

    // Runs last, so the hook finds the session complete.
    if (loginHook()) {
        loginHook()();
    }
    return true;
}

}  // namespace account
