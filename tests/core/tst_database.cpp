// The per-user local database: file naming and schema in real SQLite files, user switches,
// every manager operation, hostile ids and userids.

#include <sqlite3.h>
#include <QDir>
#include <QDirIterator>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include "core/DBHelper.h"
#include "core/RCDGroupInfo.h"
#include "core/RCDataBaseManager.h"
#include "core/Session.h"
#include "core/StatementCache.h"
#include "core/saveDetailModel.h"
#include "kits/im/RCUserInfo.h"
#include "platform/Paths.h"
#include "support/SavedOrders.h"
#include "support/SqliteFile.h"
#include "support/TestEnvironment.h"

using core::DBHelper;
using core::RCDataBaseManager;
using core::RCDGroupInfo;
using core::saveDetailModel;
using kits::im::RCUserInfo;
using testsupport::RawDb;
using testsupport::savedOrder;

namespace {

// Drives the per-user SQLite database through RCDataBaseManager and DBHelper, and reads the same
// files through a separate raw connection to see what was really written. The userid in the shared
// session decides which file the next database call opens, so a test signs in first and then calls
// the manager. The queue outlives a test, and so do the files, which is why many tests use a
// userid of their own. The tables, create statements and indexes listed at the top are the
// expected schema.
const QStringList kTables = {"USERTABLE",  "GROUPTABLEV2", "FRIENDTABLE",
                             "BLACKTABLE", "ZHUANTABLE",   "PHONETABLE"};

// SQLite keeps the text of a create statement in sqlite_master, so these strings must match the
// code's own down to the odd spacing, as in "maxNumber text ,introduce text".
const QHash<QString, QString> kCreateStatements = {
    {"USERTABLE",
     "CREATE TABLE USERTABLE (id integer PRIMARY KEY autoincrement, userid text,name text, "
     "portraitUri text)"},
    {"GROUPTABLEV2",
     "CREATE TABLE GROUPTABLEV2 (id integer PRIMARY KEY autoincrement, groupId text,name text, "
     "portraitUri text,inNumber text,maxNumber text ,introduce text ,creatorId "
     "text,creatorTime text, isJoin text)"},
    {"FRIENDTABLE",
     "CREATE TABLE FRIENDTABLE (id integer PRIMARY KEY autoincrement, userid text,name text, "
     "portraitUri text)"},
    {"BLACKTABLE",
     "CREATE TABLE BLACKTABLE (id integer PRIMARY KEY autoincrement, userid text,name text, "
     "portraitUri text)"},
    {"ZHUANTABLE", testsupport::kZhuanTableCreate},
    {"PHONETABLE",
     "CREATE TABLE PHONETABLE (id integer PRIMARY KEY autoincrement, targetid text, phonenum "
     "text)"},
};

// index name -> "table(column)"
const QMap<QString, QString> kIndexes = {
    {"idx_userid", "USERTABLE(userid)"},     {"idx_groupid", "GROUPTABLEV2(groupId)"},
    {"idx_friendId", "FRIENDTABLE(userid)"}, {"idx_blackId", "BLACKTABLE(userid)"},
    {"idx_zhuanId", "ZHUANTABLE(zhuanid)"},  {"idx_targetId", "PHONETABLE(targetid)"},
};

// Replaces the session's user record and opens nothing; the next database call does that. It takes
// a QJsonValue because the id may arrive as text or as a number.
void signIn(const QJsonValue& userid) {
    core::Session::shared().userInfo = QJsonObject{{"userid", userid}, {"nickname", "顾问"}};
}

// Without a userid no queue is handed out. The queue already open is not dropped by this, as
// sameUserReusesQueueAcrossSignOut shows.
void signOut() {
    core::Session::shared().userInfo = QJsonObject();
}

QString documents() {
    return platform::Paths::documentsDir();
}

// Joins prefix and id without any check, so it fits the ids that the code accepts.
QString fileOf(const QString& userid) {
    return QDir(documents()).filePath(QStringLiteral("QXFNDB") + userid);
}

// Every file and folder under the test's private root, to prove nothing was created.
QStringList allEntries() {
    QStringList out;
    QDirIterator it(testsupport::tempRoot(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        out.append(it.next());
    }
    // QDirIterator promises no order, so the list is sorted to let two snapshots of the same tree
    // compare equal.
    out.sort();
    return out;
}

// Keeps the order of the list, so callers check the order of the rows along with their content.
QStringList orderIds(const QList<saveDetailModel>& list) {
    QStringList ids;
    for (const saveDetailModel& m : list) {
        ids.append(m.saveOrderId);
    }
    return ids;
}

QStringList userIds(const QList<RCUserInfo>& list) {
    QStringList ids;
    for (const RCUserInfo& u : list) {
        ids.append(u.userId);
    }
    return ids;
}

}  // namespace

// A slot ending in _data supplies the rows for the slot named before it, and Qt Test runs that
// slot once per row. Slots run in the order they are declared here.
class TestDatabase : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test and every data row, so none of them starts with the user that the one
    // before left signed in.
    void init() { signOut(); }

