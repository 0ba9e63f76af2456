#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

#include "core/RCDGroupInfo.h"
#include "kits/im/RCIMGroupInfoDataSource.h"
#include "kits/im/RCIMUserInfoDataSource.h"
#include "kits/im/RCUserInfo.h"
#include "messages/RCDUserInfo.h"

namespace messages {

// Where the IM kit finds names and portraits: the users and groups stored in the signed-in
// user's database, else the service ("/userbase/getuserbaseinfo" for a user, the group requests
// of RCDHttpTool for a group), whose answers are stored for later. It also hands out the stored
// users, groups and friends, and fills those tables from the group and friend requests.
//
// The operations of its own take the receiver their requests belong to (see AFHttpTool): once it
// is gone, nothing more is asked and no completion runs. The kit's requests belong to the source
// itself, which lives as long as the application; the kit's own completions guard their views.
class RCDRCIMDataSource : public QObject,
                          public kits::im::RCIMUserInfoDataSource,
                          public kits::im::RCIMGroupInfoDataSource {
    Q_OBJECT
public:
    static RCDRCIMDataSource* shareInstance();

    // The user default set once cacheAllData has finished.
    static const QString kNotFirstTimeLogin;

    // An empty id answers {id, "", ""} at once; a stored user is answered at once; otherwise the
    // service is asked and its first "list" element is stored and answered. A failed request, an
    // empty list or a reply that ends the session answers nothing. Asks for a user whose request
    // is still on its way wait for that one (a chat's cells ask for the same peer together).
    void getUserInfoWithUserId(
        const QString& userId,
        std::function<void(const kits::im::RCUserInfo&)> completion) override;
    // An empty id answers nothing; otherwise RCDHttpTool::getGroupByID.
    void getGroupInfoWithGroupId(const QString& groupId,
                                 std::function<void(const kits::im::RCGroup&)> completion) override;
    // A user's card within a group: only user "30806" in group "22" has one ("我在22群中的名片", no
    // portrait); any other pair answers nothing. The kit is not given this source for cards.
    void getUserInfoWithUserId(const QString& userId, const QString& groupId,
                               std::function<void(const kits::im::RCUserInfo&)> completion);

    // The stored users, groups (by group id) and friends at once. An empty table also starts its
    // fill, whose end calls completion.
    QList<kits::im::RCUserInfo> getAllUserInfo(const QObject* receiver,
                                               std::function<void()> completion);
    QList<core::RCDGroupInfo> getAllGroupInfo(const QObject* receiver,
                                              std::function<void()> completion);
    QList<kits::im::RCUserInfo> getAllFriends(const QObject* receiver,
                                              std::function<void()> completion);

    // USERTABLE from the service's "friends" list: on "200" each element is stored as a user and
    // completion runs; another code or a failed request changes nothing and calls nothing.
    void cacheAllUserInfo(const QObject* receiver, std::function<void()> completion);
    // GROUPTABLEV2 replaced by the groups getAllGroupsWithCompletion answers, then completion.
    void cacheAllGroup(const QObject* receiver, std::function<void()> completion);
    // FRIENDTABLE replaced by the friends getFriends answers, then completion.
    void cacheAllFriends(const QObject* receiver, std::function<void()> completion);
    // Users, then groups, then friends; then "notFirstTimeLogin" is set and completion runs.
    void cacheAllData(const QObject* receiver, std::function<void()> completion);
    // Both group requests, answers unused (they store what they bring).
    void syncGroups();
    // The friend list of RCDHttpTool::getFriends.
    void syncFriendList(const QObject* receiver,
                        std::function<void(const QList<RCDUserInfo>& friends)> completion);

private:
    RCDRCIMDataSource() = default;

    using UserCompletion = std::function<void(const kits::im::RCUserInfo&)>;
    // The completions waiting for a user's request, by signed-in user and user id.
    QHash<QString, QList<UserCompletion>> m_waitingForUser;
};

}  // namespace messages
