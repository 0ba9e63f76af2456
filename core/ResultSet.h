#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

struct sqlite3_stmt;

namespace core {

class StatementCache;

// The rows of one query, read forward with next(). Columns are found by name (case-insensitive,
// as SQL names are). close(), or the set going away, hands the statement back to its
// connection's cache (or finalizes it), so a result set must not outlive the unit of work that
// made it.
class ResultSet {
public:
    ResultSet() = default;  // no rows: what a failed query gives
    ~ResultSet();
    ResultSet(ResultSet&& other) noexcept;
    ResultSet& operator=(ResultSet&& other) noexcept;
    ResultSet(const ResultSet&) = delete;
    ResultSet& operator=(const ResultSet&) = delete;

    // Steps to the next row; false at the end or on an error (the set is then closed).
    bool next();
    void close();

    int columnIndexForName(const QString& name) const;  // -1 when the query has no such column
    // NULL and a missing column read as a null QString.
    QString stringForColumn(const QString& name) const;
    qint64 longLongIntForColumn(const QString& name) const;
    int intForColumn(const QString& name) const;
    // The column's integer value is not 0 (text "1" reads true, as SQLite converts it).
    bool boolForColumn(const QString& name) const;

private:
    friend class Database;
    ResultSet(sqlite3_stmt* statement, StatementCache* cache, QByteArray sql);

    sqlite3_stmt* m_statement = nullptr;
    StatementCache* m_cache = nullptr;  // where the statement goes back; none: finalized
    QByteArray m_sql;
    mutable QStringList m_columns;  // column names, read on first use
    mutable qsizetype m_lastFound = -1;
};

}  // namespace core
