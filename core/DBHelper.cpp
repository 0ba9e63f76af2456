#include "core/DBHelper.h"

#include <QDir>
#include <QRegularExpression>

#include "core/Session.h"
#include "platform/Paths.h"

namespace core {

namespace {

struct TableSchema {
    const char* table;
    const char* create;
    const char* index;
};

// Order matters only for the order of creation; each table stands alone.
const TableSchema kSchema[] = {
    {"USERTABLE",
     "CREATE TABLE USERTABLE (id integer PRIMARY KEY autoincrement, userid text,name text, "
     "portraitUri text)",
     "CREATE unique INDEX idx_userid ON USERTABLE(userid);"},
    {"GROUPTABLEV2",
     "CREATE TABLE GROUPTABLEV2 (id integer PRIMARY KEY autoincrement, groupId text,name text, "
     "portraitUri text,inNumber text,maxNumber text ,introduce text ,creatorId "
     "text,creatorTime text, isJoin text)",
     "CREATE unique INDEX idx_groupid ON GROUPTABLEV2(groupId);"},
    {"FRIENDTABLE",
     "CREATE TABLE FRIENDTABLE (id integer PRIMARY KEY autoincrement, userid text,name text, "
     "portraitUri text)",
     "CREATE unique INDEX idx_friendId ON FRIENDTABLE(userid);"},
    {"BLACKTABLE",
     "CREATE TABLE BLACKTABLE (id integer PRIMARY KEY autoincrement, userid text,name text, "
     "portraitUri text)",
     "CREATE unique INDEX idx_blackId ON BLACKTABLE(userid);"},
    {"ZHUANTABLE",
     "CREATE TABLE ZHUANTABLE (id integer PRIMARY KEY autoincrement, zhuanid text, userName "
     "text, titleStr text, moneyStr text, proStr text, cityStr text, statusStr text, timeStr "
     "text, imgStr text)",
     "CREATE unique INDEX idx_zhuanId ON ZHUANTABLE(zhuanid);"},
    {"PHONETABLE",
     "CREATE TABLE PHONETABLE (id integer PRIMARY KEY autoincrement, targetid text, phonenum "
     "text)",
     "CREATE unique INDEX idx_targetId ON PHONETABLE(targetid);"},
};

// The cached queue: the file last opened, kept until another user's file is needed.
std::shared_ptr<DatabaseQueue>& cachedQueue() {
    static std::shared_ptr<DatabaseQueue> queue;
    return queue;
}

}  // namespace

QString DBHelper::databasePathForUser(const QString& userId) {
    // The userid becomes part of a file name: nothing that could leave the folder or name
    // something else.
    static const QRegularExpression plainName(QStringLiteral("^[0-9A-Za-z_-]{1,64}$"));
    if (!plainName.match(userId).hasMatch()) {
        return {};
    }
    return QDir(platform::Paths::documentsDir()).filePath(QStringLiteral("QXFNDB%1").arg(userId));
}

std::shared_ptr<DatabaseQueue> DBHelper::getDatabaseQueue() {
    const QString userId = Session::shared().userId();
    if (userId.isEmpty()) {
        return nullptr;
    }
    // Every operation asks; the userid's check and the path are worked out once per userid.
    static QString lastUserId;
    static QString lastPath;
    if (userId != lastUserId) {
        lastPath = databasePathForUser(userId);
        lastUserId = userId;
    }
    const QString path = lastPath;
    if (path.isNull()) {
        return nullptr;
    }
    std::shared_ptr<DatabaseQueue>& cached = cachedQueue();
    if (cached && cached->path() == path) {
        return cached;
    }
    // Callers still holding the old queue keep it alive until their unit of work ends.
    cached.reset();
    std::shared_ptr<DatabaseQueue> queue = DatabaseQueue::databaseQueueWithPath(path);
    if (!queue) {
        lastUserId.clear();  // work the path out again next time (the folder may be back)
        return nullptr;
    }
    queue->inDatabase([](Database& db) { createMissingTables(db); });
    cached = queue;
    return queue;
}

void DBHelper::createMissingTables(Database& db) {
    // One transaction for the whole schema: one sync of the file instead of twelve. A failing
    // statement is ignored and the next table is handled as usual.
    const bool began = db.beginTransaction();
    for (const TableSchema& schema : kSchema) {
        if (isTableOK(QString::fromLatin1(schema.table), db)) {
            continue;
        }
        db.executeUpdate(QString::fromLatin1(schema.create));
        db.executeUpdate(QString::fromLatin1(schema.index));
    }
    if (began && !db.commit()) {
        db.rollback();
    }
}

bool DBHelper::isTableOK(const QString& tableName, Database& db) {
    ResultSet rs = db.executeQuery(
        QStringLiteral(
            "select count(*) as 'count' from sqlite_master where type ='table' and name = ?"),
        {tableName});
    qint64 count = 0;
    while (rs.next()) {
        count = rs.longLongIntForColumn(QStringLiteral("count"));
    }
    rs.close();
    return count != 0;
}

}  // namespace core
