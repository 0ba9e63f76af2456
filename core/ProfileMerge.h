#pragma once

#include <QJsonObject>
#include <QStringList>

namespace core {

// record with each of keys taken from source: a value replaces the record's, a key the source
// lacks or holds as null is removed (a null would be stored as a value of its own).
QJsonObject copyFields(QJsonObject record, const QJsonObject& source, const QStringList& keys);

// The user record's fields the "/user2/profile" header load refreshes: "nickname", "avatar",
// "consultantstatus", "realnameverify" and "starnum".
const QStringList& profileFields();

// A loaded profile taken into the session: it becomes profileInfo, the user record takes its
// keys (copyFields), its "rongyun" becomes imTokenInfo, and the user defaults "userinfo" and
// "rcinfo" are written (SessionDefaults keeps the IM token in the secret store, never in the
// settings file). Returns the merged user record.
QJsonObject mergeProfile(const QJsonObject& profile, const QStringList& keys = profileFields());

}  // namespace core
