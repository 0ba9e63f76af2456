/*
 * Reads the signed-in user's verification states and real name entries from the server and merges
 * them into the shared session. Both readers note the user id when sending and drop a reply that
 * arrives after that user has signed out or another has signed in. The returned handle belongs to
 * the running request.
 */
#include "account/VerifyStatus.h"

#include <QObject>

#include "core/Global.h"
#include "core/ProfileMerge.h"
#include "core/Session.h"
#include "core/SessionDefaults.h"

namespace account {

// The merge into userInfo comes before setUserInfo, so the defaults receive the new states.
// profileInfo is changed in the session alone.
void storeVerifyStatus(const QJsonObject& data) {
    core::Session& session = core::Session::shared();
    const QStringList states{QStringLiteral("consultantstatus"), QStringLiteral("realnameverify")};
    session.userInfo = core::copyFields(session.userInfo, data, states);
    core::SessionDefaults::setUserInfo(session.userInfo);
    session.profileInfo = core::copyFields(session.profileInfo, data, states);
}

core::RequestHandle readVerifyStatus(const QObject* receiver,
                                     std::function<void(const QJsonObject& data)> arrived,
                                     std::function<void()> ended) {
    const QString sender = core::Session::shared().userId();
    core::RequestHandle request =
        core::Global::getData(QStringLiteral("/userbase/getverifystatus"), {}, receiver,
                              [sender, arrived = std::move(arrived)](const QJsonValue& data) {
                                  const core::Session& session = core::Session::shared();
                                  // Both tests are needed: if A signs out and B signs in before
                                  // the reply, isLogin is true again, and only the differing id
                                  // keeps A's states out of B's session.
                                  if (!session.isLogin || session.userId() != sender) {
                                      return;  // its sender has signed out meanwhile
                                  }
                                  // Stored before the callback runs, so arrived can already read
                                  // the new states from the session.
                                  storeVerifyStatus(data.toObject());
                                  if (arrived) {
                                      arrived(data.toObject());
                                  }
                              },
                              {});
    // Hooked to the request itself rather than to the reply handler, so the early return above
    // does not skip it.
    if (ended) {
        request.whenEnded(receiver, std::move(ended));
    }
    return request;
}

core::RequestHandle readRealNameEntries(const QObject* receiver, std::function<void()> ended) {
    const QString sender = core::Session::shared().userId();
    core::RequestHandle request = core::Global::getData(
        QStringLiteral("/userbase/getuserinfo"), {{QStringLiteral("userid"), sender}}, receiver,
        [sender](const QJsonValue& data) {
            core::Session& session = core::Session::shared();
            if (!session.isLogin || session.userId() != sender) {
                return;  // its sender has signed out meanwhile
            }
            // The fields sit one level deeper here, under "userinfo". If that is no object,
            // profileInfo keeps what it had.
            const QJsonValue info = data.toObject().value(QStringLiteral("userinfo"));
            if (!info.isObject()) {
                return;
            }
            session.profileInfo =
                core::copyFields(session.profileInfo, info.toObject(),
                                 {QStringLiteral("realname"), QStringLiteral("idnum")});
        },
        {});
    if (ended) {
        request.whenEnded(receiver, std::move(ended));
    }
    return request;
}

}  // namespace account
