// The user's database file carries its schema version: new files start at the current one,
// files from before the version was kept are adopted with their rows, a failing step leaves the
// file as it was, and a file of a later version is not touched. All on real SQLite files.

#include <sqlite3.h>
#include <QDir>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include "core/DBHelper.h"
#include "core/DatabaseSchema.h"
#include "core/RCDataBaseManager.h"
#include "core/Session.h"
#include "kits/im/RCUserInfo.h"
#include "platform/Paths.h"
#include "support/SavedOrders.h"
#include "support/SqliteFile.h"
#include "support/TestEnvironment.h"

using core::DatabaseSchema;
using core::DBHelper;
using core::RCDataBaseManager;
using testsupport::RawDb;
using testsupport::savedOrder;

namespace {

void signIn(const QString& userid) {
    core::Session::shared().userInfo = QJsonObject{{"userid", userid}, {"nickname", "顾问"}};
}

QString fileOf(const QString& userid) {
    return QDir(platform::Paths::documentsDir()).filePath(QStringLiteral("QXFNDB") + userid);
}

int versionOf(const QString& userid) {
    return RawDb(fileOf(userid)).column("PRAGMA user_version").value(0, "-1").toInt();
}

QStringList tablesOf(const QString& userid) {
    return RawDb(fileOf(userid))
        .column(
            "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' "
            "ORDER BY name");
}

// Everything the file's schema holds, to compare before and after.
QList<QStringList> schemaOf(const QString& userid) {
    return RawDb(fileOf(userid))
        .rows("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY name");
}

const QStringList kAllTables = {"BLACKTABLE", "FRIENDTABLE", "GROUPTABLEV2",
                                "PHONETABLE", "USERTABLE",   "ZHUANTABLE"};

// A file as the application wrote it before the version was kept: some of its tables, with
// rows, and user_version 0.
bool writeOldFile(const QString& userid, const QList<const char*>& statements) {
    RawDb raw(fileOf(userid), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    for (const char* sql : statements) {
        if (!raw.exec(sql)) {
            return false;
        }
    }
    return true;
}

}  // namespace

class TestDatabaseSchema : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { core::Session::shared().userInfo = QJsonObject(); }

    void newFileStartsAtTheCurrentVersion() {
        signIn("s100");
        QCOMPARE(RCDataBaseManager::shareInstance().getPhoneNum("1"), QString(""));
        QCOMPARE(versionOf("s100"), DatabaseSchema::kCurrentVersion);
        QCOMPARE(versionOf("s100"), 1);
        QCOMPARE(tablesOf("s100"), kAllTables);
    }

    // Files from before the version: the tables present are kept with their rows, the missing
    // ones are created, and nothing is copied twice.
    void oldFileIsAdopted() {
        QVERIFY(writeOldFile(
            "s200",
            {testsupport::kZhuanTableCreate,
             "CREATE unique INDEX idx_zhuanId ON ZHUANTABLE(zhuanid);",
             "INSERT INTO ZHUANTABLE (zhuanid, titleStr) VALUES ('7001', '车贷'), ('7002', '房贷')",
             "CREATE TABLE PHONETABLE (id integer PRIMARY KEY autoincrement, targetid text, "
             "phonenum text)",
             "CREATE unique INDEX idx_targetId ON PHONETABLE(targetid);",
             "INSERT INTO PHONETABLE (targetid, phonenum) VALUES ('2001', '13800000000')"}));
        QCOMPARE(versionOf("s200"), 0);

        signIn("s200");
        auto& db = RCDataBaseManager::shareInstance();
        QCOMPARE(db.getPhoneNum("2001"), QString("13800000000"));
        QCOMPARE(versionOf("s200"), 1);
        QCOMPARE(tablesOf("s200"), kAllTables);
        RawDb raw(fileOf("s200"));
        QCOMPARE(raw.column("SELECT zhuanid FROM ZHUANTABLE ORDER BY id"),
                 (QStringList{"7001", "7002"}));
        QCOMPARE(raw.column("SELECT count(*) FROM PHONETABLE"), QStringList{"1"});

        // The kept unique index still replaces instead of adding.
        QVERIFY(db.insertZhuanToDB(savedOrder("7001")));
        QCOMPARE(raw.column("SELECT count(*) FROM ZHUANTABLE WHERE zhuanid='7001'"),
                 QStringList{"1"});
        QCOMPARE(db.getALLZhuanFromDB().size(), 2);
    }

    // A complete file of today's tables at version 0 (as every file written so far is) changes
    // only its version.
    void completeOldFileChangesOnlyItsVersion() {
        signIn("s300");
        auto& db = RCDataBaseManager::shareInstance();
        QVERIFY(db.insertZhuanToDB(savedOrder("8001")));
        db.insertUserToDB(kits::im::RCUserInfo("u1", "老王", "p"));
        db.insertPhoneNum("2001", "13900000000");
        signIn("s301");  // closes s300's file
        QVERIFY(DBHelper::getDatabaseQueue());
        {
            RawDb raw(fileOf("s300"), SQLITE_OPEN_READWRITE);
            QVERIFY(raw.exec("PRAGMA user_version = 0"));
        }
        const QList<QStringList> schema = schemaOf("s300");
        const QString counts =
            "SELECT (SELECT count(*) FROM ZHUANTABLE), (SELECT count(*) FROM USERTABLE), "
            "(SELECT count(*) FROM PHONETABLE)";
        const QList<QStringList> rows = RawDb(fileOf("s300")).rows(counts);
        QCOMPARE(rows, (QList<QStringList>{{"1", "1", "1"}}));

        signIn("s300");
        QVERIFY(db.getZhuanFromDB("8001"));
        QCOMPARE(versionOf("s300"), 1);
        QCOMPARE(schemaOf("s300"), schema);
        QCOMPARE(RawDb(fileOf("s300")).rows(counts), rows);
    }

    // A step that fails rolls the whole migration back: the tables created before it are gone,
    // the version stays, the file is not used. Once the obstacle is gone it is tried again.
    void failedStepLeavesTheFileAsItWas() {
        QVERIFY(writeOldFile("s400", {"CREATE VIEW PHONETABLE AS SELECT 1 AS targetid"}));
        const QList<QStringList> before = schemaOf("s400");

        signIn("s400");
        auto& db = RCDataBaseManager::shareInstance();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("creating PHONETABLE failed"));
        QVERIFY(!DBHelper::getDatabaseQueue());
        QCOMPARE(schemaOf("s400"), before);
        QCOMPARE(versionOf("s400"), 0);

        {
            RawDb raw(fileOf("s400"), SQLITE_OPEN_READWRITE);
            QVERIFY(raw.exec("DROP VIEW PHONETABLE"));
        }
        db.insertPhoneNum("2001", "13700000000");
        QCOMPARE(db.getPhoneNum("2001"), QString("13700000000"));
        QCOMPARE(versionOf("s400"), 1);
        QCOMPARE(tablesOf("s400"), kAllTables);
    }

    // A file written by a later application: opened, but neither its tables nor its version
    // change.
    void laterVersionIsLeftAsItIs() {
        QVERIFY(writeOldFile("s500",
                             {"CREATE TABLE NEWTABLE (id integer)", "PRAGMA user_version = 7"}));
        const QList<QStringList> before = schemaOf("s500");
        signIn("s500");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("later version"));
        QVERIFY(DBHelper::getDatabaseQueue());
        QCOMPARE(versionOf("s500"), 7);
        QCOMPARE(schemaOf("s500"), before);
    }
};

BROKER_TEST_MAIN(TestDatabaseSchema)
#include "tst_databaseschema.moc"
