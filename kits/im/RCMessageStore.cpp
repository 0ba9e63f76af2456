#include "kits/im/RCMessageStore.h"

#include <sqlite3.h>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QVariant>
#include <optional>

namespace kits::im {

namespace {

// One prepared statement with its values bound in order; finalized when it goes.
class StoreStatement {
public:
    StoreStatement(sqlite3* db, const char* sql, const QVariantList& args) {
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) {
            m_stmt = nullptr;
            return;
        }
        for (int i = 0; i < args.size(); ++i) {
            const QVariant& value = args.at(i);
            const int index = i + 1;
            if (value.isNull()) {
                sqlite3_bind_null(m_stmt, index);
            } else if (value.typeId() == QMetaType::QByteArray) {
                const QByteArray bytes = value.toByteArray();
                sqlite3_bind_blob(m_stmt, index, bytes.constData(), int(bytes.size()),
                                  SQLITE_TRANSIENT);
            } else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong ||
                       value.typeId() == QMetaType::Bool) {
                sqlite3_bind_int64(m_stmt, index, value.toLongLong());
            } else {
                const QByteArray text = value.toString().toUtf8();
                sqlite3_bind_text(m_stmt, index, text.constData(), int(text.size()),
                                  SQLITE_TRANSIENT);
            }
        }
    }
    ~StoreStatement() { sqlite3_finalize(m_stmt); }
    StoreStatement(const StoreStatement&) = delete;
    StoreStatement& operator=(const StoreStatement&) = delete;

