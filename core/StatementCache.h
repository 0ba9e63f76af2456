#pragma once

#include <QByteArray>
#include <QHash>

struct sqlite3_stmt;

namespace core {

// The prepared statements of one connection, kept for the next unit of work that runs the same
// text: preparing is a good part of what a short statement costs. A statement is taken out
// while it runs (so the same text can run twice at once, nested) and put back reset, with its
// values cleared, so nothing of one run reaches the next. At most kCapacity are kept; the
// owner clears the cache before it closes the connection.
class StatementCache {
public:
    static constexpr int kCapacity = 32;

    StatementCache() = default;
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // The kept statement for sql, now the caller's; nullptr when none is kept.
    sqlite3_stmt* take(const QByteArray& sql);
    // Resets statement and keeps it for sql, or finalizes it when one is kept for sql already
    // or the cache is full.
    void put(const QByteArray& sql, sqlite3_stmt* statement);
    // Finalizes every kept statement.
    void clear();
    int size() const { return int(m_statements.size()); }

private:
    QHash<QByteArray, sqlite3_stmt*> m_statements;
};

}  // namespace core
