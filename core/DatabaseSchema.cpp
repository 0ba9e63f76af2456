#include "core/DatabaseSchema.h"

#include <QtGlobal>
#include <iterator>

#include "core/DBHelper.h"
#include "core/Database.h"
#include "core/DatabaseQueue.h"

namespace core {

namespace {

struct TableSchema {
    const char* table;
    const char* create;
    const char* index;
};

// Version 1. Order matters only for the order of creation; each table stands alone.
const TableSchema kVersion1Tables[] = {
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

struct Step {
    int version;  // the version the file has once the step ran
    bool (*run)(Database& db);
};

}  // namespace

int DatabaseSchema::version(Database& db) {
    ResultSet rs = db.executeQuery(QStringLiteral("PRAGMA user_version"));
    int found = -1;
    if (rs.next()) {
        found = rs.intForColumn(QStringLiteral("user_version"));
    }
    rs.close();
    return found;
}

bool DatabaseSchema::migrate(DatabaseQueue& queue) {
    static const Step kSteps[] = {
        {1, &DatabaseSchema::createMissingTables},
    };
    static_assert(std::size(kSteps) == kCurrentVersion, "one step per version");

    bool newer = false;
    const bool ok = queue.inTransaction([&](Database& db) {
        // Read inside the transaction, so the decision holds for what this transaction writes.
        const int from = version(db);
        if (from < 0) {
            return false;
        }
        if (from >= kCurrentVersion) {
            newer = from > kCurrentVersion;
            return true;
        }
        for (const Step& step : kSteps) {
            if (step.version > from && !step.run(db)) {
                return false;
            }
        }
        // PRAGMA takes no bound parameters; the value is our own constant.
        return db.executeUpdate(QStringLiteral("PRAGMA user_version = %1").arg(kCurrentVersion));
    });
    if (newer) {
        qWarning("DatabaseSchema: %s is of a later version; left as it is",
                 qPrintable(queue.path()));
    }
    return ok;
}

// Version 0 to 1. A file from before the version was kept has some or all of the tables
// already: those are adopted as they are, rows and all, and only the missing ones are created.
bool DatabaseSchema::createMissingTables(Database& db) {
    for (const TableSchema& schema : kVersion1Tables) {
        if (DBHelper::isTableOK(QString::fromLatin1(schema.table), db)) {
            continue;
        }
        if (!db.executeUpdate(QString::fromLatin1(schema.create)) ||
            !db.executeUpdate(QString::fromLatin1(schema.index))) {
            qWarning("DatabaseSchema: creating %s failed: %s", schema.table,
                     qPrintable(db.lastErrorMessage()));
            return false;
        }
    }
    return true;
}

}  // namespace core
