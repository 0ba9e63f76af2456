// RCDataBaseManager against raw SQLite running the same statements on a file of the same
// schema, in the same run: 1,000 saved-order writes, 1,000 single-order reads and listing the
// 1,000 orders. Prints each pair and the ratio (manager / raw); best of several rounds.

#include <sqlite3.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <functional>

#include "core/DBHelper.h"
#include "core/RCDataBaseManager.h"
#include "core/Session.h"
#include "core/saveDetailModel.h"
#include "platform/Paths.h"
#include "tests/support/SavedOrders.h"

namespace {

constexpr int kRows = 1000;
constexpr int kRounds = 5;
constexpr int kListRepeats = 10;

const QByteArray kCreate = QByteArray(testsupport::kZhuanTableCreate) +
                           ";CREATE unique INDEX idx_zhuanId ON ZHUANTABLE(zhuanid);";
const char* kReplace =
    "REPLACE INTO ZHUANTABLE (zhuanid, userName, titleStr, moneyStr, proStr, cityStr, "
    "statusStr, timeStr, imgStr) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";
const char* kCount = "SELECT count(*) FROM ZHUANTABLE WHERE zhuanid=?";
const char* kAll = "SELECT * FROM ZHUANTABLE";

core::saveDetailModel order(int i) {
    return testsupport::savedOrder(QString::number(100000 + i), QStringLiteral("车辆抵押贷款"));
}

void bindText(sqlite3_stmt* st, int index, const QString& value) {
    const QByteArray text = value.toUtf8();
    sqlite3_bind_text(st, index, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

QString columnText(sqlite3_stmt* st, int index) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, index));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(st, index)) : QString();
}

// The floor: what a hand-written caller of the C API does per operation.
struct Raw {
    sqlite3* db = nullptr;

    void write(const core::saveDetailModel& m) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, kReplace, -1, &st, nullptr);
        const QString values[] = {m.saveOrderId, m.userName,  m.titleStr, m.moneyStr, m.proStr,
                                  m.cityStr,     m.statusStr, m.timeStr,  m.imgStr};
        for (int i = 0; i < 9; ++i) {
            bindText(st, i + 1, values[i]);
        }
        sqlite3_step(st);
        sqlite3_finalize(st);
    }
    bool exists(const QString& id) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, kCount, -1, &st, nullptr);
        bindText(st, 1, id);
        bool found = false;
        if (sqlite3_step(st) == SQLITE_ROW) {
            found = columnText(st, 0).toLongLong() > 0;
        }
        sqlite3_finalize(st);
        return found;
    }
    QList<core::saveDetailModel> all() {
        QList<core::saveDetailModel> out;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, kAll, -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            core::saveDetailModel m;
            m.saveOrderId = columnText(st, 1);
            m.userName = columnText(st, 2);
            m.titleStr = columnText(st, 3);
            m.moneyStr = columnText(st, 4);
            m.proStr = columnText(st, 5);
            m.cityStr = columnText(st, 6);
            m.statusStr = columnText(st, 7);
            m.timeStr = columnText(st, 8);
            m.imgStr = columnText(st, 9);
            out.append(m);
        }
        sqlite3_finalize(st);
        return out;
    }
};

double bestMs(const std::function<void()>& work) {
    double best = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

void report(QTextStream& out, const char* what, double manager, double raw) {
    out << QString::asprintf("%-34s manager %9.3f ms   raw SQLite %9.3f ms   ratio %5.2f\n", what,
                             manager, raw, raw > 0 ? manager / raw : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir root;
    qputenv("XDG_DATA_HOME", root.path().toUtf8());
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("LoanBroker"));
    QCoreApplication::setApplicationName(QStringLiteral("LoanBrokerBench"));
    QTextStream out(stdout);

    core::Session::shared().userInfo = QJsonObject{{QStringLiteral("userid"), 1024}};
    auto& manager = core::RCDataBaseManager::shareInstance();
    if (!core::DBHelper::getDatabaseQueue()) {
        out << "no database\n";
        return 1;
    }

    Raw raw;
    const QByteArray rawPath =
        QDir(platform::Paths::documentsDir()).filePath(QStringLiteral("raw.sqlite")).toUtf8();
    if (sqlite3_open(rawPath.constData(), &raw.db) != SQLITE_OK ||
        sqlite3_exec(raw.db, kCreate.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        out << "raw database failed\n";
        return 1;
    }

    QList<core::saveDetailModel> orders;
    for (int i = 0; i < kRows; ++i) {
        orders.append(order(i));
    }

    out << kRows << " rows, best of " << kRounds << " rounds, each write its own transaction\n";
    const double managerWrite = bestMs([&] {
        for (const auto& m : orders) {
            manager.insertZhuanToDB(m);
        }
    });
    const double rawWrite = bestMs([&] {
        for (const auto& m : orders) {
            raw.write(m);
        }
    });
    report(out, "write 1,000 orders (REPLACE)", managerWrite, rawWrite);

    int found = 0;
    const double managerRead = bestMs([&] {
        for (const auto& m : orders) {
            found += manager.getZhuanFromDB(m.saveOrderId) ? 1 : 0;
        }
    });
    const double rawRead = bestMs([&] {
        for (const auto& m : orders) {
            found += raw.exists(m.saveOrderId) ? 1 : 0;
        }
    });
    report(out, "read 1,000 orders one by one", managerRead, rawRead);

    qsizetype listed = 0;
    const double managerList = bestMs([&] {
        for (int i = 0; i < kListRepeats; ++i) {
            listed += manager.getALLZhuanFromDB().size();
        }
    });
    const double rawList = bestMs([&] {
        for (int i = 0; i < kListRepeats; ++i) {
            listed += raw.all().size();
        }
    });
    report(out, "list 1,000 orders, 10 times", managerList, rawList);

    sqlite3_close(raw.db);
    // Keeps the reads from being optimised away and shows they matched.
    out << "rows found " << found << ", rows listed " << listed << "\n";
    return 0;
}
