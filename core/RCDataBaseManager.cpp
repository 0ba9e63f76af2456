/*
 * Keeps phone numbers, saved orders, IM users, the black list, groups and friends in tables of the
 * current user's database. The table methods all go through update() or query(), which ask
 * DBHelper for the queue on each call, so no queue is held between calls. Values are bound to
 * placeholders, and the FromRow helpers read columns by name and build records from them. An
 * argument list must follow the column order of its REPLACE statement, since nothing else ties the
 * two together.
 */
#include "core/RCDataBaseManager.h"

#include <functional>

#include "core/DBHelper.h"

namespace core {

using kits::im::RCUserInfo;

namespace {

// Runs one statement on the current user's queue; false when there is none or it failed.
bool update(const QString& sql, const QVariantList& args = {}) {
    // The shared pointer keeps the queue in existence until the statement is done, even if its
    // other owners let go of it meanwhile.
    const std::shared_ptr<DatabaseQueue> queue = DBHelper::getDatabaseQueue();
    if (!queue) {
        return false;
    }
    bool ok = false;
    // ok is captured by reference and read right after, which relies on inDatabase() running the
    // block before it returns.
    queue->inDatabase([&](Database& db) { ok = db.executeUpdate(sql, args); });
    return ok;
}

// Runs one query and hands every row to readRow; false when there is no database. A failing
// query reads as no rows.
bool query(const QString& sql, const QVariantList& args,
           const std::function<void(const ResultSet&)>& readRow) {
    const std::shared_ptr<DatabaseQueue> queue = DBHelper::getDatabaseQueue();
    if (!queue) {
        return false;
    }
    queue->inDatabase([&](Database& db) {
        ResultSet rs = db.executeQuery(sql, args);
        // readRow sees the result set while it stands on one row, so it must copy out what it
        // needs; the set is closed before the block ends.
        while (rs.next()) {
            readRow(rs);
        }
        rs.close();
    });
    // True says only that there was a queue. Callers that must tell "no rows" from "no database"
    // use this value, as getPhoneNum() does.
    return true;
}

// Serves the user, black list and friend tables alike, so all three need these column names.
RCUserInfo userFromRow(const ResultSet& rs) {
    return RCUserInfo(rs.stringForColumn(QStringLiteral("userid")),
                      rs.stringForColumn(QStringLiteral("name")),
                      rs.stringForColumn(QStringLiteral("portraitUri")));
}

// The order is that of (userid, name, portraitUri) in the three REPLACE statements that use it.
QVariantList userArgs(const RCUserInfo& user) {
    return {user.userId, user.name, user.portraitUri};
}

// sql takes no arguments and must yield the columns userFromRow() reads. Without a database the
// list is empty.
QList<RCUserInfo> allUsers(const QString& sql) {
    QList<RCUserInfo> users;
    query(sql, {}, [&](const ResultSet& rs) { users.append(userFromRow(rs)); });
    return users;
}

// Some columns and fields differ in name: "name" fills groupName and "inNumber" fills number.
// insertGroupToDB() writes the same pairs, so a renamed column has to change in both.
RCDGroupInfo groupFromRow(const ResultSet& rs) {
    RCDGroupInfo group;
    group.groupId = rs.stringForColumn(QStringLiteral("groupId"));
    group.groupName = rs.stringForColumn(QStringLiteral("name"));
    group.portraitUri = rs.stringForColumn(QStringLiteral("portraitUri"));
    group.number = rs.stringForColumn(QStringLiteral("inNumber"));
    group.maxNumber = rs.stringForColumn(QStringLiteral("maxNumber"));
    group.introduce = rs.stringForColumn(QStringLiteral("introduce"));
    group.creatorId = rs.stringForColumn(QStringLiteral("creatorId"));
    group.creatorTime = rs.stringForColumn(QStringLiteral("creatorTime"));
    group.isJoin = rs.boolForColumn(QStringLiteral("isJoin"));
    return group;
}

// The order's id is stored as "zhuanid" but held as saveOrderId; the other columns share their
// fields' names.
saveDetailModel zhuanFromRow(const ResultSet& rs) {
    saveDetailModel model;
    model.saveOrderId = rs.stringForColumn(QStringLiteral("zhuanid"));
    model.userName = rs.stringForColumn(QStringLiteral("userName"));
    model.titleStr = rs.stringForColumn(QStringLiteral("titleStr"));
    model.moneyStr = rs.stringForColumn(QStringLiteral("moneyStr"));
    model.proStr = rs.stringForColumn(QStringLiteral("proStr"));
    model.cityStr = rs.stringForColumn(QStringLiteral("cityStr"));
    model.statusStr = rs.stringForColumn(QStringLiteral("statusStr"));
    model.timeStr = rs.stringForColumn(QStringLiteral("timeStr"));
    model.imgStr = rs.stringForColumn(QStringLiteral("imgStr"));
    return model;
}

}  // namespace

RCDataBaseManager& RCDataBaseManager::shareInstance() {
    static RCDataBaseManager instance;  // created once, even with concurrent first calls
    return instance;
}

// Telephone numbers

void RCDataBaseManager::insertPhoneNum(const QString& targetId, const QString& phoneNum) {
    // REPLACE removes a row that clashes on a primary or unique key before it inserts, so a second
    // save for one target overwrites the first only through such a key on the table.
    update(QStringLiteral("REPLACE INTO PHONETABLE (targetid, phonenum) VALUES (?, ?)"),
           {targetId, phoneNum});
}

void RCDataBaseManager::deletePhoneNum(const QString& targetId) {
    update(QStringLiteral("DELETE FROM PHONETABLE WHERE targetid=?"), {targetId});
}

QString RCDataBaseManager::getPhoneNum(const QString& targetId) {
    QString phoneNum = QStringLiteral("");  // empty, not null: there is a database
    const bool opened = query(QStringLiteral("SELECT * FROM PHONETABLE where targetid = ?"),
                              {targetId}, [&](const ResultSet& rs) {
                                  // A NULL number still reads as "no number", not "no database".
                                  phoneNum = rs.stringForColumn(QStringLiteral("phonenum"));
                                  if (phoneNum.isNull()) {
                                      phoneNum = QStringLiteral("");
                                  }
                              });
    // There are three results: a null string without a database, an empty but non-null one when no
    // number is stored, and otherwise the number. Callers can tell the first two apart with
    // isNull().
    return opened ? phoneNum : QString();
}

// Saved transfer orders

bool RCDataBaseManager::insertZhuanToDB(const saveDetailModel& model) {
    // Nine columns, nine placeholders and nine arguments have to stay in step; a new field needs
    // adding to all three and to zhuanFromRow().
    return update(QStringLiteral("REPLACE INTO ZHUANTABLE (zhuanid, userName, titleStr, "
                                 "moneyStr, proStr, cityStr, statusStr, timeStr, imgStr) VALUES "
                                 "(?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {model.saveOrderId, model.userName, model.titleStr, model.moneyStr, model.proStr,
                   model.cityStr, model.statusStr, model.timeStr, model.imgStr});
}

// Tells whether an order is saved; it does not return the order. found stays false without a
// database or after a failed query too, so false does not prove that the order is absent.
bool RCDataBaseManager::getZhuanFromDB(const QString& zhuanId) {
    bool found = false;
    bool firstRow = true;
    query(QStringLiteral("SELECT count(*) FROM ZHUANTABLE WHERE zhuanid=?"), {zhuanId},
          [&](const ResultSet& rs) {
              if (firstRow) {
                  // The column is looked up by the expression's own text, so it must match the
                  // SELECT exactly. A count of "1" becomes 1 and gives true, "0" gives false.
                  found = rs.stringForColumn(QStringLiteral("count(*)")).toLongLong() > 0;
                  firstRow = false;
              }
          });
    return found;
}

// The argument has no effect: every saved order is returned. There is no ORDER BY, so callers
// should not rely on the order of the rows.
QList<saveDetailModel> RCDataBaseManager::getALLZhuanFromDB(const QString& unused) {
    Q_UNUSED(unused);
    QList<saveDetailModel> models;
    query(QStringLiteral("SELECT * FROM ZHUANTABLE"), {},
          [&](const ResultSet& rs) { models.append(zhuanFromRow(rs)); });
    return models;
}

bool RCDataBaseManager::deleteZhuanFromDB(const QString& zhuanId) {
    return update(QStringLiteral("DELETE FROM ZHUANTABLE WHERE zhuanid=?"), {zhuanId});
}

// IM users

void RCDataBaseManager::insertUserToDB(const RCUserInfo& user) {
    update(QStringLiteral("REPLACE INTO USERTABLE (userid, name, portraitUri) VALUES (?, ?, ?)"),
           userArgs(user));
}

// An empty optional means no such user, no database or a failed query alike. If several rows
// matched, the last one read would win.
std::optional<RCUserInfo> RCDataBaseManager::getUserByUserId(const QString& userId) {
    std::optional<RCUserInfo> user;
    query(QStringLiteral("SELECT * FROM USERTABLE where userid = ?"), {userId},
          [&](const ResultSet& rs) { user = userFromRow(rs); });
    return user;
}

QList<RCUserInfo> RCDataBaseManager::getAllUserInfo() {
    return allUsers(QStringLiteral("SELECT * FROM USERTABLE"));
}

// Black list

void RCDataBaseManager::insertBlackListToDB(const RCUserInfo& user) {
    update(QStringLiteral("REPLACE INTO BLACKTABLE (userid, name, portraitUri) VALUES (?, ?, ?)"),
           userArgs(user));
}

QList<RCUserInfo> RCDataBaseManager::getBlackList() {
    return allUsers(QStringLiteral("SELECT * FROM BLACKTABLE"));
}

void RCDataBaseManager::removeBlackList(const QString& userId) {
    update(QStringLiteral("DELETE FROM BLACKTABLE WHERE userid=?"), {userId});
}

void RCDataBaseManager::clearBlackListData() {
    // Without a WHERE clause this removes every row but keeps the table, so later inserts still
    // work.
    update(QStringLiteral("DELETE FROM BLACKTABLE"));
}

// Groups

void RCDataBaseManager::insertGroupToDB(const std::optional<RCDGroupInfo>& group) {
    // A missing group or one without an id is dropped silently, so no row is ever written here
    // under an empty id.
    if (!group || group->groupId.isEmpty()) {
        return;
    }
    // isJoin is bound as the text "1" or "0" and read back as a bool in groupFromRow(). The
    // remaining values are bound as they stand in the record.
    update(QStringLiteral("REPLACE INTO GROUPTABLEV2 (groupId, "
                          "name,portraitUri,inNumber,maxNumber,introduce,creatorId,creatorTime,"
                          "isJoin) VALUES (?,?,?,?,?,?,?,?,?)"),
           {group->groupId, group->groupName, group->portraitUri, group->number, group->maxNumber,
            group->introduce, group->creatorId, group->creatorTime,
            QString::number(group->isJoin ? 1 : 0)});
}

std::optional<RCDGroupInfo> RCDataBaseManager::getGroupByGroupId(const QString& groupId) {
    std::optional<RCDGroupInfo> group;
    query(QStringLiteral("SELECT * FROM GROUPTABLEV2 where groupId = ?"), {groupId},
          [&](const ResultSet& rs) { group = groupFromRow(rs); });
    return group;
}

QList<RCDGroupInfo> RCDataBaseManager::getAllGroup() {
    QList<RCDGroupInfo> groups;
    // Sorting by id makes the order repeatable from one call to the next, unlike the user lists,
    // which ask for none.
    query(QStringLiteral("SELECT * FROM GROUPTABLEV2 ORDER BY groupId"), {},
          [&](const ResultSet& rs) { groups.append(groupFromRow(rs)); });
    return groups;
}

void RCDataBaseManager::clearGroupsData() {
    update(QStringLiteral("DELETE FROM GROUPTABLEV2"));
}

// Friends

void RCDataBaseManager::insertFriendToDB(const RCUserInfo& user) {
    // Friends have a table of their own, so adding or removing one here leaves the same person's
    // rows in USERTABLE and BLACKTABLE as they were.
    update(QStringLiteral("REPLACE INTO FRIENDTABLE (userid, name, portraitUri) VALUES (?, ?, ?)"),
           userArgs(user));
}

QList<RCUserInfo> RCDataBaseManager::getAllFriends() {
    return allUsers(QStringLiteral("SELECT * FROM FRIENDTABLE"));
}

void RCDataBaseManager::clearFriendsData() {
    update(QStringLiteral("DELETE FROM FRIENDTABLE"));
}

void RCDataBaseManager::deleteFriendFromDB(const QString& userId) {
    update(QStringLiteral("DELETE FROM FRIENDTABLE WHERE userid=?"), {userId});
}

}  // namespace core
