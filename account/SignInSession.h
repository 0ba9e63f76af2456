#pragma once

#include <QJsonValue>
#include <functional>

namespace account {

// Whether a sign-in path also makes the signed-in "userinfo" the last loaded profile.
enum class ProfileStep { Set, Keep };

// Records a successful sign-in or sign-up from the service's sign-in data ({"appuserid",
// "appusertoken", "userinfo" with "rongyun"}): the session defaults (secrets through the
// keychain), the session state, and last the application delegate's login hook. A value
// missing from the data removes its default and stays out of the user headers; data that is
// not an object counts as all missing. GUI thread only.
void saveSignInSession(const QJsonValue& data, ProfileStep profile = ProfileStep::Set);

// The application delegate's login (push alias, local database, support chat, IM service).
// The shell sets it at launch; without one the store just records the session.
void setLoginHook(std::function<void()> hook);

}  // namespace account
