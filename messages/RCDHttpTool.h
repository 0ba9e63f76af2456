#pragma once

#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

#include "core/RCDGroupInfo.h"
#include "core/RequestHandle.h"
#include "kits/im/RCUserInfo.h"
#include "messages/RCDUserInfo.h"

namespace messages {

// Turns the group and friend requests (AFHttpTool) into group and friend records, stores them in
// the signed-in user's database (core::RCDataBaseManager) and hands them on. A reply counts when
// its "code" reads "200"; its payload is "result".
//
// Every operation takes the receiver its request belongs to (see AFHttpTool): once it is gone
// the request is aborted and no completion runs. A completion that is not given is not called;
// where noted, the reply is then not even looked at. Completions run on the GUI thread. What a
// reply stores goes to the database of the user who was signed in when it was sent, and to no
// other: a reply that arrives after a sign-out or a change of user stores nothing.
class RCDHttpTool : public QObject {
    Q_OBJECT
public:
    static RCDHttpTool& shareInstance();

    using GroupCompletion = std::function<void(const core::RCDGroupInfo& group)>;
    using GroupsCompletion = std::function<void(const QList<core::RCDGroupInfo>& groups)>;
    using FriendsCompletion = std::function<void(const QList<RCDUserInfo>& friends)>;
    using UserCompletion = std::function<void(const kits::im::RCUserInfo& user)>;
    using BoolCompletion = std::function<void(bool done)>;

    // The groups of the last complete group list (getAllGroupsWithCompletion); empty at first.
    QList<core::RCDGroupInfo> allGroups;

    // A stored group is answered at once, without a request. Otherwise "get_group": a "200"
    // reply with a group object as "result" stores the group and answers it when its id is the
    // one asked for; anything else answers nothing.
    void getGroupByID(const QString& groupId, const QObject* receiver, GroupCompletion completion);
    // "get_all_group": a reply with "result" (whatever its code) replaces the stored groups with
    // its list, then getMyGroupsWithBlock marks the joined ones and stores them again; with a
    // completion, allGroups becomes the new list and it is answered. A reply without "result"
    // answers nothing, nor does a failed "get_my_group". A failed request answers the stored
    // groups.
    void getAllGroupsWithCompletion(const QObject* receiver, GroupsCompletion completion);
    // "get_my_group": a reply with "result" stores each group as joined and answers the list; a
    // reply without "result" or a failed request answers nothing.
    void getMyGroupsWithBlock(const QObject* receiver, GroupsCompletion completion);
    // "get_friend", looked at only with a completion. "200": the stored friends are replaced by
    // the elements whose "status" reads 1 (each stored as a user too) and those are answered;
    // another code answers the empty list; a failed request answers the stored friends.
    void getFriends(const QObject* receiver, FriendsCompletion completion);
    // true when the friend list (getFriends) holds user's id with status "1".
    void isMyFriendWithUserInfo(const kits::im::RCUserInfo& user, const QObject* receiver,
                                BoolCompletion completion);
    // A stored user is answered from the database. Otherwise "profile": "200" stores and
    // answers the user of "result"; another code or a failure answers {userId, "name"+userId,
    // ""}.
    void getUserInfoByUserID(const QString& userId, const QObject* receiver,
                             UserCompletion completion);
    // "join_group" / "quit_group" (the name is not sent): true for "200", false for another code
    // or a failed request.
    void joinGroup(int groupId, const QString& groupName, const QObject* receiver,
                   BoolCompletion complete);
    void quitGroup(int groupId, const QObject* receiver, BoolCompletion complete);
    // "update_group": on "200" every group of allGroups with that id takes the new name and
    // introduction (the database is left as it is) and true is answered; otherwise false.
    // Without a completion the reply is not looked at.
    void updateGroupById(int groupId, const QString& groupName, const QString& introduce,
                         const QObject* receiver, BoolCompletion complete);
    // "seach_email": on "200" a "result" object gives one user, a list one per element, anything
    // else none; another code and a failure answer the empty list. Without a completion the
    // reply is not looked at.
    void searchFriendListByEmail(const QString& email, const QObject* receiver,
                                 FriendsCompletion complete);
    // "seach_name": on "200" one user per element of "result"; otherwise the empty list.
    void searchFriendListByName(const QString& userName, const QObject* receiver,
                                FriendsCompletion complete);
    void requestFriend(const QString& userId, const QObject* receiver, BoolCompletion complete);
    void processRequestFriend(const QString& userId, bool isAccess, const QObject* receiver,
                              BoolCompletion complete);
    // On "200" the friend's stored row goes too. Without a completion the reply is not looked
    // at.
    void deleteFriend(const QString& userId, const QObject* receiver, BoolCompletion complete);
    // "update_profile": the reply to success, the error to failure.
    void updateName(const QString& userName, const QObject* receiver,
                    std::function<void(const QJsonValue& response)> success,
                    std::function<void(const QString& error)> failure);
    // "profile": on "200" the user of "result" is stored and handed to success; another code
    // does nothing; the error goes to failure.
    void updateUserInfo(const QString& userId, const QObject* receiver, UserCompletion success,
                        std::function<void(const QString& error)> failure);

    // Whether userId (taken when a request was sent) is still the signed-in user, so what its
    // reply brings may be stored.
    static bool stillSignedInAs(const QString& userId);

private:
    RCDHttpTool() = default;
};

}  // namespace messages
