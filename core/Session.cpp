/*
 * Holds the one process-wide session, built on first use, and derives the user id and sign-in
 * token from its JSON fields at each call, so both follow the latest write.
 */
#include "core/Session.h"

namespace core {

Session& Session::shared() {
    static Session session;
    return session;
}

QString Session::userId() const {
    const QJsonValue id = userInfo.value(QStringLiteral("userid"));
    if (id.isString()) {
        return id.toString();
    }
    if (id.isDouble()) {
        return QString::number(id.toInteger());
    }
    return {};
}

QString Session::signInToken() const {
    return userHeaders.value(QStringLiteral("appusertoken")).toString();
}

void Session::reset() {
    *this = Session();
}

}  // namespace core
