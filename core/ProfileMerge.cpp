#include "core/ProfileMerge.h"

#include "core/Session.h"
#include "core/SessionDefaults.h"

namespace core {

QJsonObject mergeProfile(const QJsonObject& profile) {
    Session& session = Session::shared();
    session.profileInfo = profile;
    QJsonObject user = session.userInfo;
    for (const QString& key :
         {QStringLiteral("nickname"), QStringLiteral("avatar"), QStringLiteral("consultantstatus"),
          QStringLiteral("realnameverify"), QStringLiteral("starnum")}) {
        if (profile.contains(key)) {
            user.insert(key, profile.value(key));
        } else {
            user.remove(key);
        }
    }
    session.imTokenInfo = profile.value(QStringLiteral("rongyun")).toObject();
    session.userInfo = user;
    SessionDefaults::setUserInfo(session.userInfo);
    SessionDefaults::setRcinfo(session.imTokenInfo);
    return user;
}

}  // namespace core
