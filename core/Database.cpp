/*
 * Runs SQL text with a list of values on a connection that it borrows and does not close. Updates
 * and queries both go through prepare, which takes a cached statement or compiles one, checks the
 * number of values and binds them. An update steps its statement to the end and releases it at
 * once, while a query passes the bound statement on to its ResultSet. The transaction calls are
 * plain updates and take the same path.
 */
#include "core/Database.h"

#include <sqlite3.h>
#include <QByteArray>
#include <QtGlobal>

#include "core/StatementCache.h"

namespace core {

namespace {

int bindValue(sqlite3_stmt* statement, int index, const QVariant& value) {
    const int type = value.metaType().id();
    // A null QString still makes a valid QVariant, so it needs its own test. An empty string that
    // is not null passes on and is stored as text of length 0.
    if (!value.isValid() || type == QMetaType::Nullptr ||
        (type == QMetaType::QString && value.toString().isNull())) {
        return sqlite3_bind_null(statement, index);
    }
    switch (type) {
        case QMetaType::Bool:
            return sqlite3_bind_int(statement, index, value.toBool() ? 1 : 0);
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            // Bound as 64 bits so that a UInt of 4294967295 keeps its value; 32 bits would turn it
            // into -1.
            return sqlite3_bind_int64(statement, index, value.toLongLong());
        case QMetaType::Double:
        case QMetaType::Float:
            return sqlite3_bind_double(statement, index, value.toDouble());
        case QMetaType::QByteArray: {
            // The bytes are a local that dies on return, so SQLITE_TRANSIENT makes SQLite take its
            // own copy. The text below needs the same.
            const QByteArray bytes = value.toByteArray();
            return sqlite3_bind_blob64(statement, index, bytes.constData(),
                                       static_cast<sqlite3_uint64>(bytes.size()), SQLITE_TRANSIENT);
        }
        default: {
            const QByteArray text = value.toString().toUtf8();
            return sqlite3_bind_text64(statement, index, text.constData(),
                                       static_cast<sqlite3_uint64>(text.size()), SQLITE_TRANSIENT,
                                       SQLITE_UTF8);
        }
    }
}

}  // namespace

sqlite3_stmt* Database::prepare(const QByteArray& text, const QVariantList& args) {
    if (!m_db) {
        return nullptr;
    }
    sqlite3_stmt* statement = m_cache ? m_cache->take(text) : nullptr;
    if (!statement && (sqlite3_prepare_v2(m_db, text.constData(), static_cast<int>(text.size()),
                                          &statement, nullptr) != SQLITE_OK ||
                       !statement)) {
        // Reached without a statement: after a compile error, or when the text holds no SQL, where
        // SQLite reports success but gives none. Finalizing null does nothing.
        sqlite3_finalize(statement);
        return nullptr;
    }
    // A count mismatch would silently leave parameters NULL: refuse the statement instead.
    if (sqlite3_bind_parameter_count(statement) != args.size()) {
        qWarning("Database: %d values for %d parameters", static_cast<int>(args.size()),
                 sqlite3_bind_parameter_count(statement));
        release(text, statement);
        return nullptr;
    }
    for (int i = 0; i < args.size(); ++i) {
        // SQLite numbers parameters from 1 and the list starts at 0, so args.at(0) goes to
        // parameter 1.
        if (bindValue(statement, i + 1, args.at(i)) != SQLITE_OK) {
            release(text, statement);
            return nullptr;
        }
    }
    return statement;
}

void Database::release(const QByteArray& text, sqlite3_stmt* statement) {
    if (m_cache) {
        m_cache->put(text, statement);
    } else {
        sqlite3_finalize(statement);
    }
}

bool Database::executeUpdate(const QString& sql, const QVariantList& args) {
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = prepare(text, args);
    if (!statement) {
        return false;
    }
    // Rows are stepped over unread, since the statement has finished only at SQLITE_DONE. Any
    // other code ends the loop and makes the result false.
    int rc = sqlite3_step(statement);
    while (rc == SQLITE_ROW) {
        rc = sqlite3_step(statement);
    }
    release(text, statement);
    return rc == SQLITE_DONE;
}

ResultSet Database::executeQuery(const QString& sql, const QVariantList& args) {
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = prepare(text, args);
    return statement ? ResultSet(statement, m_cache, text) : ResultSet();
}

bool Database::beginTransaction() {
    return executeUpdate(QStringLiteral("BEGIN TRANSACTION"));
}

bool Database::commit() {
    return executeUpdate(QStringLiteral("COMMIT TRANSACTION"));
}

bool Database::rollback() {
    return executeUpdate(QStringLiteral("ROLLBACK TRANSACTION"));
}

bool Database::inTransaction() const {
    // SQLite turns autocommit off at BEGIN and on again at the end of the transaction, including
    // when an error made it roll back by itself.
    return m_db && sqlite3_get_autocommit(m_db) == 0;
}

QString Database::lastErrorMessage() const {
    return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString();
}

}  // namespace core
