/*
 * Copies chosen fields of a loaded profile into the shared session and then saves the result.
 * mergeProfile() updates the session first and writes the defaults from it, so both get the same
 * records.
 */
#include "core/ProfileMerge.h"

#include "core/Session.h"
#include "core/SessionDefaults.h"

namespace core {

QJsonObject copyFields(QJsonObject record, const QJsonObject& source, const QStringList& keys) {
    for (const QString& key : keys) {
        const QJsonValue value = source.value(key);
        if (value.isUndefined() || value.isNull()) {
            record.remove(key);
        } else {
            record.insert(key, value);
        }
    }
    return record;
}

const QStringList& profileFields() {
    static const QStringList keys{QStringLiteral("nickname"), QStringLiteral("avatar"),
                                  QStringLiteral("consultantstatus"),
                                  QStringLiteral("realnameverify"), QStringLiteral("starnum")};
    return keys;
}

QJsonObject mergeProfile(const QJsonObject& profile, const QStringList& keys) {
    Session& session = Session::shared();
    session.profileInfo = profile;
    session.userInfo = copyFields(session.userInfo, profile, keys);
    // A "rongyun" that is missing or not an object becomes an empty object, which replaces the
    // previous token record in the session.
    session.imTokenInfo = profile.value(QStringLiteral("rongyun")).toObject();
    SessionDefaults::setUserInfo(session.userInfo);
    SessionDefaults::setRcinfo(session.imTokenInfo);
    return session.userInfo;
}

}  // namespace core
