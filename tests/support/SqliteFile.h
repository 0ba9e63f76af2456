/*
 * Opens an SQLite file through the C API and reads query results back as text, so a test can
 * compare them with plain strings. A failed open leaves a null handle, which exec() answers with
 * false and the row readers with an empty list.
 */
#pragma once

#include <sqlite3.h>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

namespace testsupport {

// A second, independent connection to an SQLite file, for tests to see what is really in it.
class RawDb {
public:
    // Read-only by default: an exec() that writes needs flags with SQLITE_OPEN_READWRITE.
    explicit RawDb(const QString& path, int flags = SQLITE_OPEN_READONLY) {
        // SQLite can hand back a handle even when opening fails, so it is closed before being
        // cleared.
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr) !=
            SQLITE_OK) {
            sqlite3_close(m_db);
            m_db = nullptr;
        }
    }
    ~RawDb() { sqlite3_close(m_db); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;
    bool isOpen() const { return m_db; }

    bool exec(const char* sql) {
        return m_db && sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // Every row as its columns' text; NULL reads as a null QString.
    QList<QStringList> rows(const QString& sql, const QStringList& args = {}) const {
        QList<QStringList> out;
        sqlite3_stmt* st = nullptr;
        const QByteArray text = sql.toUtf8();
        if (!m_db || sqlite3_prepare_v2(m_db, text.constData(), -1, &st, nullptr) != SQLITE_OK) {
            return out;
        }
        for (int i = 0; i < args.size(); ++i) {
            const QByteArray arg = args.at(i).toUtf8();
            // Parameters count from 1, so args[0] binds to the first one. SQLITE_TRANSIENT makes
            // SQLite copy the bytes, since arg is gone before the first step.
            sqlite3_bind_text(st, i + 1, arg.constData(), -1, SQLITE_TRANSIENT);
        }
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList row;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                row.append(v ? QString::fromUtf8(v) : QString());
            }
            out.append(row);
        }
        sqlite3_finalize(st);
        return out;
    }
    QStringList column(const QString& sql, const QStringList& args = {}) const {
        QStringList out;
        for (const QStringList& row : rows(sql, args)) {
            out.append(row.value(0));
        }
        return out;
    }

private:
    sqlite3* m_db = nullptr;
};

}  // namespace testsupport
