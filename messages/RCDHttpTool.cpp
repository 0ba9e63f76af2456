/*
 * Sends the chat's group, friend and user requests through AFHttpTool, reads the replies with
 * RCDReply and keeps the local database in step with them. Single groups and users are looked up
 * in the database first; the lists are asked for anew and fall back on stored data in some
 * failures. Methods that write a reply to the database note the user id when sending and write
 * only if the same user is still signed in. Completions may be empty, and some methods do not call
 * them after a bad reply, so a caller must check each method before waiting on one.
 */
#include "messages/RCDHttpTool.h"

#include <QCoreApplication>
#include <QPointer>

#include "core/RCDataBaseManager.h"
#include "core/Session.h"
#include "messages/AFHttpTool.h"
#include "messages/RCDReply.h"

namespace messages {

namespace {

core::RCDataBaseManager& database() {
    return core::RCDataBaseManager::shareInstance();
}

QList<RCDUserInfo> storedFriends() {
    QList<RCDUserInfo> friends;
    for (const kits::im::RCUserInfo& user : database().getAllFriends()) {
        friends.append(RCDUserInfo(user.userId, user.name, user.portraitUri));
    }
    return friends;
}

// A yes-or-no request: true for a "200" reply, false for another code or a failure.
template <typename Send>
void answerYesOrNo(Send send, const QObject* receiver, RCDHttpTool::BoolCompletion complete,
                   std::function<void()> onSuccess = {}) {
    // send is handed the receiver and both handlers and starts the actual request, so the callers
    // differ only in the call they wrap. The failure text is dropped: a refusal and a lost
    // connection both come out as false.
    send(
        receiver,
        [complete, onSuccess](const QJsonValue& reply) {
            const bool done = RCDReply::isSuccess(reply);
            // Runs before the completion, so that a caller told true finds the follow-up work
            // done, and runs even when there is no completion.
            if (done && onSuccess) {
                onSuccess();
            }
            if (complete) {
                complete(done);
            }
        },
        [complete](const QString&) {
            if (complete) {
                complete(false);
            }
        });
}

// A user search: the users of a "200" reply's "result" (a list, or, when oneObjectToo, a single
// object); the empty list for another code or a failure. Nothing without a completion.
template <typename Send>
void answerUsers(Send send, const QObject* receiver, RCDHttpTool::FriendsCompletion complete,
                 bool oneObjectToo) {
    send(
        receiver,
        [complete, oneObjectToo](const QJsonValue& reply) {
            if (!complete) {
                return;
            }
            QList<RCDUserInfo> users;
            if (RCDReply::isSuccess(reply)) {
                const QJsonValue result = RCDReply::result(reply);
                // A lone object is wrapped as a list of one, so the loop below serves both shapes.
                // Without oneObjectToo the result is read as a list only.
                const QJsonArray elements = oneObjectToo && result.isObject()
                                                ? QJsonArray{result}
                                                : RCDReply::resultList(reply);
                for (const QJsonValue& element : elements) {
                    // An element that cannot be read as a user is left out, so the answer may be
                    // shorter than the reply's list.
                    if (const auto user = RCDReply::user(element)) {
                        users.append(*user);
                    }
                }
            }
            // Also reached for a code other than "200", with an empty list; the caller cannot tell
            // that from a search without matches.
            complete(users);
        },
        [complete](const QString&) {
            if (complete) {
                complete({});
            }
        });
}

}  // namespace

RCDHttpTool& RCDHttpTool::shareInstance() {
    // Made once, on the first call, and owned by the application object, which has to exist by
    // then for the parent to be set. The application deletes the tool at its end, while this
    // pointer keeps its old value, so the tool must not be asked for after that.
    static RCDHttpTool* tool = [] {
        auto* created = new RCDHttpTool();
        created->setParent(QCoreApplication::instance());
        return created;
    }();
    return *tool;
}

// Tells whether a late reply still belongs to the present user. If A sends a request, signs out
// and B signs in before the answer, the ids differ and A's data stays out of the database B is
// using.
bool RCDHttpTool::stillSignedInAs(const QString& userId) {
    return core::Session::shared().userId() == userId;
}

// A stored group is handed over before this method returns; otherwise the completion comes later,
// from the reply. A failed request, a bad code or a result that is not a group ends without a call
// to the completion.
void RCDHttpTool::getGroupByID(const QString& groupId, const QObject* receiver,
                               GroupCompletion completion) {
    if (const auto stored = database().getGroupByGroupId(groupId)) {
        if (completion) {
            completion(*stored);
        }
        return;
    }
    const QString sentFor = core::Session::shared().userId();
    AFHttpTool::getGroupByID(groupId, receiver,
                             [groupId, sentFor, completion](const QJsonValue& reply) {
                                 if (!RCDReply::isSuccess(reply) || !RCDReply::hasResult(reply)) {
                                     return;
                                 }
                                 const auto group = RCDReply::group(RCDReply::result(reply));
                                 if (!group) {
                                     return;
                                 }
                                 // Even when the user has changed, the completion below still gets
                                 // the group; only the write is held back.
                                 if (stillSignedInAs(sentFor)) {
                                     database().insertGroupToDB(*group);
                                 }
                                 // A reply may carry another group than the one asked for: it is
                                 // stored, but not passed off as the answer.
                                 if (group->groupId == groupId && completion) {
                                     completion(*group);
                                 }
                             },
                             {});
}

// Works in two requests, first all groups and then the user's own, and answers only after the
// second. If that one fails or has no result, the completion is not called. If the first one
// fails, the groups in the database are the answer.
void RCDHttpTool::getAllGroupsWithCompletion(const QObject* receiver, GroupsCompletion completion) {
    const QString sentFor = core::Session::shared().userId();
    QPointer<RCDHttpTool> self(this);
    AFHttpTool::getAllGroupsSuccess(
        receiver,
        [self, receiver, sentFor, completion](const QJsonValue& reply) {
            // Comes before the clearing below, so a reply without a result does not empty the
            // stored groups.
            if (!self || !RCDReply::hasResult(reply)) {
                return;
            }
            const bool store = stillSignedInAs(sentFor);
            // The old groups are cleared first, since inserting alone would leave those that the
            // service no longer lists.
            if (store) {
                database().clearGroupsData();
            }
            QList<core::RCDGroupInfo> groups = RCDReply::groups(RCDReply::resultList(reply));
            if (store) {
                for (const core::RCDGroupInfo& group : std::as_const(groups)) {
                    database().insertGroupToDB(group);
                }
            }
            // The list travels into the second handler as a copy, and that lambda is mutable so
            // that it can mark the joined groups in it.
            self->getMyGroupsWithBlock(receiver,
                                       [self, sentFor, completion,
                                        groups](const QList<core::RCDGroupInfo>& joined) mutable {
                                           // With groups 1, 2 and 3 and only 2 joined, group 2
                                           // gets isJoin and is written again, while 1 and 3 stay
                                           // as they came. A joined group that is not in the full
                                           // list is not added to it.
                                           for (core::RCDGroupInfo& group : groups) {
                                               for (const core::RCDGroupInfo& mine : joined) {
                                                   if (group.groupId == mine.groupId) {
                                                       group.isJoin = true;
                                                       // Asked again rather than reusing the first answer,
                                                       // because the user may have changed between the two
                                                       // replies.
                                                       if (stillSignedInAs(sentFor)) {
                                                           database().insertGroupToDB(group);
                                                       }
                                                       break;
                                                   }
                                               }
                                           }
                                           if (completion) {
                                               // Set before the completion runs, so that it can
                                               // already read the new allGroups. This is also the
                                               // list that updateGroupById edits.
                                               if (self) {
                                                   self->allGroups = groups;
                                               }
                                               completion(groups);
                                           }
                                       });
        },
        [completion](const QString&) {
            if (completion) {
                completion(database().getAllGroup());
            }
        });
}

// Each group in the reply is one the user belongs to, so isJoin is set here and not read from the
// reply. The failure handler is empty: after a failed request, or a reply without a result, the
// completion is not called.
void RCDHttpTool::getMyGroupsWithBlock(const QObject* receiver, GroupsCompletion completion) {
    const QString sentFor = core::Session::shared().userId();
    AFHttpTool::getMyGroupsSuccess(receiver,
                                   [sentFor, completion](const QJsonValue& reply) {
                                       if (!RCDReply::hasResult(reply)) {
                                           return;
                                       }
                                       QList<core::RCDGroupInfo> joined =
                                           RCDReply::groups(RCDReply::resultList(reply));
                                       const bool store = stillSignedInAs(sentFor);
                                       for (core::RCDGroupInfo& group : joined) {
                                           group.isJoin = true;
                                           if (store) {
                                               database().insertGroupToDB(group);
                                           }
                                       }
                                       if (completion) {
                                           completion(joined);
                                       }
                                   },
                                   {});
}

// Asks the service on each call and rewrites the stored friends from the reply. Without a
// completion the reply is ignored and the database stays as it is.
void RCDHttpTool::getFriends(const QObject* receiver, FriendsCompletion completion) {
    const QString sentFor = core::Session::shared().userId();
    AFHttpTool::getFriendListFromServerSuccess(
        receiver,
        [sentFor, completion](const QJsonValue& reply) {
            if (!completion) {
                return;
            }
            // A reply with another code gives an empty list, whereas a request that failed gives
            // the stored friends. Neither changes the database.
            if (!RCDReply::isSuccess(reply)) {
                completion({});
                return;
            }
            const bool store = stillSignedInAs(sentFor);
            // Comes after the code check, so a refusal does not wipe the stored friends, and
            // before the loop, so friends missing from the reply disappear.
            if (store) {
                database().clearFriendsData();
            }
            QList<RCDUserInfo> friends;
            for (const QJsonValue& element : RCDReply::resultList(reply)) {
                const auto status =
                    RCDReply::integer(element.toObject().value(QLatin1String("status")));
                // Only status 1 is let through, and an element without a readable status is
                // dropped: statuses 1, 2 and 1 give two friends.
                if (!status || *status != 1) {
                    continue;
                }
                const auto user = RCDReply::user(element, /*friendFields=*/true);
                if (!user) {
                    continue;
                }
                friends.append(*user);
                if (store) {
                    // The friend is stored twice, as a user and as a friend; getUserInfoByUserID
                    // looks among the stored users before it asks the service.
                    const kits::im::RCUserInfo record(user->userId, user->name, user->portraitUri);
                    database().insertUserToDB(record);
                    database().insertFriendToDB(record);
                }
            }
            completion(friends);
        },
        [completion](const QString&) {
            if (completion) {
                completion(storedFriends());
            }
        });
}

// Fetches the friend list anew for each question, so it also refreshes the stored friends.
// getFriends is given a wrapper that is not empty, so this happens even when the caller passed no
// completion.
void RCDHttpTool::isMyFriendWithUserInfo(const kits::im::RCUserInfo& user, const QObject* receiver,
                                         BoolCompletion completion) {
    const QString userId = user.userId;
    getFriends(receiver, [userId, completion](const QList<RCDUserInfo>& friends) {
        if (!completion) {
            return;
        }
        for (const RCDUserInfo& friendInfo : friends) {
            if (friendInfo.userId == userId && friendInfo.status == QLatin1String("1")) {
                completion(true);
                return;
            }
        }
        completion(false);
    });
}

// A stored user is handed over before this method returns, without asking whether it is still up
// to date; updateUserInfo is the way to fetch it anew.
void RCDHttpTool::getUserInfoByUserID(const QString& userId, const QObject* receiver,
                                      UserCompletion completion) {
    if (const auto stored = database().getUserByUserId(userId)) {
        if (completion) {
            completion(*stored);
        }
        return;
    }
    const QString sentFor = core::Session::shared().userId();
    // The answer for a user who cannot be fetched: id "42" gives the name "name42" and no
    // portrait. It is not stored, so the next call asks the service again.
    const kits::im::RCUserInfo placeholder(userId, QStringLiteral("name") + userId, QString());
    AFHttpTool::getUserById(
        userId, receiver,
        [sentFor, placeholder, completion](const QJsonValue& reply) {
            const auto user =
                RCDReply::isSuccess(reply) ? RCDReply::user(RCDReply::result(reply)) : std::nullopt;
            // Another code and an unreadable user both end here, so a completion gets an answer
            // from each path of the reply.
            if (!user) {
                if (completion) {
                    completion(placeholder);
                }
                return;
            }
            const kits::im::RCUserInfo record(user->userId, user->name, user->portraitUri);
            if (stillSignedInAs(sentFor)) {
                database().insertUserToDB(record);
            }
            if (completion) {
                completion(record);
            }
        },
        [placeholder, completion](const QString&) {
            if (completion) {
                completion(placeholder);
            }
        });
}

void RCDHttpTool::joinGroup(int groupId, const QString& groupName, const QObject* receiver,
                            BoolCompletion complete) {
    Q_UNUSED(groupName);
    // The lambda binds the group id and leaves the receiver and both handlers to answerYesOrNo;
    // the other yes-or-no requests are built the same way.
    answerYesOrNo(
        [groupId](const QObject* r, AFHttpTool::Success s, AFHttpTool::Failure f) {
            AFHttpTool::joinGroupByID(groupId, r, std::move(s), std::move(f));
        },
        receiver, std::move(complete));
}

void RCDHttpTool::quitGroup(int groupId, const QObject* receiver, BoolCompletion complete) {
    answerYesOrNo(
        [groupId](const QObject* r, AFHttpTool::Success s, AFHttpTool::Failure f) {
            AFHttpTool::quitGroupByID(groupId, r, std::move(s), std::move(f));
        },
        receiver, std::move(complete));
}

// Changes the name and introduction at the service and, after a "200", in the allGroups held in
// memory. The database is not written here, and without a completion the reply is not used at all.
void RCDHttpTool::updateGroupById(int groupId, const QString& groupName, const QString& introduce,
                                  const QObject* receiver, BoolCompletion complete) {
    QPointer<RCDHttpTool> self(this);
    AFHttpTool::updateGroupByID(
        groupId, groupName, introduce, receiver,
        [self, groupId, groupName, introduce, complete](const QJsonValue& reply) {
            if (!complete) {
                return;
            }
            if (!RCDReply::isSuccess(reply)) {
                complete(false);
                return;
            }
            if (self) {
                // Group ids are kept as text in the list, so the number 7 is compared as "7".
                const QString id = QString::number(groupId);
                for (core::RCDGroupInfo& group : self->allGroups) {
                    if (group.groupId == id) {
                        group.groupName = groupName;
                        group.introduce = introduce;
                    }
                }
            }
            complete(true);
        },
        [complete](const QString&) {
            if (complete) {
                complete(false);
            }
        });
}

void RCDHttpTool::searchFriendListByEmail(const QString& email, const QObject* receiver,
                                          FriendsCompletion complete) {
    // The result of a search by email may be a single user object as well as a list, hence
    // oneObjectToo; the search by name accepts a list only.
    answerUsers(
        [email](const QObject* r, AFHttpTool::Success s, AFHttpTool::Failure f) {
            AFHttpTool::searchFriendListByEmail(email, r, std::move(s), std::move(f));
        },
        receiver, std::move(complete), /*oneObjectToo=*/true);
}

void RCDHttpTool::searchFriendListByName(const QString& userName, const QObject* receiver,
                                         FriendsCompletion complete) {
    answerUsers(
        [userName](const QObject* r, AFHttpTool::Success s, AFHttpTool::Failure f) {
            AFHttpTool::searchFriendListByName(userName, r, std::move(s), std::move(f));
        },
        receiver, std::move(complete), /*oneObjectToo=*/false);
}

void RCDHttpTool::requestFriend(const QString& userId, const QObject* receiver,
                                BoolCompletion complete) {
    answerYesOrNo(
        [userId](const QObject* r, AFHttpTool::Success s, AFHttpTool::Failure f) {
            AFHttpTool::requestFriend(userId, r, std::move(s), std::move(f));
        },
        receiver, std::move(complete));
}

void RCDHttpTool::processRequestFriend(const QString& userId, bool isAccess,
                                       const QObject* receiver, BoolCompletion complete) {
    answerYesOrNo(
        [userId, isAccess](const QObject* r, AFHttpTool::Success s, AFHttpTool::Failure f) {
            AFHttpTool::processRequestFriend(userId, isAccess, r, std::move(s), std::move(f));
        },
        receiver, std::move(complete));
}

void RCDHttpTool::deleteFriend(const QString& userId, const QObject* receiver,
                               BoolCompletion complete) {
    const QString sentFor = core::Session::shared().userId();
    // complete is copied here, not moved: the first lambda captures it too, and C++ does not fix
    // the order in which arguments are evaluated, so a move could leave that lambda with an empty
    // one.
    answerYesOrNo(
        [userId, complete](const QObject* r, AFHttpTool::Success s, AFHttpTool::Failure f) {
            // Without a completion the reply is not looked at.
            AFHttpTool::deleteFriend(userId, r, complete ? std::move(s) : AFHttpTool::Success(),
                                     std::move(f));
        },
        receiver, complete,
        [userId, sentFor] {
            // Reached only after a "200" and before the completion, so a refused deletion keeps
            // the stored friend.
            if (stillSignedInAs(sentFor)) {
                database().deleteFriendFromDB(userId);
            }
        });
}

// Hands the raw reply to the caller: success here means only that a reply arrived, so the caller
// has to check its code. Nothing is stored.
void RCDHttpTool::updateName(const QString& userName, const QObject* receiver,
                             std::function<void(const QJsonValue& response)> success,
                             std::function<void(const QString& error)> failure) {
    AFHttpTool::updateName(userName, receiver, std::move(success), std::move(failure));
}

// Goes to the service even when the user is stored, and writes the fresh record to the database.
// The failure handler covers only a failed request: after another code or an unreadable user,
// neither handler is called.
void RCDHttpTool::updateUserInfo(const QString& userId, const QObject* receiver,
                                 UserCompletion success,
                                 std::function<void(const QString& error)> failure) {
    const QString sentFor = core::Session::shared().userId();
    AFHttpTool::getUserById(
        userId, receiver,
        [sentFor, success](const QJsonValue& reply) {
            if (!RCDReply::isSuccess(reply)) {
                return;
            }
            const auto user = RCDReply::user(RCDReply::result(reply));
            if (!user) {
                return;
            }
            const kits::im::RCUserInfo record(user->userId, user->name, user->portraitUri);
            // Written before success runs, so a handler that reads the database finds the new
            // record there.
            if (stillSignedInAs(sentFor)) {
                database().insertUserToDB(record);
            }
            if (success) {
                success(record);
            }
        },
        std::move(failure));
}

}  // namespace messages
