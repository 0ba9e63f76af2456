#pragma once

#include <QJsonValue>
#include <functional>

namespace account {

// Whether a sign-in path also makes the signed-in "userinfo" the last loaded profile.
enum class ProfileStep { Set, Keep };

// Whether the service's sign-in data can sign anyone in: an object with a text "appuserid", a
// text "appusertoken" (neither empty) and a "userinfo" object.
bool isSignInData(const QJsonValue& data);

// Records a successful sign-in or sign-up from the service's sign-in data ({"appuserid",
// "appusertoken", "userinfo" with "rongyun"}): the session state at once, the session defaults
// through the sign-in store (secrets first, then the settings in one write), and last the
// application delegate's login hook. Data that is not sign-in data changes nothing and returns
// false: the caller shows its failure. When the secrets cannot be stored the sign-in lasts for
// this run only and the window says so once. GUI thread only.
bool saveSignInSession(const QJsonValue& data, ProfileStep profile = ProfileStep::Set);

// The application delegate's login (push alias, local database, support chat, IM service).
// The shell sets it at launch; without one the store just records the session.
void setLoginHook(std::function<void()> hook);

// The application delegate's logout (IM token, message count, badge, push alias, IM and
// support-chat sign-out, the sign-in scene). The shell sets it at launch.
void setLogoutHook(std::function<void()> hook);
// Runs the logout hook; without one, nothing.
void logout();

}  // namespace account
