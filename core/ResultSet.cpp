/*
 * Walks a prepared SQLite statement row by row and converts its columns to Qt types. The set owns
 * the statement until close, which gives it to the cache under its SQL text or finalizes it.
 * Reaching the end closes the set, and from then on lookups by name find no column, so values must
 * be read between two calls of next.
 */
#include "core/ResultSet.h"

#include <sqlite3.h>

#include <utility>

#include "core/StatementCache.h"

namespace core {

ResultSet::ResultSet(sqlite3_stmt* statement, StatementCache* cache, QByteArray sql)
    : m_statement(statement), m_cache(cache), m_sql(std::move(sql)) {}

ResultSet::~ResultSet() {
    close();
}

// The source is left without a statement, so its destructor has nothing to close and the statement
// goes back only once.
ResultSet::ResultSet(ResultSet&& other) noexcept
    : m_statement(std::exchange(other.m_statement, nullptr)),
      m_cache(other.m_cache),
      m_sql(std::move(other.m_sql)),
      m_columns(std::move(other.m_columns)),
      m_lastFound(other.m_lastFound) {}

ResultSet& ResultSet::operator=(ResultSet&& other) noexcept {
    if (this != &other) {
        close();
        m_statement = std::exchange(other.m_statement, nullptr);
        m_cache = other.m_cache;
        m_sql = std::move(other.m_sql);
        m_columns = std::move(other.m_columns);
        m_lastFound = other.m_lastFound;
    }
    return *this;
}

bool ResultSet::next() {
    if (!m_statement) {
        return false;
    }
    if (sqlite3_step(m_statement) == SQLITE_ROW) {
        return true;
    }
    // The end of the rows and an error both land here; the statement is released now rather than
    // when the set is destroyed.
    close();
    return false;
}

void ResultSet::close() {
    if (m_statement) {
        if (m_cache) {
            m_cache->put(m_sql, m_statement);
        } else {
            sqlite3_finalize(m_statement);
        }
        m_statement = nullptr;
    }
}

int ResultSet::columnIndexForName(const QString& name) const {
    if (!m_statement) {
        return -1;
    }
    if (m_columns.isEmpty()) {
        const int count = sqlite3_column_count(m_statement);
        for (int i = 0; i < count; ++i) {
            m_columns.append(QString::fromUtf8(sqlite3_column_name(m_statement, i)));
        }
    }
    // Rows are usually read column after column: start the scan after the last hit. A handful
    // of columns: a scan without allocating beats hashing a lower-cased copy.
    const qsizetype count = m_columns.size();
    // With 3 columns and the last hit at 1, the order is 2, 0, 1; before the first hit, -1 makes
    // it start at 0. With no columns the loop does not run, so the remainder is not taken by zero.
    for (qsizetype n = 0; n < count; ++n) {
        const qsizetype i = (m_lastFound + 1 + n) % count;
        if (m_columns.at(i).compare(name, Qt::CaseInsensitive) == 0) {
            m_lastFound = i;
            return static_cast<int>(i);
        }
    }
    return -1;
}

QString ResultSet::stringForColumn(const QString& name) const {
    const int index = columnIndexForName(name);
    if (index < 0 || sqlite3_column_type(m_statement, index) == SQLITE_NULL) {
        return {};
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, index));
    // Asked after sqlite3_column_text, so the size is that of the UTF-8 form; passing it keeps
    // text with embedded zero bytes whole.
    const int bytes = sqlite3_column_bytes(m_statement, index);
    return QString::fromUtf8(text, bytes);
}

qint64 ResultSet::longLongIntForColumn(const QString& name) const {
    const int index = columnIndexForName(name);
    return index < 0 ? 0 : sqlite3_column_int64(m_statement, index);
}

int ResultSet::intForColumn(const QString& name) const {
    const int index = columnIndexForName(name);
    return index < 0 ? 0 : sqlite3_column_int(m_statement, index);
}

bool ResultSet::boolForColumn(const QString& name) const {
    return intForColumn(name) != 0;
}

}  // namespace core
