#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "core/RCDGroupInfo.h"
#include "core/saveDetailModel.h"
#include "kits/im/RCUserInfo.h"

namespace core {

// The one door to the signed-in user's local database: IM users, friends, black list, groups,
// saved transfer orders and the telephone numbers chat partners shared. Every operation takes
// the current user's queue from DBHelper, runs as one unit of work and returns when done.
// While no user is signed in, every operation does nothing: writes write nothing, BOOL answers
// are false, lists are empty and single reads give nothing.
//
// Ids are always bound as text parameters, so a decimal id matches the row stored for it and
// any other text matches only a row stored with exactly that text.
class RCDataBaseManager {
public:
    static RCDataBaseManager& shareInstance();

    // Telephone numbers (PHONETABLE), one per partner.
    void insertPhoneNum(const QString& targetId, const QString& phoneNum);
    void deletePhoneNum(const QString& targetId);
    // The partner's number; an empty QString when none is stored, a null QString when there
    // is no database.
    QString getPhoneNum(const QString& targetId);

    // Saved transfer orders (ZHUANTABLE). Re-saving an order makes it the newest.
    bool insertZhuanToDB(const saveDetailModel& model);
    bool getZhuanFromDB(const QString& zhuanId);
    // Every saved order, oldest first. The argument is not read.
    QList<saveDetailModel> getALLZhuanFromDB(const QString& unused = QString());
    bool deleteZhuanFromDB(const QString& zhuanId);

    // IM users met in chats (USERTABLE).
    void insertUserToDB(const kits::im::RCUserInfo& user);
    std::optional<kits::im::RCUserInfo> getUserByUserId(const QString& userId);
    QList<kits::im::RCUserInfo> getAllUserInfo();

    // Black list (BLACKTABLE).
    void insertBlackListToDB(const kits::im::RCUserInfo& user);
    QList<kits::im::RCUserInfo> getBlackList();
    void removeBlackList(const QString& userId);
    void clearBlackListData();

    // Groups (GROUPTABLEV2). A missing group, or one with an empty group id, writes nothing.
    void insertGroupToDB(const std::optional<RCDGroupInfo>& group);
    std::optional<RCDGroupInfo> getGroupByGroupId(const QString& groupId);
    QList<RCDGroupInfo> getAllGroup();  // ordered by group id as text
    void clearGroupsData();

    // Friends (FRIENDTABLE).
    void insertFriendToDB(const kits::im::RCUserInfo& user);
    QList<kits::im::RCUserInfo> getAllFriends();
    void clearFriendsData();
    void deleteFriendFromDB(const QString& userId);

private:
    RCDataBaseManager() = default;
};

}  // namespace core