    // Has to stay first: it requires that no QXFNDB entry exists yet, and the tests after it leave
    // such files behind.
    void noDatabaseBeforeSignIn();
    void firstOperationCreatesFileAndSchema_data();
    void firstOperationCreatesFileAndSchema();
    void fileAndFolderAreTheOwnersOnly_data();
    void fileAndFolderAreTheOwnersOnly();
    void sameUserReusesQueueAcrossSignOut();
    void switchingUsersKeepsEachUsersRows();
    void existingTableIsLeftAsItIs();
    void unopenableFileGivesNoDatabaseAndIsRetried();
    void isTableOK_data();
    void isTableOK();
    void unsafeUseridOpensNothing_data();
    void unsafeUseridOpensNothing();
    void queueTransactionsAndNestedUse();
    void preparedStatementsAreReused();

    void phoneNumbers();
    void savedOrders();
    void resavedOrderBecomesNewest();
    void imUsers();
    void userLists_data();
    void userLists();
    void groups();
    void hostileIdsChangeAndMatchNothing_data();
    void hostileIdsChangeAndMatchNothing();
};

void TestDatabase::noDatabaseBeforeSignIn() {
    const QStringList before = allEntries();
    auto& db = RCDataBaseManager::shareInstance();

    QVERIFY(!DBHelper::getDatabaseQueue());
    QVERIFY(db.getPhoneNum("2001").isNull());  // nothing, not the empty string
    QVERIFY(!db.insertZhuanToDB(savedOrder("8812")));
    QVERIFY(!db.getZhuanFromDB("8812"));
    QVERIFY(!db.deleteZhuanFromDB("8812"));
    QVERIFY(db.getALLZhuanFromDB("").isEmpty());
    // This insert returns nothing, so its lack of effect shows in the read on the next line and in
    // the unchanged folder tree at the end.
    db.insertUserToDB(RCUserInfo("1", "a", "p"));
    QVERIFY(!db.getUserByUserId("1"));
    QVERIFY(db.getAllUserInfo().isEmpty());
    RCDGroupInfo group;
    group.groupId = "g1";
    db.insertGroupToDB(group);
    QVERIFY(!db.getGroupByGroupId("g1"));
    QVERIFY(db.getAllGroup().isEmpty());
    QVERIFY(db.getAllFriends().isEmpty());
    QVERIFY(db.getBlackList().isEmpty());

    QCOMPARE(allEntries(), before);
    // Equal snapshots would also hold if a database had been there from the start; this rules that
    // out.
    QVERIFY(QDir(documents()).entryList({"QXFNDB*"}, QDir::AllEntries).isEmpty());
}

void TestDatabase::firstOperationCreatesFileAndSchema_data() {
    QTest::addColumn<QJsonValue>("userid");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("text id") << QJsonValue("1024") << "QXFNDB1024";
    // Names the same file as the row above: a JSON number must give "1024" and no decimal point or
    // exponent.
    QTest::newRow("number id renders as decimal text") << QJsonValue(1024) << "QXFNDB1024";
    // Four characters repeated sixteen times make 64, one less than the 65 that
    // unsafeUseridOpensNothing expects to be refused.
    const QString longId = QString("Ab_-").repeated(16);  // 64 characters: the longest allowed
    QTest::newRow("64 letters, digits, _ and -") << QJsonValue(longId) << "QXFNDB" + longId;
}

void TestDatabase::firstOperationCreatesFileAndSchema() {
    QFETCH(QJsonValue, userid);
    QFETCH(QString, fileName);
    signIn(userid);

    // A plain read is enough to create the file with its whole schema; no insert has to come
    // first.
    QCOMPARE(RCDataBaseManager::shareInstance().getPhoneNum("nobody"), QString(""));
    const QString path = QDir(documents()).filePath(fileName);
    QVERIFY(QFileInfo(path).isFile());

    RawDb raw(path);
    QVERIFY(raw.isOpen());
    // The filter leaves out SQLite's own tables, such as sqlite_sequence, which it adds as soon as
    // a table uses autoincrement.
    QStringList tables = raw.column(
        "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'");
    QCOMPARE(tables, kTables);  // created in this order
    for (const QString& table : kTables) {
        QCOMPARE(raw.column("SELECT sql FROM sqlite_master WHERE name=?", {table}),
                 QStringList{kCreateStatements.value(table)});
    }
    // Indexes that SQLite makes by itself have no SQL text, so this condition keeps those created
    // by a statement.
    const QList<QStringList> indexes =
        raw.rows("SELECT name, tbl_name FROM sqlite_master WHERE type='index' AND sql NOT NULL");
    QCOMPARE(indexes.size(), kIndexes.size());
    for (const QStringList& index : indexes) {
        QVERIFY2(kIndexes.contains(index.at(0)), qPrintable(index.at(0)));
        const QString expected = kIndexes.value(index.at(0));
        // The added bracket makes the whole table name count, so a name that is merely the start
        // of another does not pass.
        QVERIFY(expected.startsWith(index.at(1) + "("));
        // Unique, on exactly the natural key.
        QCOMPARE(raw.column("SELECT \"unique\" FROM pragma_index_list(?) WHERE name=?",
                            {index.at(1), index.at(0)}),
                 QStringList{"1"});
        const QStringList columns =
            raw.column("SELECT name FROM pragma_index_info(?)", {index.at(0)});
        // Rebuilds the form used in kIndexes: for idx_userid, "USERTABLE" and the column "userid"
        // give "USERTABLE(userid)". A second column in the index would appear after a comma and
        // fail the comparison.
        QCOMPARE(index.at(1) + "(" + columns.join(",") + ")", expected);
    }

    // Later operations reuse the queue: nothing is opened again.
    const auto queue = DBHelper::getDatabaseQueue();
    QVERIFY(queue);
    QCOMPARE(queue->path(), path);
    RCDataBaseManager::shareInstance().insertPhoneNum("2001", "13800000000");
    QCOMPARE(DBHelper::getDatabaseQueue(), queue);
}

