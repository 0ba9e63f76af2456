#pragma once

#include <QString>
#include <QVariantList>

#include "core/ResultSet.h"

struct sqlite3;
struct sqlite3_stmt;

namespace core {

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
    explicit Database(sqlite3* db) : m_db(db) {}
    // A prepared statement with args bound, or nullptr.
    sqlite3_stmt* prepare(const QString& sql, const QVariantList& args);

    sqlite3* m_db = nullptr;
};

}  // namespace core