    bool ok() const { return m_stmt != nullptr; }
    bool step() { return m_stmt && sqlite3_step(m_stmt) == SQLITE_ROW; }
    bool run() { return m_stmt && sqlite3_step(m_stmt) == SQLITE_DONE; }
    qint64 integer(int column) const { return sqlite3_column_int64(m_stmt, column); }
    QString text(int column) const {
        const auto* raw = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        return raw ? QString::fromUtf8(raw, sqlite3_column_bytes(m_stmt, column)) : QString();
    }
    QByteArray blob(int column) const {
        const auto* raw = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
        return raw ? QByteArray(raw, sqlite3_column_bytes(m_stmt, column)) : QByteArray();
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

const char* const kColumns =
    "id, conversationType, targetId, senderUserId, objectName, direction, sentStatus, "
    "receivedStatus, sentTime, body, unread";

RCMessageStore::Row readRow(const StoreStatement& s) {
    RCMessageStore::Row row;
    row.message.messageId = s.integer(0);
    row.message.conversationType = int(s.integer(1));
    row.message.targetId = s.text(2);
    row.message.senderUserId = s.text(3);
    row.message.objectName = s.text(4);
    row.message.messageDirection = int(s.integer(5));
    row.message.sentStatus = int(s.integer(6));
    row.message.receivedStatus = int(s.integer(7));
    row.message.sentTime = s.integer(8);
    row.body = s.blob(9);
    row.unread = s.integer(10) != 0;
    return row;
}

QString typeList(const QList<int>& types) {
    // Only placeholders go into the text; the types are bound.
    QStringList marks;
    for (qsizetype i = 0; i < types.size(); ++i) {
        marks << QStringLiteral("?");
    }
    return marks.join(QLatin1Char(','));
}

QVariantList typeArgs(const QList<int>& types) {
    QVariantList args;
    for (int type : types) {
        args << type;
    }
    return args;
}

}  // namespace

QString RCMessageStore::fileNameFor(const QString& userId) {
    static const QRegularExpression plain(QStringLiteral("^[0-9A-Za-z_-]{1,64}$"));
    if (!plain.match(userId).hasMatch()) {
        return {};
    }
    return QStringLiteral("RCIM_%1.sqlite").arg(userId);
}

std::unique_ptr<RCMessageStore> RCMessageStore::open(const QString& folder, const QString& userId) {
    const QString name = fileNameFor(userId);
    if (name.isEmpty() || folder.isEmpty() || !QDir().mkpath(folder)) {
        return nullptr;
    }
    std::unique_ptr<RCMessageStore> store(new RCMessageStore);
    store->m_userId = userId;
    store->m_path = QDir(folder).filePath(name);
    const QByteArray path = QFile::encodeName(store->m_path);
    if (sqlite3_open_v2(path.constData(), &store->m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        return nullptr;
    }
    QFile::setPermissions(store->m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const bool ready =
        store->exec(
            "CREATE TABLE IF NOT EXISTS messages (id INTEGER PRIMARY KEY AUTOINCREMENT, "
            "conversationType INTEGER NOT NULL, targetId TEXT NOT NULL, senderUserId TEXT, "
            "objectName TEXT NOT NULL, direction INTEGER NOT NULL, sentStatus INTEGER NOT NULL, "
            "receivedStatus INTEGER NOT NULL, sentTime INTEGER NOT NULL, body BLOB, "
            "unread INTEGER NOT NULL DEFAULT 0)") &&
        store->exec(
            "CREATE INDEX IF NOT EXISTS messages_by_conversation ON messages "
            "(conversationType, targetId, id)");
    return ready ? std::move(store) : nullptr;
}

RCMessageStore::~RCMessageStore() {
    sqlite3_close(m_db);
}

bool RCMessageStore::exec(const char* sql) {
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

qint64 RCMessageStore::insert(const RCMessage& m, const QByteArray& body, bool unread) {
    StoreStatement s(
        m_db,
        "INSERT INTO messages (conversationType, targetId, senderUserId, objectName, "
        "direction, sentStatus, receivedStatus, sentTime, body, unread) "
        "VALUES (?,?,?,?,?,?,?,?,?,?)",
        {m.conversationType, m.targetId, m.senderUserId, m.objectName, m.messageDirection,
         m.sentStatus, m.receivedStatus, m.sentTime, body, unread ? 1 : 0});
    return s.run() ? sqlite3_last_insert_rowid(m_db) : 0;
}

bool RCMessageStore::setSentStatus(qint64 messageId, int status, qint64 sentTime) {
    StoreStatement s(m_db,
                     "UPDATE messages SET sentStatus = ?, sentTime = CASE WHEN ? > 0 THEN ? ELSE "
                     "sentTime END WHERE id = ?",
                     {status, sentTime, sentTime, messageId});
    return s.run() && sqlite3_changes(m_db) > 0;
}

bool RCMessageStore::setReceivedStatus(qint64 messageId, int status) {
    StoreStatement s(m_db, "UPDATE messages SET receivedStatus = ? WHERE id = ?",
                     {status, messageId});
    return s.run() && sqlite3_changes(m_db) > 0;
}

bool RCMessageStore::setBody(qint64 messageId, const QByteArray& body) {
    StoreStatement s(m_db, "UPDATE messages SET body = ? WHERE id = ?", {body, messageId});
    return s.run() && sqlite3_changes(m_db) > 0;
}

QList<RCMessageStore::Row> RCMessageStore::history(int type, const QString& targetId,
                                                   qint64 beforeId, int count) {
    QList<Row> rows;
    count = qBound(0, count, kMaxPage);
    const QByteArray sql = QStringLiteral(
                               "SELECT %1 FROM messages WHERE conversationType = ? AND "
                               "targetId = ? AND (? <= 0 OR id < ?) ORDER BY id DESC "
                               "LIMIT ?")
                               .arg(QLatin1String(kColumns))
                               .toUtf8();
    StoreStatement s(m_db, sql.constData(), {type, targetId, beforeId, beforeId, count});
    while (s.step()) {
        rows.prepend(readRow(s));
    }
    return rows;
}

std::optional<RCMessageStore::Row> RCMessageStore::message(qint64 messageId) {
    const QByteArray sql = QStringLiteral("SELECT %1 FROM messages WHERE id = ?")
                               .arg(QLatin1String(kColumns))
                               .toUtf8();
    StoreStatement s(m_db, sql.constData(), {messageId});
    if (!s.step()) {
        return std::nullopt;
    }
    return readRow(s);
}

int RCMessageStore::unreadCount(int type, const QString& targetId) {
    StoreStatement s(m_db,
                     "SELECT COUNT(*) FROM messages WHERE conversationType = ? AND targetId = ? "
                     "AND unread = 1",
                     {type, targetId});
    return s.step() ? int(s.integer(0)) : 0;
}

int RCMessageStore::unreadCount(const QList<int>& types) {
    if (types.isEmpty()) {
        return 0;
    }
    const QByteArray sql = QStringLiteral(
                               "SELECT COUNT(*) FROM messages WHERE unread = 1 AND "
                               "conversationType IN (%1)")
                               .arg(typeList(types))
                               .toUtf8();
    StoreStatement s(m_db, sql.constData(), typeArgs(types));
    return s.step() ? int(s.integer(0)) : 0;
}

bool RCMessageStore::clearUnread(int type, const QString& targetId) {
    StoreStatement s(m_db,
                     "UPDATE messages SET unread = 0 WHERE conversationType = ? AND targetId = ? "
                     "AND unread = 1",
                     {type, targetId});
    return s.run() && sqlite3_changes(m_db) > 0;
}

bool RCMessageStore::deleteConversation(int type, const QString& targetId) {
    StoreStatement s(m_db, "DELETE FROM messages WHERE conversationType = ? AND targetId = ?",
                     {type, targetId});
    return s.run();
}

QList<RCMessageStore::ConversationRow> RCMessageStore::conversations(const QList<int>& types) {
    QList<ConversationRow> list;
    if (types.isEmpty()) {
        return list;
    }
    const QByteArray sql =
        QStringLiteral(
            "SELECT %1, (SELECT COUNT(*) FROM messages u WHERE u.conversationType = "
            "m.conversationType AND u.targetId = m.targetId AND u.unread = 1) FROM "
            "messages m WHERE m.id IN (SELECT MAX(id) FROM messages WHERE "
            "conversationType IN (%2) GROUP BY conversationType, targetId) ORDER BY "
            "m.id DESC")
            .arg(QLatin1String(kColumns), typeList(types))
            .toUtf8();
    StoreStatement s(m_db, sql.constData(), typeArgs(types));
    while (s.step()) {
        ConversationRow row;
        row.last = readRow(s);
        row.conversationType = row.last.message.conversationType;
        row.targetId = row.last.message.targetId;
        row.unread = int(s.integer(11));
        list.append(row);
    }
    return list;
}

}  // namespace kits::im