// The rows use different userids, so the second one opens a file itself instead of meeting the
// queue left by the first.
void TestDatabase::fileAndFolderAreTheOwnersOnly_data() {
    QTest::addColumn<bool>("older");
    QTest::addColumn<QString>("userid");
    QTest::newRow("new file") << false << "8192";
    QTest::newRow("older file readable by all") << true << "8193";
}

// The user's contacts and messages: nobody else on the machine may read them.
void TestDatabase::fileAndFolderAreTheOwnersOnly() {
    QFETCH(bool, older);
    QFETCH(QString, userid);
    const QString path = fileOf(userid);
    // On Unix, Qt reports the rights of the owner and those of the current user as separate flags.
    // The process owns the file, so both sets are needed for an exact match; together they mean
    // mode 0600.
    constexpr QFileDevice::Permissions ownerFile = QFileDevice::ReadOwner |
                                                   QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                                   QFileDevice::WriteUser;
    // Stands for mode 0755: the owner may do everything, group and others may read and enter.
    // Write access for group and others is not part of it.
    constexpr QFileDevice::Permissions all =
        ownerFile | QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ReadGroup |
        QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    // A leftover file would turn the "new file" row into a test of an existing one. The result is
    // ignored because usually there is nothing to remove.
    QFile::remove(path);
    if (older) {
        QVERIFY(RawDb(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE).exec("CREATE TABLE t (x)"));
        QVERIFY(QFile::setPermissions(path,
                                      ownerFile | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        // Loosens the folder too, so that the check at the end cannot pass merely because an
        // earlier test had already narrowed it.
        QVERIFY(QFile::setPermissions(documents(), all));
    }
    signIn(userid);
    RCDataBaseManager::shareInstance().insertPhoneNum("2001", "13800000000");
    QCOMPARE(RCDataBaseManager::shareInstance().getPhoneNum("2001"), QString("13800000000"));
    QCOMPARE(QFile::permissions(path), ownerFile);
    // Taking the group and other flags from 0755 leaves 0700. The owner keeps the execute right,
    // without which the folder could not be entered.
    QCOMPARE(QFile::permissions(QFileInfo(path).absolutePath()),
             all & ~(QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                     QFileDevice::ExeOther));
}

// Signing out hides the queue but does not discard it: the same user gets the identical queue
// back, and the file is not opened a second time.
void TestDatabase::sameUserReusesQueueAcrossSignOut() {
    signIn("1024");
    const auto queue = DBHelper::getDatabaseQueue();
    QVERIFY(queue);
    signOut();
    QVERIFY(!DBHelper::getDatabaseQueue());
    signIn("1024");
    QCOMPARE(DBHelper::getDatabaseQueue(), queue);
}

// Order 7001 belongs to user 1024 and order 7002 to user 1025, and neither may show up for the
// other. A change of user gives up the earlier queue, so the return to 1024 yields a new one,
// unlike a mere sign-out.
void TestDatabase::switchingUsersKeepsEachUsersRows() {
    auto& db = RCDataBaseManager::shareInstance();
    signIn("1024");
    QVERIFY(db.insertZhuanToDB(savedOrder("7001")));
    const auto first = DBHelper::getDatabaseQueue();

    // There is no sign-out in between: the changed userid alone must move the next call to the
    // other file.
    signIn("1025");
    QVERIFY(!db.getZhuanFromDB("7001"));
    QVERIFY(db.insertZhuanToDB(savedOrder("7002")));
    QCOMPARE(DBHelper::getDatabaseQueue()->path(), fileOf("1025"));
    QVERIFY(QFileInfo(fileOf("1025")).isFile());

    signIn("1024");
    QVERIFY(db.getZhuanFromDB("7001"));
    QVERIFY(!db.getZhuanFromDB("7002"));
    QCOMPARE(DBHelper::getDatabaseQueue()->path(), fileOf("1024"));
    QVERIFY(DBHelper::getDatabaseQueue() != first);  // the file was opened again

    // Reads the file of 1025 while 1024 is signed in, and so proves on disk that 7001 was not
    // written there.
    QCOMPARE(RawDb(fileOf("1025")).column("SELECT zhuanid FROM ZHUANTABLE"), QStringList{"7002"});
}

void TestDatabase::existingTableIsLeftAsItIs() {
    // An older file: USERTABLE exists with another shape and no unique index.
    const QString legacySql =
        "CREATE TABLE USERTABLE (id integer PRIMARY KEY autoincrement, userid text, name text, "
        "portraitUri text, note text)";
    {
        // The inner block ends this connection's life before the manager opens the file, so the
        // manager finds a finished older database.
        RawDb raw(fileOf("2048"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        QVERIFY(raw.exec(legacySql.toUtf8().constData()));
    }
    signIn("2048");
    auto& db = RCDataBaseManager::shareInstance();
    db.insertUserToDB(RCUserInfo("u1", "First", "p1"));
    db.insertUserToDB(RCUserInfo("u1", "Second", "p2"));

    RawDb raw(fileOf("2048"));
    QCOMPARE(raw.column("SELECT sql FROM sqlite_master WHERE name='USERTABLE'"),
             QStringList{legacySql});
    // A table that already exists is skipped together with its index, while the missing tables are
    // created with theirs, as the next check shows for PHONETABLE.
    QVERIFY(raw.column("SELECT name FROM sqlite_master WHERE name='idx_userid'").isEmpty());
    QCOMPARE(raw.column("SELECT name FROM sqlite_master WHERE name IN ('PHONETABLE', "
                        "'idx_targetId') ORDER BY name"),
             (QStringList{"PHONETABLE", "idx_targetId"}));
    // Six is the old USERTABLE plus the five tables that were missing.
    QCOMPARE(raw.column("SELECT count(*) FROM sqlite_master WHERE type='table' AND name NOT LIKE "
                        "'sqlite_%'"),
             QStringList{"6"});

    // Without the unique index both rows stay; a single read gives the last one.
    QCOMPARE(raw.column("SELECT count(*) FROM USERTABLE WHERE userid='u1'"), QStringList{"2"});
    QCOMPARE(db.getUserByUserId("u1"), RCUserInfo("u1", "Second", "p2"));
}

// A failed open is not remembered. As soon as the obstacle is gone, the next operation opens the
// file by itself, without another sign-in.
void TestDatabase::unopenableFileGivesNoDatabaseAndIsRetried() {
    // A folder where the file should be: SQLite cannot open it.
    QVERIFY(QDir(documents()).mkdir("QXFNDB4096"));
    signIn("4096");
    auto& db = RCDataBaseManager::shareInstance();
    QVERIFY(!DBHelper::getDatabaseQueue());
    QVERIFY(db.getPhoneNum("2001").isNull());
    QVERIFY(!db.insertZhuanToDB(savedOrder("1")));

    QVERIFY(QDir(documents()).rmdir("QXFNDB4096"));
    QVERIFY(db.insertZhuanToDB(savedOrder("1")));
    QVERIFY(db.getZhuanFromDB("1"));
}

void TestDatabase::isTableOK_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    QTest::newRow("table") << "ZHUANTABLE" << true;
    // Indexes and views are listed in sqlite_master beside the tables, so a lookup by name alone
    // would answer true for this row and the next.
    QTest::newRow("index only") << "idx_zhuanId" << false;
    QTest::newRow("view only") << "ZHUANVIEW" << false;
    QTest::newRow("unknown") << "NOSUCHTABLE" << false;
    // Pasted into a quoted SQL text, this name would end the quote and add a condition that is
    // true for all rows. Passed as a value, it is just an unknown name.
    QTest::newRow("quote in the name") << "ZHUANTABLE' OR '1'='1" << false;
}

void TestDatabase::isTableOK() {
    QFETCH(QString, name);
    QFETCH(bool, exists);
    signIn("1024");
    const auto queue = DBHelper::getDatabaseQueue();
    QVERIFY(queue);
    // Starts as the wrong answer, so the test fails if the unit of work is not run at all.
    bool answer = !exists;
    queue->inDatabase([&](core::Database& db) {
        // All rows of this test share the file of user 1024, so from the second row on the view is
        // already there.
        db.executeUpdate("CREATE VIEW IF NOT EXISTS ZHUANVIEW AS SELECT * FROM ZHUANTABLE");
        answer = DBHelper::isTableOK(name, db);
    });
    QCOMPARE(answer, exists);
}

void TestDatabase::unsafeUseridOpensNothing_data() {
    QTest::addColumn<QString>("userid");
    QTest::newRow("parent folder") << "../x";
    QTest::newRow("sub folder") << "a/b";
    QTest::newRow("absolute") << "/tmp/QXFNDBx";
    // The rule concerns characters, not just paths that leave the folder: "QXFNDB.." and "QXFNDB10
    // 24" would be valid file names, yet both ids are refused.
    QTest::newRow("dots") << "..";
    QTest::newRow("space") << "10 24";
    // In an SQLite URI file name, the part after the question mark is read as options, and this
    // one would ask for a database in memory.
    QTest::newRow("uri options") << "x?mode=memory";
    QTest::newRow("65 characters") << QString(65, QChar('7'));
    QTest::newRow("non-ASCII") << "用户";
}

void TestDatabase::unsafeUseridOpensNothing() {
    QFETCH(QString, userid);
    signIn("1024");
    // A queue for 1024 is open before the bad id arrives, which lets the test show that the
    // refused user is not served from the previous user's database.
    const auto previous = DBHelper::getDatabaseQueue();
    // Taken after 1024's file exists, so any difference later comes from the refused id.
    const QStringList before = allEntries();

    signIn(userid);
    auto& db = RCDataBaseManager::shareInstance();
    QVERIFY(!DBHelper::getDatabaseQueue());
    QVERIFY(!db.insertZhuanToDB(savedOrder("9")));
    QVERIFY(db.getPhoneNum("2001").isNull());
    QVERIFY(db.getALLZhuanFromDB().isEmpty());
    QCOMPARE(allEntries(), before);
    QVERIFY(!QFileInfo::exists(QDir(documents()).filePath("../QXFNDB" + userid)));

    signIn("1024");
    // A refused id leaves the kept queue in place, whereas switching to another accepted user
    // replaces it.
    QCOMPARE(DBHelper::getDatabaseQueue(), previous);
}

void TestDatabase::queueTransactionsAndNestedUse() {
    signIn("1024");
    const auto queue = DBHelper::getDatabaseQueue();
    QVERIFY(queue);
    // Other tests write to the file of user 1024 as well, for example the number for "2001", so
    // the count covers just the ids starting with "tx".
    const QString count = "SELECT count(*) FROM PHONETABLE WHERE targetid LIKE 'tx%'";
    const auto insertTwo = [](core::Database& db) {
        // The second statement runs only if the first succeeded, and the combined result is what
        // tells inTransaction to commit or roll back.
        return db.executeUpdate("REPLACE INTO PHONETABLE (targetid, phonenum) VALUES (?, ?)",
                                {"tx1", "1"}) &&
               db.executeUpdate("REPLACE INTO PHONETABLE (targetid, phonenum) VALUES (?, ?)",
                                {"tx2", QVariant()});
    };

    QVERIFY(!queue->inTransaction([&](core::Database& db) {
        insertTwo(db);
        return false;  // rolled back
    }));
    // A separate connection sees committed rows alone, so this reads what the transaction really
    // left in the file.
    QCOMPARE(RawDb(fileOf("1024")).column(count), QStringList{"0"});
    QVERIFY(queue->inTransaction(insertTwo));
    QCOMPARE(RawDb(fileOf("1024")).column(count), QStringList{"2"});
    // The phone number of "tx2" was bound as an invalid QVariant, which is stored as NULL, and it
    // still reads as empty text.
    QCOMPARE(RCDataBaseManager::shareInstance().getPhoneNum("tx2"), QString(""));

    // Too few values for the statement's parameters: refused, nothing written.
    bool ran = true;
    // Has to be announced before the call that warns. Qt Test also fails the test if the expected
    // message does not come, so this checks the warning itself.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("1 values for 2 parameters"));
    queue->inDatabase([&](core::Database& db) {
        ran =
            db.executeUpdate("REPLACE INTO PHONETABLE (targetid, phonenum) VALUES (?, ?)", {"tx3"});
    });
    QVERIFY(!ran);

    // A unit of work that uses its own queue again is refused instead of waiting forever.
    bool innerRan = false;
    queue->inDatabase([&](core::Database&) {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refused"));
        queue->inDatabase([&](core::Database&) { innerRan = true; });
    });
    QVERIFY(!innerRan);
    // The refused update used "tx3", which the pattern would count, so a total of 2 shows that
    // nothing was written.
    QCOMPARE(RawDb(fileOf("1024")).column(count), QStringList{"2"});
}

void TestDatabase::preparedStatementsAreReused() {
    signIn("7070");
    const auto queue = DBHelper::getDatabaseQueue();
    QVERIFY(queue);
    auto& manager = RCDataBaseManager::shareInstance();
    // The statements the connection holds (kept ones included).
    const auto statements = [&] {
        int n = 0;
        queue->inDatabase([&](core::Database& db) {
            // sqlite3_next_stmt starts from null and walks through the prepared statements of this
            // connection, so the count includes idle ones that are kept for reuse.
            for (sqlite3_stmt* st = sqlite3_next_stmt(db.sqliteHandle(), nullptr); st;
                 st = sqlite3_next_stmt(db.sqliteHandle(), st)) {
                ++n;
            }
        });
        return n;
    };
    QVERIFY(manager.insertZhuanToDB(savedOrder("c00")));
    QVERIFY(manager.getZhuanFromDB("c00"));
    QCOMPARE(manager.getALLZhuanFromDB().size(), 1);
    // The three calls above have each prepared their statement by now. The loop repeats the same
    // operations with other values, so the number must not grow.
    const int held = statements();
    for (int i = 0; i < 40; ++i) {
        // Two digits make the order of the text equal to the order of the numbers, which the
        // sorted query further down relies on. The first round saves "c00" again, so 40 orders
        // remain and not 41.
        const QString id = QString::asprintf("c%02d", i);
        QVERIFY(manager.insertZhuanToDB(savedOrder(id)));
        QVERIFY(manager.getZhuanFromDB(id));
        QVERIFY(!manager.getZhuanFromDB(id + "x"));  // the last run's value is gone
    }
    QCOMPARE(manager.getALLZhuanFromDB().size(), 40);
    QCOMPARE(statements(), held);

    queue->inDatabase([&](core::Database& db) {
        // The same text while its rows are being read: a statement of its own.
        const QString all = "SELECT zhuanid FROM ZHUANTABLE ORDER BY zhuanid";
        // This result set is still being read when the same text is run inside the loop. Sharing
        // one statement would restart the outer reading: the inner query must begin at "c00" every
        // time while the outer one moves on from "c00" to "c39".
        core::ResultSet outer = db.executeQuery(all);
        int rows = 0;
        while (outer.next()) {
            core::ResultSet inner = db.executeQuery(all);
            QVERIFY(inner.next());
            QCOMPARE(inner.stringForColumn("zhuanid"), QString("c00"));
            QCOMPARE(outer.stringForColumn("zhuanid"), QString::asprintf("c%02d", rows));
            ++rows;
        }
        QCOMPARE(rows, 40);

        // A statement that failed runs again cleanly.
        const QString insert = "INSERT INTO ZHUANTABLE (id, zhuanid) VALUES (?, ?)";
        // The ids are set by hand and lie far above those that autoincrement has given out here,
        // so a clash can only come from using 9001 twice.
        QVERIFY(db.executeUpdate(insert, {9001, "d1"}));
        QVERIFY(!db.executeUpdate(insert, {9001, "d2"}));  // the same id
        // Runs the same text straight after its failure on the primary key, so the error and the
        // old values must both have been cleared.
        QVERIFY(db.executeUpdate(insert, {9002, "d2"}));

        // Kept statements are bounded.
        for (int i = 0; i < 2 * core::StatementCache::kCapacity; ++i) {
            // The number makes each text different, so twice as many statements are prepared as
            // the cache may hold and the older ones have to go.
            QVERIFY(db.executeUpdate(QString("SELECT %1").arg(i)));
        }
    });
    // Counts after the unit of work has ended and its result sets are gone, so just the statements
    // kept by the cache should be left.
    QVERIFY(statements() <= core::StatementCache::kCapacity);
    QCOMPARE(RawDb(fileOf("7070")).column("SELECT zhuanid FROM ZHUANTABLE WHERE id > 9000"),
             (QStringList{"d1", "d2"}));
}

void TestDatabase::phoneNumbers() {
    signIn("5001");
    auto& db = RCDataBaseManager::shareInstance();
    db.insertPhoneNum("2001", "13800000001");
    db.insertPhoneNum("2001", "13800000002");
    db.insertPhoneNum("2002", "13900000000");
    QCOMPARE(db.getPhoneNum("2001"), QString("13800000002"));
    // "2001" was inserted twice, yet one row is left with the later number: a repeated id replaces
    // its row.
    QCOMPARE(RawDb(fileOf("5001")).rows("SELECT targetid, phonenum FROM PHONETABLE ORDER BY id"),
             (QList<QStringList>{{"2001", "13800000002"}, {"2002", "13900000000"}}));

    // An open database without a matching row gives an empty text that is not null. Null is the
    // answer when there is no database, as noDatabaseBeforeSignIn shows, and callers can tell the
    // two apart.
    const QString none = db.getPhoneNum("3003");
    QVERIFY(!none.isNull());
    QVERIFY(none.isEmpty());

    db.deletePhoneNum("2001");
    QCOMPARE(db.getPhoneNum("2001"), QString(""));
    QCOMPARE(db.getPhoneNum("2002"), QString("13900000000"));
}

void TestDatabase::savedOrders() {
    signIn("5002");
    auto& db = RCDataBaseManager::shareInstance();
    const saveDetailModel saved = savedOrder("8812");
    QVERIFY(db.insertZhuanToDB(saved));
    QVERIFY(db.getZhuanFromDB("8812"));
    // "881" is the beginning of the stored "8812", so this shows that an id has to match as a
    // whole.
    QVERIFY(!db.getZhuanFromDB("881"));
    QCOMPARE(db.getALLZhuanFromDB(""), QList<saveDetailModel>{saved});

    // Absent fields are stored as NULL and read back absent.
    saveDetailModel sparse;
    // Sets the id alone, so the other fields stay null and test the way through NULL and back.
    sparse.saveOrderId = "8813";
    QVERIFY(db.insertZhuanToDB(sparse));
    const QList<saveDetailModel> all = db.getALLZhuanFromDB("");
    QCOMPARE(all.size(), 2);
    QCOMPARE(all.at(1).saveOrderId, QString("8813"));
    QVERIFY(all.at(1).titleStr.isNull());

    QVERIFY(db.deleteZhuanFromDB("8812"));
    QVERIFY(!db.getZhuanFromDB("8812"));
    QVERIFY(db.deleteZhuanFromDB("8812"));  // no row matched: still a success
    QCOMPARE(orderIds(db.getALLZhuanFromDB("")), QStringList{"8813"});
}

// Saving an order again replaces its row and moves it to the end of the list: 1, 2 and again 1
// reads back as 2, 1, with the title "again".
void TestDatabase::resavedOrderBecomesNewest() {
    signIn("5003");
    auto& db = RCDataBaseManager::shareInstance();
    QVERIFY(db.insertZhuanToDB(savedOrder("1", "first")));
    QVERIFY(db.insertZhuanToDB(savedOrder("2")));
    QVERIFY(db.insertZhuanToDB(savedOrder("1", "again")));
    const QList<saveDetailModel> all = db.getALLZhuanFromDB("");
    QCOMPARE(orderIds(all), (QStringList{"2", "1"}));
    QCOMPARE(all.at(1).titleStr, QString("again"));
}

void TestDatabase::imUsers() {
    signIn("5004");
    auto& db = RCDataBaseManager::shareInstance();
    QVERIFY(!db.getUserByUserId("u1"));
    db.insertUserToDB(RCUserInfo("u1", "王经理", "https://img.example.cn/u1.png"));
    db.insertUserToDB(RCUserInfo("u2", "李经理", QString()));
    db.insertUserToDB(RCUserInfo("u1", "王总", "https://img.example.cn/u1b.png"));

    QCOMPARE(db.getUserByUserId("u1"), RCUserInfo("u1", "王总", "https://img.example.cn/u1b.png"));
    const auto u2 = db.getUserByUserId("u2");
    QVERIFY(u2);
    // A missing portrait must come back as null, which a plain comparison with an empty text would
    // not prove.
    QVERIFY(u2->portraitUri.isNull());
    // "u1" was saved again after "u2", so it moves behind it, as a saved order does.
    QCOMPARE(userIds(db.getAllUserInfo()), (QStringList{"u2", "u1"}));
}

void TestDatabase::userLists_data() {
    QTest::addColumn<QString>("list");
    QTest::newRow("friends") << "friends";
    QTest::newRow("black list") << "black list";
}

// Friends and the black list follow the same rules, so one body serves both and the lambdas choose
// the manager's methods by the row.
void TestDatabase::userLists() {
    QFETCH(QString, list);
    signIn("5005");
    auto& db = RCDataBaseManager::shareInstance();
    const bool friends = list == "friends";
    const auto insert = [&](const RCUserInfo& u) {
        friends ? db.insertFriendToDB(u) : db.insertBlackListToDB(u);
    };
    const auto all = [&] { return friends ? db.getAllFriends() : db.getBlackList(); };
    const auto remove = [&](const QString& id) {
        friends ? db.deleteFriendFromDB(id) : db.removeBlackList(id);
    };
    const auto clear = [&] { friends ? db.clearFriendsData() : db.clearBlackListData(); };

    insert(RCUserInfo("10", "a", "pa"));
    insert(RCUserInfo("20", "b", "pb"));
    insert(RCUserInfo("10", "a2", "pa2"));
    // "10" was written twice: one entry remains, with the new name and portrait, and it now stands
    // after "20".
    QCOMPARE(all(), (QList<RCUserInfo>{{"20", "b", "pb"}, {"10", "a2", "pa2"}}));

    remove("10");
    QCOMPARE(userIds(all()), QStringList{"20"});
    // Leaves two entries, "20" and "30", so that clearing has to remove more than a single row.
    insert(RCUserInfo("30", "c", "pc"));
    clear();
    QVERIFY(all().isEmpty());
    // The other lists are separate tables.
    QVERIFY((friends ? db.getBlackList() : db.getAllFriends()).isEmpty());
}

void TestDatabase::groups() {
    signIn("5006");
    auto& db = RCDataBaseManager::shareInstance();
    QVERIFY(db.getAllGroup().isEmpty());  // opens the file
    // The insert takes an optional, and both an absent group and one with an empty id are ignored.
    // The count through the raw connection confirms that no row was written.
    db.insertGroupToDB(std::nullopt);
    RCDGroupInfo noId;
    noId.groupId = "";
    noId.groupName = "无编号";
    db.insertGroupToDB(noId);
    QCOMPARE(RawDb(fileOf("5006")).column("SELECT count(*) FROM GROUPTABLEV2"), QStringList{"0"});

    RCDGroupInfo joined;
    joined.groupId = "9";
    joined.groupName = "上海顾问群";
    joined.portraitUri = "https://img.example.cn/g9.png";
    joined.number = "12";
    joined.maxNumber = "500";
    joined.introduce = "交流";
    joined.creatorId = "1024";
    joined.creatorTime = "2016-07-21";
    joined.isJoin = true;
    db.insertGroupToDB(joined);
    RCDGroupInfo other;
    other.groupId = "10";
    other.groupName = "北京";
    db.insertGroupToDB(other);

    const auto read = db.getGroupByGroupId("9");
    QVERIFY(read);
    QCOMPARE(read->groupName, joined.groupName);
    QCOMPARE(read->portraitUri, joined.portraitUri);
    QCOMPARE(read->number, joined.number);
    QCOMPARE(read->maxNumber, joined.maxNumber);
    QCOMPARE(read->introduce, joined.introduce);
    QCOMPARE(read->creatorId, joined.creatorId);
    QCOMPARE(read->creatorTime, joined.creatorTime);
    QVERIFY(read->isJoin);
    QVERIFY(!db.getGroupByGroupId("10")->isJoin);
    QVERIFY(!db.getGroupByGroupId("11"));
    // The column is declared as text, and the flag is stored there as "1" or "0". Group "9" was
    // inserted first, so its "1" leads.
    QCOMPARE(RawDb(fileOf("5006")).column("SELECT isJoin FROM GROUPTABLEV2 ORDER BY id"),
             (QStringList{"1", "0"}));

    // Ordered by group id as text: "10" before "9".
    const QList<RCDGroupInfo> all = db.getAllGroup();
    QCOMPARE(all.size(), 2);
    QCOMPARE(all.at(0).groupId, QString("10"));
    QCOMPARE(all.at(1).groupId, QString("9"));

    // Removes the rows and keeps the database usable: the read that follows simply finds no
    // groups.
    db.clearGroupsData();
    QVERIFY(db.getAllGroup().isEmpty());
}

void TestDatabase::hostileIdsChangeAndMatchNothing_data() {
    QTest::addColumn<QString>("id");
    // If ids were pasted into the SQL, this one would make the condition true for all rows, so a
    // delete would empty the table.
    QTest::newRow("always true") << "1 OR 1=1";
    QTest::newRow("second statement") << "1; DROP TABLE ZHUANTABLE";
    QTest::newRow("quotes") << "' OR ''='";
    // Two dashes start a comment in SQL, so as pasted text this would act like plain 8812 and hit
    // the stored row.
    QTest::newRow("comment") << "8812 --";
    // Trimming the id or comparing it as a number would turn this into 8812; it must stay a
    // different text.
    QTest::newRow("padded number") << " 8812";
}

// Orders, phone numbers, friends, black list and users all hold a row for "8812", the row that a
// misread id would hit. Lookups with the odd id must find nothing, and deletes must leave those
// rows alone.
void TestDatabase::hostileIdsChangeAndMatchNothing() {
    QFETCH(QString, id);
    signIn("6001");
    auto& db = RCDataBaseManager::shareInstance();
    QVERIFY(db.insertZhuanToDB(savedOrder("8812")));
    db.insertPhoneNum("8812", "13800000000");
    db.insertFriendToDB(RCUserInfo("8812", "f", "p"));
    db.insertBlackListToDB(RCUserInfo("8812", "b", "p"));
    db.insertUserToDB(RCUserInfo("8812", "u", "p"));

    QVERIFY(!db.getZhuanFromDB(id));
    QCOMPARE(db.getPhoneNum(id), QString(""));
    QVERIFY(!db.getUserByUserId(id));
    QVERIFY(!db.getGroupByGroupId(id));
    // Reports success although no row matches, so the proof that nothing was deleted lies in the
    // reads of "8812" below.
    QVERIFY(db.deleteZhuanFromDB(id));
    db.deletePhoneNum(id);
    db.removeBlackList(id);
    db.deleteFriendFromDB(id);

    RawDb raw(fileOf("6001"));
    // The tables must still be there, all six and in their order of creation, which a second
    // statement such as DROP TABLE would have changed.
    QCOMPARE(raw.column("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE "
                        "'sqlite_%'"),
             kTables);
    QVERIFY(db.getZhuanFromDB("8812"));
    QCOMPARE(db.getPhoneNum("8812"), QString("13800000000"));
    QCOMPARE(userIds(db.getAllFriends()), QStringList{"8812"});
    QCOMPARE(userIds(db.getBlackList()), QStringList{"8812"});
    QVERIFY(db.getUserByUserId("8812"));

    // Stored under exactly that text, the id is an ordinary key.
    QVERIFY(db.insertZhuanToDB(savedOrder(id)));
    QVERIFY(db.getZhuanFromDB(id));
    QVERIFY(db.deleteZhuanFromDB(id));
    QVERIFY(!db.getZhuanFromDB(id));
    // Deleting the order stored under the odd id took away that row alone; the one for "8812" is
    // still there.
    QCOMPARE(orderIds(db.getALLZhuanFromDB()), QStringList{"8812"});
}

BROKER_TEST_MAIN(TestDatabase)
#include "tst_database.moc"
