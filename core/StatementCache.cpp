/*
 * Hands prepared statements out and takes them back; ownership moves with each call, and
 * destruction finalizes whatever is still kept.
 */
#include "core/StatementCache.h"

#include <sqlite3.h>

namespace core {

StatementCache::~StatementCache() {
    clear();
}

sqlite3_stmt* StatementCache::take(const QByteArray& sql) {
    return m_statements.take(sql);
}

void StatementCache::put(const QByteArray& sql, sqlite3_stmt* statement) {
    if (!statement) {
        return;
    }
    // A statement left stepping would hold its read lock; bound values would linger.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    // When the same text ran nested, both statements come back; the first is kept and the second
    // finalized here.
    if (m_statements.size() >= kCapacity || m_statements.contains(sql)) {
        sqlite3_finalize(statement);
        return;
    }
    m_statements.insert(sql, statement);
}

void StatementCache::clear() {
    // as_const keeps the loop from detaching the hash.
    for (sqlite3_stmt* statement : std::as_const(m_statements)) {
        sqlite3_finalize(statement);
    }
    m_statements.clear();
}

}  // namespace core
