#include "core/DatabaseQueue.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>
#include <utility>

namespace core {

std::shared_ptr<DatabaseQueue> DatabaseQueue::databaseQueueWithPath(const QString& path) {
    if (path.isEmpty()) {
        return nullptr;
    }
    // The file holds the user's contacts and messages: made for the owner only before SQLite
    // opens it (its journals take the same mode), and an older file is narrowed to that.
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
    } else if (const QFileInfo existing(path); existing.isFile() && !existing.isSymLink()) {
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    sqlite3* db = nullptr;
    // No SQLITE_OPEN_URI: the path is a file name, never parsed for options.
    const int rc =
        sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(db);  // the handle exists even when the open failed
        return nullptr;
    }
    return std::shared_ptr<DatabaseQueue>(new DatabaseQueue(path, db));
}

DatabaseQueue::DatabaseQueue(QString path, sqlite3* db) : m_path(std::move(path)), m_db(db) {}

DatabaseQueue::~DatabaseQueue() {
    m_statements.clear();  // a connection with statements left would stay open
    sqlite3_close_v2(m_db);
}

void DatabaseQueue::inDatabase(const std::function<void(Database&)>& block) {
    if (m_runningOn.load() == std::this_thread::get_id()) {
        qWarning("DatabaseQueue: a unit of work used its own queue again; refused");
        return;
    }
    std::lock_guard lock(m_mutex);
    m_runningOn.store(std::this_thread::get_id());
    struct Leave {
        std::atomic<std::thread::id>& runningOn;
        ~Leave() { runningOn.store(std::thread::id()); }
    } leave{m_runningOn};
    Database db(m_db, &m_statements);
    block(db);
}

bool DatabaseQueue::inTransaction(const std::function<bool(Database&)>& block) {
    bool committed = false;
    inDatabase([&](Database& db) {
        if (!db.beginTransaction()) {
            return;
        }
        if (block(db)) {
            committed = db.commit();
        }
        if (!committed) {
            db.rollback();
        }
    });
    return committed;
}

}  // namespace core
