// The IM kit's message store against its floors, in the same run:
//
// 1. 10,000 received messages stored through the kit (RCIM::insertMessage, all in one event-loop
//    turn, then the turn's commit) against raw SQLite doing the same inserts in one transaction:
//    one statement prepared once, the bodies encoded beforehand, the same schema, journal mode
//    and synchronous setting (printed below). Both files in one folder of the home file system.
// 2. 1,000 messages the relay delivers in a burst to a connected client: the longest the GUI
//    thread's event loop is held (the largest gap between two turns, seen by a zero-interval
//    timer) with the store in the home file system, against the same burst with the store on a
//    memory file system (tmpfs). The relay runs in a thread of its own, so only the client's work
//    is on the measured loop.
//
// Rounds interleave the two sides, the order swapping every round; the figures are medians.
//
//   bench_imstore [rounds]

#include <sqlite3.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "BenchFigures.h"
#include "kits/KitCloud.h"
#include "kits/im/RCIM.h"
#include "kits/im/RCMessageStore.h"
#include "kits/im/RCTextMessage.h"
#include "platform/Paths.h"
#include "sandbox/lib/KitRelay.h"

using bench::msOf;

using kits::im::RCIM;

namespace {

constexpr int kInserts = 10000;
constexpr int kBurst = 1000;
constexpr int kConversations = 10;

const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS messages (id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "conversationType INTEGER NOT NULL, targetId TEXT NOT NULL, senderUserId TEXT, "
    "objectName TEXT NOT NULL, direction INTEGER NOT NULL, sentStatus INTEGER NOT NULL, "
    "receivedStatus INTEGER NOT NULL, sentTime INTEGER NOT NULL, body BLOB, "
    "unread INTEGER NOT NULL DEFAULT 0);"
    "CREATE INDEX IF NOT EXISTS messages_by_conversation ON messages "
    "(conversationType, targetId, id);"
    "CREATE INDEX IF NOT EXISTS messages_unread ON messages (conversationType, targetId) "
    "WHERE unread = 1;";
const char* const kInsert =
    "INSERT INTO messages (conversationType, targetId, senderUserId, objectName, direction, "
    "sentStatus, receivedStatus, sentTime, body, unread) VALUES (?,?,?,?,?,?,?,?,?,?)";

struct Pair {
    double kit = 0;
    double floor = 0;
};

Pair interleaved(int rounds, const std::function<double()>& kit,
                 const std::function<double()>& floor) {
    const auto [k, f] = bench::interleaved(rounds, kit, floor);
    return {k, f};
}

QString pragma(sqlite3* db, const char* name) {
    sqlite3_stmt* st = nullptr;
    QString value;
    if (sqlite3_prepare_v2(db, QByteArray("PRAGMA ").append(name).constData(), -1, &st, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
    return value;
}

QString settingsOf(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    const QString settings = QStringLiteral("journal_mode=%1").arg(pragma(db, "journal_mode"));
    sqlite3_close(db);
    return settings;
}

// The floor of the inserts: the C API used as carefully as it can be.
class Raw {
public:
    bool open(const QString& path) {
        return sqlite3_open(QFile::encodeName(path).constData(), &db_) == SQLITE_OK &&
               exec("PRAGMA journal_mode=WAL") && exec("PRAGMA synchronous=NORMAL") &&
               exec(kSchema) &&
               sqlite3_prepare_v2(db_, kInsert, -1, &insert_, nullptr) == SQLITE_OK;
    }
    ~Raw() {
        sqlite3_finalize(insert_);
        sqlite3_close(db_);
    }
    bool exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == 0; }

    struct Row {
        QByteArray target;
        QByteArray body;
    };
    void insertAll(const std::vector<Row>& rows, qint64 time) {
        exec("BEGIN");
        for (const Row& row : rows) {
            sqlite3_bind_int64(insert_, 1, 1);
            sqlite3_bind_text(insert_, 2, row.target.constData(), int(row.target.size()),
                              SQLITE_STATIC);
            sqlite3_bind_text(insert_, 3, row.target.constData(), int(row.target.size()),
                              SQLITE_STATIC);
            sqlite3_bind_text(insert_, 4, "RC:TxtMsg", -1, SQLITE_STATIC);
            sqlite3_bind_int64(insert_, 5, kits::im::MessageDirection_Receive);
            sqlite3_bind_int64(insert_, 6, kits::im::SentStatus_RECEIVED);
            sqlite3_bind_int64(insert_, 7, kits::im::ReceivedStatus_READ);
            sqlite3_bind_int64(insert_, 8, time);
            sqlite3_bind_blob(insert_, 9, row.body.constData(), int(row.body.size()),
                              SQLITE_STATIC);
            sqlite3_bind_int64(insert_, 10, 0);
            sqlite3_step(insert_);
            sqlite3_reset(insert_);
        }
        exec("COMMIT");
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
};

// The relay on a thread of its own.
class RelayThread {
public:
    RelayThread() {
        worker_.moveToThread(&thread_);
        thread_.start();
        QMetaObject::invokeMethod(
            &worker_,
            [this] {
                relay_ = new sandbox::KitRelay;
                relay_->start();
                base_ = relay_->baseUrl();
            },
            Qt::BlockingQueuedConnection);
    }
    ~RelayThread() {
        QMetaObject::invokeMethod(
            &worker_, [this] { delete relay_; }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    QUrl baseUrl() const { return base_; }
    void burst(const QString& target, int count) {
        QMetaObject::invokeMethod(&worker_, [this, target, count] {
            for (int i = 0; i < count; ++i) {
                const QByteArray body =
                    QJsonDocument(
                        QJsonObject{{QStringLiteral("content"),
                                     QStringLiteral("第%1条消息：今天的利率是多少？").arg(i)}})
                        .toJson(QJsonDocument::Compact);
                relay_->sendAs(QStringLiteral("P%1").arg(i % kConversations), target,
                               QStringLiteral("RC:TxtMsg"), body);
            }
        });
    }

private:
    QThread thread_;
    QObject worker_;
    sandbox::KitRelay* relay_ = nullptr;
    QUrl base_;
};

bool waitFor(const std::function<bool()>& done, int timeoutMs = 30000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

// One burst to a freshly connected user whose store is under dataHome: the longest turn of the
// event loop while it arrives and is committed, in ms; -1 when it did not arrive.
double burstStall(RelayThread& relay, const QString& dataHome, const QString& userId) {
    qputenv("XDG_DATA_HOME", dataHome.toUtf8());
    RCIM im;
    im.initWithAppKey(QStringLiteral("bench"));
    bool connected = false;
    im.connectWithToken(
        QStringLiteral("demo-token-") + userId, nullptr, [&](const QString&) { connected = true; },
        [](int) {}, [] {});
    if (!waitFor([&] { return connected; })) {
        return -1;
    }
    int received = 0;
    QObject::connect(&im, &RCIM::messageReceived, &im, [&] { ++received; });

    QElapsedTimer clock;
    qint64 last = -1;
    qint64 longest = 0;
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (last >= 0) {
            longest = std::max(longest, now - last);
        }
        last = now;
    });
    clock.start();
    tick.start();
    relay.burst(userId, kBurst);
    const bool arrived = waitFor([&] { return received == kBurst; });
    // A few more turns: the burst's last commit is in them.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
    }
    tick.stop();
    im.disconnect(false);
    return arrived ? static_cast<double>(longest) / 1e6 : -1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("LoanBroker"));
    QCoreApplication::setApplicationName(QStringLiteral("LoanBrokerBench"));
    QTextStream out(stdout);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 15;

    QTemporaryDir disk(QDir::home().filePath(QStringLiteral(".bench_imstore-XXXXXX")));
    QTemporaryDir memory(QStringLiteral("/dev/shm/bench_imstore-XXXXXX"));
    if (!disk.isValid() || !memory.isValid()) {
        out << "no folder in the home folder or on /dev/shm\n";
        return 1;
    }

    // 1. Inserts.
    qputenv("XDG_DATA_HOME", disk.path().toUtf8());
    RCIM im;
    if (!im.openStore(QStringLiteral("bench"))) {
        out << "the kit's store did not open\n";
        return 1;
    }
    Raw raw;
    const QString rawPath =
        QDir(platform::Paths::documentsDir()).filePath(QStringLiteral("raw.sqlite"));
    if (!raw.open(rawPath)) {
        out << "raw database failed\n";
        return 1;
    }
    std::vector<kits::im::RCMessageContentPtr> contents;
    std::vector<QString> targets;
    std::vector<Raw::Row> rawRows;
    for (int i = 0; i < kInserts; ++i) {
        auto text = std::make_shared<kits::im::RCTextMessage>(
            QStringLiteral("第%1条消息：今天的利率是多少？").arg(i));
        targets.push_back(QStringLiteral("P%1").arg(i % kConversations));
        rawRows.push_back({targets.back().toUtf8(), text->encode()});
        contents.push_back(std::move(text));
    }
    out << kInserts << " inserts and a " << kBurst << "-message burst; " << rounds
        << " rounds, kit and floor interleaved (order swapped every round), medians\n";
    out << "inserts: both files in " << platform::Paths::documentsDir() << " ("
        << QStorageInfo(disk.path()).fileSystemType() << "); kit " << settingsOf(im.store()->path())
        << ", raw " << settingsOf(rawPath) << ", both synchronous=NORMAL\n";

    const Pair inserts = interleaved(
        rounds,
        [&] {
            for (int k = 0; k < kConversations; ++k) {
                im.clearMessages(1, QStringLiteral("P%1").arg(k));
            }
            return msOf([&] {
                for (int i = 0; i < kInserts; ++i) {
                    im.insertMessage(1, targets[size_t(i)], targets[size_t(i)],
                                     kits::im::MessageDirection_Receive,
                                     kits::im::SentStatus_RECEIVED, contents[size_t(i)]);
                }
                // The turn ends: its writes are committed.
                QCoreApplication::sendPostedEvents(&im, QEvent::MetaCall);
            });
        },
        [&] {
            raw.exec("DELETE FROM messages");
            return msOf([&] { raw.insertAll(rawRows, 1); });
        });
    out << QString::asprintf(
        "  %-44s kit %9.2f ms   raw SQLite %9.2f ms   ratio %5.2f (goal <= 2)\n",
        "10,000 inserts, one event-loop turn", inserts.kit, inserts.floor,
        inserts.floor > 0 ? inserts.kit / inserts.floor : 0.0);
    im.closeStore();

    // 2. A burst from the relay.
    RelayThread relay;
    kits::KitCloud::setRelayBase(relay.baseUrl());
    int round = 0;
    const Pair burst = interleaved(
        std::max(3, rounds / 2),
        [&] { return burstStall(relay, disk.path(), QStringLiteral("disk%1").arg(round++)); },
        [&] { return burstStall(relay, memory.path(), QStringLiteral("memory%1").arg(round++)); });
    out << "burst: store in " << QStorageInfo(disk.path()).fileSystemType() << " (" << disk.path()
        << ") against " << QStorageInfo(memory.path()).fileSystemType() << " (" << memory.path()
        << ")\n";
    out << QString::asprintf(
        "  %-44s disk %8.2f ms   tmpfs %8.2f ms        ratio %5.2f (goal <= 2)\n",
        "1,000-message burst, longest event-loop turn", burst.kit, burst.floor,
        burst.floor > 0 ? burst.kit / burst.floor : 0.0);
    return burst.kit < 0 || burst.floor < 0 ? 1 : 0;
}
