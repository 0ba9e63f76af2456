#pragma once

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "core/Database.h"
#include "core/StatementCache.h"

struct sqlite3;

namespace core {

// One SQLite file and the only connection to it. Units of work run one at a time, on the
// caller's thread, each with the connection to itself; the caller waits until its unit has run.
// The connection closes when the last reference to the queue goes.
class DatabaseQueue {
public:
    // Opens path, creating the file when it does not exist; nullptr when it cannot be opened.
    static std::shared_ptr<DatabaseQueue> databaseQueueWithPath(const QString& path);
    ~DatabaseQueue();
    DatabaseQueue(const DatabaseQueue&) = delete;
    DatabaseQueue& operator=(const DatabaseQueue&) = delete;

    const QString& path() const { return m_path; }

    // Runs block with the connection. A unit of work must not use the queue again: such a
    // nested call is refused (it would wait for itself).
    void inDatabase(const std::function<void(Database&)>& block);
    // Runs block inside one transaction: committed when block returns true, else rolled back.
    // Returns whether the transaction committed.
    bool inTransaction(const std::function<bool(Database&)>& block);

private:
    DatabaseQueue(QString path, sqlite3* db);

    QString m_path;
    sqlite3* m_db = nullptr;
    StatementCache m_statements;  // used under m_mutex only
    std::mutex m_mutex;
    std::atomic<std::thread::id> m_runningOn{};
};

}  // namespace core
