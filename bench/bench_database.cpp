// RCDataBaseManager against raw SQLite running the same statements on a file of the same schema:
// writing 1,000 saved orders (each its own transaction), reading them one by one, listing them.
// The floor is a careful hand-written caller of the C API: each statement prepared once and
// reused, columns read by index.
//
// Both files sit in one folder on a memory file system (tmpfs), opened with SQLite's defaults
// (the same journal mode and synchronous setting, printed below), so the comparison is the
// work of the two callers and not the disk's. Rounds interleave the two, the order swapping
// every round; the figures are medians. One figure apart: the same writes where fsync reaches
// a disk, for what a write costs on a real file system.
//
//   bench_database [rounds]

#include <sqlite3.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "BenchFigures.h"
#include "core/DBHelper.h"
#include "core/RCDataBaseManager.h"
#include "core/Session.h"
#include "core/saveDetailModel.h"
#include "platform/Paths.h"
#include "tests/support/SavedOrders.h"

using bench::msOf;

namespace {

// Runs the same orders through core::RCDataBaseManager and through Raw, a direct SQLite caller,
// and prints both medians with their ratio. For each task main passes two closures to interleaved
// and hands the resulting Pair to report. useManagerIn comes before Raw is opened, because Raw's
// path is built from the documents folder at that moment. The write task must come first, since
// the reading and listing tasks work on the rows it leaves. A second, smaller write task repeats
// this in the home folder.
constexpr int kRows = 1000;
constexpr int kSyncedRows = 100;
constexpr int kListRepeats = 10;

// The unique index lets REPLACE recognise an order by its zhuanid: writing the same id again
// removes the old row, so repeated rounds leave the table at 1,000 rows.
const QByteArray kCreate = QByteArray(testsupport::kZhuanTableCreate) +
                           ";CREATE unique INDEX idx_zhuanId ON ZHUANTABLE(zhuanid);";
// The nine columns stand in the order of the values array in Raw::write; change one and the other
// must follow.
const char* kReplace =
    "REPLACE INTO ZHUANTABLE (zhuanid, userName, titleStr, moneyStr, proStr, cityStr, "
    "statusStr, timeStr, imgStr) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";
const char* kCount = "SELECT count(*) FROM ZHUANTABLE WHERE zhuanid=?";
const char* kAll = "SELECT * FROM ZHUANTABLE";

void bindText(sqlite3_stmt* st, int index, const QString& value) {
    const QByteArray text = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because text is destroyed on
    // return. The length is in UTF-8 bytes, not characters.
    sqlite3_bind_text(st, index, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

QString columnText(sqlite3_stmt* st, int index) {
    // The text is fetched before its byte count, since fetching may convert the value and change
    // its size. A NULL column gives a null pointer and so a null QString. Columns count from 0,
    // bound parameters from 1.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, index));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(st, index)) : QString();
}

// The floor.
class Raw {
public:
    // Needs a new file: the index is created without IF NOT EXISTS, so a second open of the same
    // file fails. The table has to exist before the statements are prepared, as SQLite checks
    // their names against the schema.
    bool open(const QString& path) {
        if (sqlite3_open(QFile::encodeName(path).constData(), &db_) != SQLITE_OK ||
            sqlite3_exec(db_, kCreate.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            return false;
        }
        return sqlite3_prepare_v2(db_, kReplace, -1, &replace_, nullptr) == SQLITE_OK &&
               sqlite3_prepare_v2(db_, kCount, -1, &count_, nullptr) == SQLITE_OK &&
               sqlite3_prepare_v2(db_, kAll, -1, &all_, nullptr) == SQLITE_OK;
    }
    ~Raw() {
        // Statements go before the connection, because sqlite3_close refuses to close while one is
        // still open. Finalizing a null pointer does nothing, so this also works after an open
        // that failed halfway.
        for (sqlite3_stmt* st : {replace_, count_, all_}) {
            sqlite3_finalize(st);
        }
        sqlite3_close(db_);
    }
    sqlite3* handle() const { return db_; }

    // No transaction is begun here, so SQLite commits each call by itself.
    bool write(const core::saveDetailModel& m) {
        const QString values[] = {m.saveOrderId, m.userName,  m.titleStr, m.moneyStr, m.proStr,
                                  m.cityStr,     m.statusStr, m.timeStr,  m.imgStr};
        for (int i = 0; i < 9; ++i) {
            bindText(replace_, i + 1, values[i]);
        }
        const bool ok = sqlite3_step(replace_) == SQLITE_DONE;
        // Makes the statement ready for the next order. The old bindings survive a reset, but all
        // nine are overwritten on the next call.
        sqlite3_reset(replace_);
        return ok;
    }
    bool exists(const QString& id) {
        bindText(count_, 1, id);
        bool found = false;
        if (sqlite3_step(count_) == SQLITE_ROW) {
            found = sqlite3_column_int64(count_, 0) > 0;
        }
        // The step stopped on a row and not at the end, so the statement is still active; the
        // reset ends it and releases its read lock.
        sqlite3_reset(count_);
        return found;
    }
    QList<core::saveDetailModel> all() {
        QList<core::saveDetailModel> out;
        while (sqlite3_step(all_) == SQLITE_ROW) {
            core::saveDetailModel m;
            // SELECT * returns columns in table order and the order id is at index 1, so column 0
            // is skipped. A change in the table's column order would shift these indexes.
            m.saveOrderId = columnText(all_, 1);
            m.userName = columnText(all_, 2);
            m.titleStr = columnText(all_, 3);
            m.moneyStr = columnText(all_, 4);
            m.proStr = columnText(all_, 5);
            m.cityStr = columnText(all_, 6);
            m.statusStr = columnText(all_, 7);
            m.timeStr = columnText(all_, 8);
            m.imgStr = columnText(all_, 9);
            out.append(m);
        }
        // Lets the next call start again from the first row.
        sqlite3_reset(all_);
        return out;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* replace_ = nullptr;
    sqlite3_stmt* count_ = nullptr;
    sqlite3_stmt* all_ = nullptr;
};

// Rounds of manager and raw, interleaved, the order swapping each round; their medians.
struct Pair {
    double manager = 0;
    double raw = 0;
};
Pair interleaved(int rounds, const std::function<void()>& manager,
                 const std::function<void()>& raw) {
    const auto [m, r] = bench::interleaved(
        rounds, [&] { return msOf(manager); }, [&] { return msOf(raw); });
    return {m, r};
}

void report(QTextStream& out, const char* what, const Pair& p) {
    // A manager at 12 ms against raw at 8 ms prints 1.50. A raw time of zero prints 0.00 instead
    // of dividing by it.
    out << QString::asprintf("  %-32s manager %9.3f ms   raw SQLite %9.3f ms   ratio %5.2f\n", what,
                             p.manager, p.raw, p.raw > 0 ? p.manager / p.raw : 0.0);
}

QString pragma(sqlite3* db, const char* name) {
    sqlite3_stmt* st = nullptr;
    QString value;
    if (sqlite3_prepare_v2(db, QByteArray("PRAGMA ").append(name).constData(), -1, &st, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        value = columnText(st, 0);
    }
    sqlite3_finalize(st);
    return value;
}

QString settingsOf(sqlite3* db) {
    // SQLite reports synchronous as a number, for example 2 for FULL.
    return QStringLiteral("journal_mode=%1 synchronous=%2")
        .arg(pragma(db, "journal_mode"), pragma(db, "synchronous"));
}

QString managerSettings() {
    QString settings;
    // Asked on the manager's own connection, because synchronous belongs to a connection and not
    // to the file. The result is returned right after the call, so this relies on inDatabase
    // having run the lambda by then.
    core::DBHelper::getDatabaseQueue()->inDatabase(
        [&](core::Database& db) { settings = settingsOf(db.sqliteHandle()); });
    return settings;
}

// Points the manager at userId's database under dataHome; true when it opened.
bool useManagerIn(const QString& dataHome, const QString& userId) {
    qputenv("XDG_DATA_HOME", dataHome.toUtf8());
    // The session's user is set before the queue is asked for, and main gives each of its two
    // folders a different id.
    core::Session::shared().userInfo = QJsonObject{{QStringLiteral("userid"), userId}};
    return core::DBHelper::getDatabaseQueue() != nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("LoanBroker"));
    QCoreApplication::setApplicationName(QStringLiteral("LoanBrokerBench"));
    QTextStream out(stdout);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 15;

    QTemporaryDir memory(QStringLiteral("/dev/shm/bench_database-XXXXXX"));
    // Lies in the home folder because the system's temporary folder may itself be in memory, where
    // fsync costs next to nothing.
    QTemporaryDir disk(QDir::home().filePath(QStringLiteral(".bench_database-XXXXXX")));
    if (!memory.isValid() || !disk.isValid()) {
        out << "no folder on /dev/shm or in the home folder\n";
        return 1;
    }
    QList<core::saveDetailModel> orders;
    for (int i = 0; i < kRows; ++i) {
        // The ids run from 100000 to 100999, all different, so the writes leave 1,000 rows.
        orders.append(
            testsupport::savedOrder(QString::number(100000 + i), QStringLiteral("车辆抵押贷款")));
    }
    auto& manager = core::RCDataBaseManager::shareInstance();

    if (!useManagerIn(memory.path(), QStringLiteral("1024"))) {
        out << "no database\n";
        return 1;
    }
    // Declared after the temporary folders and so destroyed before them: the file is closed before
    // its folder is removed.
    Raw raw;
    if (!raw.open(QDir(platform::Paths::documentsDir()).filePath(QStringLiteral("raw.sqlite")))) {
        out << "raw database failed\n";
        return 1;
    }
    out << kRows << " rows; " << rounds << " rounds, manager and raw interleaved (order swapped "
        << "every round), medians\n";
    out << "both files in " << platform::Paths::documentsDir() << " ("
        << QStorageInfo(memory.path()).fileSystemType() << ")\n";
    out << "  manager: " << managerSettings() << "; raw: " << settingsOf(raw.handle()) << "\n";

    // Both sides add to these totals. With every order present, one run of the reading task adds
    // 1,000 to found, and one run of the listing task adds 10 x 1,000 to listed.
    int found = 0;
    qsizetype listed = 0;
    // Only the first run on each side inserts into an empty table; later ones replace existing
    // rows.
    report(out, "write 1,000 orders (REPLACE)",
           interleaved(
               rounds,
               [&] {
                   for (const auto& m : orders) {
                       manager.insertZhuanToDB(m);
                   }
               },
               [&] {
                   for (const auto& m : orders) {
                       raw.write(m);
                   }
               }));
    // Every id asked for was written above, so the cost of looking up a missing order is not part
    // of this figure.
    report(out, "read 1,000 orders one by one",
           interleaved(
               rounds,
               [&] {
                   for (const auto& m : orders) {
                       found += manager.getZhuanFromDB(m.saveOrderId) ? 1 : 0;
                   }
               },
               [&] {
                   for (const auto& m : orders) {
                       found += raw.exists(m.saveOrderId) ? 1 : 0;
                   }
               }));
    // The printed time covers all ten listings, so a single one is a tenth of it.
    report(out, "list 1,000 orders, 10 times",
           interleaved(
               rounds,
               [&] {
                   for (int i = 0; i < kListRepeats; ++i) {
                       listed += manager.getALLZhuanFromDB().size();
                   }
               },
               [&] {
                   for (int i = 0; i < kListRepeats; ++i) {
                       listed += raw.all().size();
                   }
               }));

    // Apart: writes that reach the disk (fsync at every commit), fewer of them.
    if (!useManagerIn(disk.path(), QStringLiteral("2048"))) {
        out << "no database on disk\n";
        return 1;
    }
    Raw rawOnDisk;
    if (!rawOnDisk.open(
            QDir(platform::Paths::documentsDir()).filePath(QStringLiteral("raw.sqlite")))) {
        out << "raw database on disk failed\n";
        return 1;
    }
    const QList<core::saveDetailModel> some = orders.mid(0, kSyncedRows);
    const Pair synced = interleaved(
        std::min(rounds, 5),
        [&] {
            for (const auto& m : some) {
                manager.insertZhuanToDB(m);
            }
        },
        [&] {
            for (const auto& m : some) {
                rawOnDisk.write(m);
            }
        });
    out << "apart, with fsync on " << QStorageInfo(disk.path()).fileSystemType() << " ("
        << managerSettings() << "):\n";
    report(out, "write 100 orders (REPLACE)", synced);

    // Keeps the reads from being optimised away and shows they matched.
    out << "rows found " << found << ", rows listed " << listed << "\n";
    // The figures do not affect the exit code; 1 is returned only when a folder or database could
    // not be set up.
    return 0;
}
