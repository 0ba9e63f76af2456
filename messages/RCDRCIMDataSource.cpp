/*
 * Answers lookups of users, groups and friends from the signed-in user's database, and turns to
 * the service when the database has nothing to give. Single lookups answer through a completion;
 * the list getters return the stored rows at once and start a refresh if there are none. The cache
 * methods fetch a list and write it to the database, and cacheAllData chains them one after
 * another. Each of them notes the signed-in user before sending and stores the reply only if that
 * user is still signed in. Lookups of the same user share one request through m_waitingForUser.
 */
#include "messages/RCDRCIMDataSource.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

#include "core/Global.h"
#include "core/JsonText.h"
#include "core/RCDataBaseManager.h"
#include "core/Session.h"
#include "kits/im/RCGroup.h"
#include "messages/AFHttpTool.h"
#include "messages/RCDHttpTool.h"
#include "messages/RCDReply.h"
#include "platform/UserDefaults.h"

namespace messages {

namespace {

core::RCDataBaseManager& storedData() {
    return core::RCDataBaseManager::shareInstance();
}

// Runs a step of a chain only while whoever asked for it is still there (a null receiver is
// bound to nothing).
struct ChainReceiver {
    QPointer<const QObject> object;
    // Needed because a null QPointer alone can't tell a receiver that was never given from one
    // that has since been destroyed: the first lets the chain go on, the second stops it.
    bool bound = false;
    explicit ChainReceiver(const QObject* o) : object(o), bound(o != nullptr) {}
    // Check this before passing get() on: for a destroyed receiver get() gives null, which the
    // next request would take as bound to nothing, and it would run for nobody.
    bool alive() const { return !bound || !object.isNull(); }
    const QObject* get() const { return object.data(); }
};

}  // namespace

const QString RCDRCIMDataSource::kNotFirstTimeLogin = QStringLiteral("notFirstTimeLogin");

RCDRCIMDataSource* RCDRCIMDataSource::shareInstance() {
    // Created once and handed to the application object, which deletes it. The first call
    // therefore has to come after that object exists, or the instance gets no parent.
    static RCDRCIMDataSource* source = [] {
        auto* created = new RCDRCIMDataSource();
        created->setParent(QCoreApplication::instance());
        return created;
    }();
    return source;
}

void RCDRCIMDataSource::getUserInfoWithUserId(
    const QString& userId, std::function<void(const kits::im::RCUserInfo&)> completion) {
    // An empty id is answered at once with empty fields, so it neither reaches the database nor
    // becomes a request.
    if (userId.isEmpty()) {
        if (completion) {
            completion(kits::im::RCUserInfo(userId, QStringLiteral(""), QStringLiteral("")));
        }
        return;
    }
    if (const auto stored = storedData().getUserByUserId(userId)) {
        if (completion) {
            completion(*stored);
        }
        return;
    }
    const QString sentFor = core::Session::shared().userId();
    // The signed-in user is part of the key, so an ask made after a change of user doesn't join a
    // request sent for the previous one. The line break keeps the two ids apart: "1" with "23" and
    // "12" with "3" would otherwise both read "123".
    const QString key = sentFor + QLatin1Char('\n') + userId;
    auto waiting = m_waitingForUser.find(key);
    if (waiting != m_waitingForUser.end()) {
        // A request for this user is already under way; its reply answers this completion too, in
        // the order of asking.
        waiting->append(std::move(completion));
        return;
    }
    // Entered before the request is sent, so that its callbacks and later asks find the entry.
    m_waitingForUser.insert(key, {std::move(completion)});
    QPointer<RCDRCIMDataSource> self(this);
    const core::RequestHandle request = core::Global::getData(
        QStringLiteral("/userbase/getuserbaseinfo"), {{QStringLiteral("userids"), userId}}, this,
        [self, key, sentFor](const QJsonValue& data) {
            if (!self) {
                return;
            }
            // Taken out of the map before the reply is read. If the reply turns out to hold no
            // usable user, the waiting completions are dropped without being called.
            const QList<UserCompletion> completions = self->m_waitingForUser.take(key);
            const QJsonArray list = data.toObject().value(QLatin1String("list")).toArray();
            if (list.isEmpty() || !list.at(0).isObject()) {
                return;
            }
            const QJsonObject element = list.at(0).toObject();
            const kits::im::RCUserInfo user(core::jsonText(element, "userid"),
                                            core::jsonText(element, "nickname"),
                                            core::jsonText(element, "avatar"));
            if (user.userId.isEmpty()) {
                return;
            }
            // After a change of user the record isn't stored, yet those who asked still get it
            // below.
            if (RCDHttpTool::stillSignedInAs(sentFor)) {
                storedData().insertUserToDB(user);
            }
            for (const UserCompletion& answer : completions) {
                if (answer) {
                    answer(user);
                }
            }
        },
        [](const QString&) {});
    // However it ended (a failure, a reply that ends the session), later asks ask again.
    request.whenEnded(this, [self, key] {
        if (self) {
            self->m_waitingForUser.remove(key);
        }
    });
}

void RCDRCIMDataSource::getGroupInfoWithGroupId(
    const QString& groupId, std::function<void(const kits::im::RCGroup&)> completion) {
    // Unlike an empty user id, an empty group id gets no answer at all.
    if (groupId.isEmpty()) {
        return;
    }
    // The wrapper is passed even when the caller gave no completion, so a group that isn't stored
    // yet is still fetched and stored.
    RCDHttpTool::shareInstance().getGroupByID(groupId, this,
                                              [completion](const core::RCDGroupInfo& group) {
                                                  if (completion) {
                                                      completion(group);
                                                  }
                                              });
}

void RCDRCIMDataSource::getUserInfoWithUserId(
    const QString& userId, const QString& groupId,
    std::function<void(const kits::im::RCUserInfo&)> completion) {
    // One fixed pair has a name of its own within a group: user "30806" in group "22". For any
    // other pair the completion isn't called, so callers can't wait on it.
    if (!completion || groupId != QLatin1String("22") || userId != QLatin1String("30806")) {
        return;
    }
    completion(kits::im::RCUserInfo(QStringLiteral("30806"), QStringLiteral("我在22群中的名片"),
                                    QString()));
}

QList<kits::im::RCUserInfo> RCDRCIMDataSource::getAllUserInfo(const QObject* receiver,
                                                              std::function<void()> completion) {
    const QList<kits::im::RCUserInfo> users = storedData().getAllUserInfo();
    // The completion belongs to the refresh: with rows stored it is dropped uncalled. With none,
    // the caller gets the empty list now and has to read again once the completion runs.
    if (users.isEmpty()) {
        cacheAllUserInfo(receiver, std::move(completion));
    }
    return users;
}

QList<core::RCDGroupInfo> RCDRCIMDataSource::getAllGroupInfo(const QObject* receiver,
                                                             std::function<void()> completion) {
    const QList<core::RCDGroupInfo> groups = storedData().getAllGroup();
    if (groups.isEmpty()) {
        cacheAllGroup(receiver, std::move(completion));
    }
    return groups;
}

QList<kits::im::RCUserInfo> RCDRCIMDataSource::getAllFriends(const QObject* receiver,
                                                             std::function<void()> completion) {
    const QList<kits::im::RCUserInfo> friends = storedData().getAllFriends();
    if (friends.isEmpty()) {
        cacheAllFriends(receiver, std::move(completion));
    }
    return friends;
}

void RCDRCIMDataSource::cacheAllUserInfo(const QObject* receiver,
                                         std::function<void()> completion) {
    const QString sentFor = core::Session::shared().userId();
    AFHttpTool::getFriendsSuccess(
        receiver,
        [sentFor, completion](const QJsonValue& reply) {
            // Neither another code nor a failed request calls the completion, so cacheAllData goes
            // no further in either case.
            if (!RCDReply::isSuccess(reply)) {
                return;
            }
            if (RCDHttpTool::stillSignedInAs(sentFor)) {
                // Takes every element that reads as a user, whatever its friend status, and adds
                // to the stored users without clearing them first.
                for (const QJsonValue& element : RCDReply::resultList(reply)) {
                    if (const auto user = RCDReply::user(element)) {
                        storedData().insertUserToDB(
                            kits::im::RCUserInfo(user->userId, user->name, user->portraitUri));
                    }
                }
            }
            if (completion) {
                completion();
            }
        },
        {});
}

void RCDRCIMDataSource::cacheAllGroup(const QObject* receiver, std::function<void()> completion) {
    const QString sentFor = core::Session::shared().userId();
    RCDHttpTool::shareInstance().getAllGroupsWithCompletion(
        receiver, [sentFor, completion](const QList<core::RCDGroupInfo>& groups) {
            if (RCDHttpTool::stillSignedInAs(sentFor)) {
                // The list in hand is separate from the rows being cleared. When the request
                // failed it holds the groups that were stored, and the loop writes those back.
                storedData().clearGroupsData();
                for (const core::RCDGroupInfo& group : groups) {
                    storedData().insertGroupToDB(group);
                }
            }
            // Runs even if the user has changed and nothing was stored; it means the step is over,
            // not that rows were written.
            if (completion) {
                completion();
            }
        });
}

void RCDRCIMDataSource::cacheAllFriends(const QObject* receiver, std::function<void()> completion) {
    const QString sentFor = core::Session::shared().userId();
    RCDHttpTool::shareInstance().getFriends(
        receiver, [sentFor, completion](const QList<RCDUserInfo>& friends) {
            if (RCDHttpTool::stillSignedInAs(sentFor)) {
                // Cleared first so that friends missing from the new list don't linger.
                storedData().clearFriendsData();
                for (const RCDUserInfo& friendInfo : friends) {
                    storedData().insertFriendToDB(kits::im::RCUserInfo(
                        friendInfo.userId, friendInfo.name, friendInfo.portraitUri));
                }
            }
            if (completion) {
                completion();
            }
        });
}

void RCDRCIMDataSource::cacheAllData(const QObject* receiver, std::function<void()> completion) {
    QPointer<RCDRCIMDataSource> self(this);
    const ChainReceiver target(receiver);
    // Each step starts from the completion of the one before, so the requests never overlap, and a
    // step that doesn't answer ends the chain there.
    cacheAllUserInfo(receiver, [self, target, completion] {
        if (!self || !target.alive()) {
            return;
        }
        self->cacheAllGroup(target.get(), [self, target, completion] {
            if (!self || !target.alive()) {
                return;
            }
            self->cacheAllFriends(target.get(), [completion] {
                // Set only at the end of the chain, so a run that stopped halfway leaves the flag
                // as it was.
                platform::UserDefaults::standard().setBool(true, kNotFirstTimeLogin);
                if (completion) {
                    completion();
                }
            });
        });
    });
}

void RCDRCIMDataSource::syncGroups() {
    // Neither call has a completion, so the result is seen in the database alone and allGroups
    // keeps its old content. The second call doesn't wait for the first, and stores the joined
    // groups even when the full list can't be had.
    RCDHttpTool::shareInstance().getAllGroupsWithCompletion(this, {});
    RCDHttpTool::shareInstance().getMyGroupsWithBlock(this, {});
}

void RCDRCIMDataSource::syncFriendList(
    const QObject* receiver, std::function<void(const QList<RCDUserInfo>& friends)> completion) {
    // Without a completion the reply isn't looked at, so the stored friends stay unchanged.
    RCDHttpTool::shareInstance().getFriends(receiver, std::move(completion));
}

}  // namespace messages
