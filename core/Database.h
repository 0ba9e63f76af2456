#pragma once

#include <QString>
#include <QVariantList>

#include "core/ResultSet.h"

struct sqlite3;
struct sqlite3_stmt;

namespace core {

class StatementCache;

// One SQLite connection as a unit of work of a DatabaseQueue sees it. Every value goes in as a
// bound positional parameter ("?"), never into the statement text.
//
// Binding: a null or invalid QVariant and a null QString bind NULL; bool and integers bind
// integers; double binds a real; QByteArray a blob; everything else its text.
class Database {
public:
    // Runs a statement that returns no rows; true when it ran to the end.
    bool executeUpdate(const QString& sql, const QVariantList& args = {});
    // Prepares a query; a failure gives an empty result set.
    ResultSet executeQuery(const QString& sql, const QVariantList& args = {});

    bool beginTransaction();
    bool commit();
    bool rollback();
    bool inTransaction() const;

    QString lastErrorMessage() const;
    sqlite3* sqliteHandle() const { return m_db; }

private:
    friend class DatabaseQueue;
    // cache: the connection's prepared statements, reused by text (none: each is finalized).
    Database(sqlite3* db, StatementCache* cache) : m_db(db), m_cache(cache) {}
    // A prepared statement for text with args bound, or nullptr.
    sqlite3_stmt* prepare(const QByteArray& text, const QVariantList& args);
    // Gives a statement of text back: to the cache, or finalized.
    void release(const QByteArray& text, sqlite3_stmt* statement);

    sqlite3* m_db = nullptr;
    StatementCache* m_cache = nullptr;
};

}  // namespace core
