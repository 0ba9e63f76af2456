#pragma once

#include <QJsonObject>

namespace core {

// A loaded profile ("/user2/profile" data "userinfo") taken into the session: it becomes
// profileInfo, the user record takes its "nickname", "avatar", "consultantstatus",
// "realnameverify" and "starnum" (a key the profile lacks is removed from the record), its
// "rongyun" becomes imTokenInfo, and the user defaults "userinfo" and "rcinfo" are written
// (SessionDefaults keeps the IM token in the secret store, never in the settings file).
// Returns the merged user record.
QJsonObject mergeProfile(const QJsonObject& profile);

}  // namespace core
