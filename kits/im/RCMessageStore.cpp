/*
 * Keeps messages as rows of one SQLite table and turns the rows back into messages. open() runs
 * first: it opens the file, creates or upgrades the table and its indexes, and returns a store
 * only when that setup succeeded. Later queries go through a StoreStatement, prepared for the call
 * or borrowed from the m_hot slots; insert() binds its slot by hand instead. The methods share one
 * connection, so sqlite3_changes and sqlite3_last_insert_rowid must be read right after the
 * statement they describe.
 */
#include "kits/im/RCMessageStore.h"

#include <sqlite3.h>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QVariant>
#include <optional>

#include "kits/im/RCStatusDefs.h"

namespace kits::im {

namespace {

// Picks the SQLite type from the QVariant's type: an int, a qint64 or a bool goes as an integer, a
// QByteArray as a blob, and what is left, such as a QString, as UTF-8 text. index counts from 1,
// as SQLite numbers placeholders.
void bindValue(sqlite3_stmt* stmt, int index, const QVariant& value) {
    if (value.isNull()) {
        sqlite3_bind_null(stmt, index);
    } else if (value.typeId() == QMetaType::QByteArray) {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes now; the local buffer is gone by the time
        // the statement runs.
        sqlite3_bind_blob(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    } else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong ||
               value.typeId() == QMetaType::Bool) {
        sqlite3_bind_int64(stmt, index, value.toLongLong());
    } else {
        const QByteArray text = value.toString().toUtf8();
        sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
}

// A statement with its values bound in order: prepared for this call (finalized when it goes),
// or one of the store's kept statements (reset and unbound when it goes).
class StoreStatement {
public:
    // A failed prepare leaves m_stmt null, which makes step() and run() return false, so callers
    // need no separate check.
    StoreStatement(sqlite3* db, const char* sql, const QVariantList& args) : m_owned(true) {
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
            return;
        }
        bind(args);
    }
    // A null kept statement, which hot() returns when preparing fails, behaves the same way. Two
    // live objects on one kept statement would share its cursor and bindings, so let one go before
    // making the next.
    StoreStatement(sqlite3_stmt* kept, const QVariantList& args) : m_stmt(kept), m_owned(false) {
        bind(args);
    }
    ~StoreStatement() {
        if (m_owned) {
            sqlite3_finalize(m_stmt);
        } else if (m_stmt) {
            // A statement that has been stepped cannot be bound again until it is reset, and a
            // read left open would hold back WAL checkpoints. A reset alone keeps the old values,
            // hence the second call.
            sqlite3_reset(m_stmt);
            sqlite3_clear_bindings(m_stmt);
        }
    }
    StoreStatement(const StoreStatement&) = delete;
    StoreStatement& operator=(const StoreStatement&) = delete;

    bool ok() const { return m_stmt != nullptr; }
    bool step() { return m_stmt && sqlite3_step(m_stmt) == SQLITE_ROW; }
    bool run() { return m_stmt && sqlite3_step(m_stmt) == SQLITE_DONE; }
    qint64 integer(int column) const { return sqlite3_column_int64(m_stmt, column); }
    QString text(int column) const {
        // The text is fetched before its length: sqlite3_column_text may convert the value to
        // UTF-8, and sqlite3_column_bytes then counts that form.
        const auto* raw = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        return raw ? QString::fromUtf8(raw, sqlite3_column_bytes(m_stmt, column)) : QString();
    }
    QByteArray blob(int column) const {
        const auto* raw = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
        return raw ? QByteArray(raw, sqlite3_column_bytes(m_stmt, column)) : QByteArray();
    }

private:
    void bind(const QVariantList& args) {
        if (!m_stmt) {
            return;
        }
        for (int i = 0; i < args.size(); ++i) {
            bindValue(m_stmt, i + 1, args.at(i));
        }
    }

    sqlite3_stmt* m_stmt = nullptr;
    bool m_owned = true;
};

// readRow() reads by position, so this order, the two row SELECTs in kHotSql and the column
// numbers there must change together.
const char* const kColumns =
    "id, conversationType, targetId, senderUserId, objectName, direction, sentStatus, "
    "receivedStatus, sentTime, body, unread, messageUId";

// The kept statements, in the order of RCMessageStore::Hot.
const char* const kHotSql[] = {
    "INSERT INTO messages (conversationType, targetId, senderUserId, objectName, direction, "
    "sentStatus, receivedStatus, sentTime, body, unread, messageUId) VALUES "
    "(?,?,?,?,?,?,?,?,?,?,?)",
    "UPDATE messages SET sentStatus = ?, sentTime = CASE WHEN ? > 0 THEN ? ELSE sentTime END "
    "WHERE id = ?",
    "UPDATE messages SET receivedStatus = ? WHERE id = ?",
    "UPDATE messages SET body = ? WHERE id = ?",
    "SELECT id, conversationType, targetId, senderUserId, objectName, direction, sentStatus, "
    "receivedStatus, sentTime, body, unread, messageUId FROM messages WHERE conversationType = ? "
    "AND targetId = ? AND (? <= 0 OR id < ?) ORDER BY id DESC LIMIT ?",
    "SELECT id, conversationType, targetId, senderUserId, objectName, direction, sentStatus, "
    "receivedStatus, sentTime, body, unread, messageUId FROM messages WHERE id = ?",
    "SELECT COUNT(*) FROM messages WHERE conversationType = ? AND targetId = ? AND unread = 1",
};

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
    row.message.messageUId = s.text(11);
    return row;
}

// Two types give "?,?" for an IN list; typeArgs() must supply the values from the same list.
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
    // "u_42" gives RCIM_u_42.sqlite, while "a/b" and ".." fail the pattern and yield null, which
    // makes open() refuse them.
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
    // Owned from here on, so an early return runs the destructor, which closes the handle.
    std::unique_ptr<RCMessageStore> store(new RCMessageStore);
    store->m_userId = userId;
    store->m_path = QDir(folder).filePath(name);
    const QByteArray path = QFile::encodeName(store->m_path);
    if (sqlite3_open_v2(path.constData(), &store->m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        return nullptr;
    }
    QFile::setPermissions(store->m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // WAL: a commit appends to the log and syncs only at checkpoints (synchronous=NORMAL), so a
    // message costs no fsync and a killed process loses nothing it committed.
    const bool ready =
        store->exec("PRAGMA journal_mode=WAL") && store->exec("PRAGMA synchronous=NORMAL") &&
        store->exec(
            "CREATE TABLE IF NOT EXISTS messages (id INTEGER PRIMARY KEY AUTOINCREMENT, "
            "conversationType INTEGER NOT NULL, targetId TEXT NOT NULL, senderUserId TEXT, "
            "objectName TEXT NOT NULL, direction INTEGER NOT NULL, sentStatus INTEGER NOT NULL, "
            "receivedStatus INTEGER NOT NULL, sentTime INTEGER NOT NULL, body BLOB, "
            "unread INTEGER NOT NULL DEFAULT 0, messageUId TEXT)") &&
        store->migrate() &&
        store->exec(
            "CREATE INDEX IF NOT EXISTS messages_by_conversation ON messages "
            "(conversationType, targetId, id)") &&
        // Only the unread rows: clearing or counting a chat's unread marks reads those, not
        // every message of the chat.
        store->exec(
            "CREATE INDEX IF NOT EXISTS messages_unread ON messages (conversationType, targetId) "
            "WHERE unread = 1");
    return ready ? std::move(store) : nullptr;
}

RCMessageStore::~RCMessageStore() {
    // The order matters: an open batch is committed first, and the statements are finalized before
    // the close, since sqlite3_close refuses a connection that still has some.
    commit();
    for (sqlite3_stmt* stmt : m_hot) {
        sqlite3_finalize(stmt);
    }
    sqlite3_close(m_db);
}

// A new file also reports version 0, but open() has just created its table with messageUId, so
// only the version is written. An older file gets the column first. A version above kSchemaVersion
// is accepted unchanged.
bool RCMessageStore::migrate() {
    int version = 0;
    {
        StoreStatement s(m_db, "PRAGMA user_version", {});
        if (!s.step()) {
            return false;
        }
        version = int(s.integer(0));
    }
    if (version >= kSchemaVersion) {
        return true;
    }
    // Version 1 adds messageUId; a file made before it has the table without the column.
    bool hasUId = false;
    {
        StoreStatement s(m_db, "PRAGMA table_info(messages)", {});
        while (s.step()) {
            hasUId = hasUId || s.text(1) == QLatin1String("messageUId");
        }
    }
    if (!exec("BEGIN")) {
        return false;
    }
    const bool done = (hasUId || exec("ALTER TABLE messages ADD COLUMN messageUId TEXT")) &&
                      exec("PRAGMA user_version = 1");
    if (done && exec("COMMIT")) {
        return true;
    }
    exec("ROLLBACK");
    return false;
}

bool RCMessageStore::setMessageUId(qint64 messageId, const QString& messageUId) {
    StoreStatement s(m_db, "UPDATE messages SET messageUId = ? WHERE id = ?",
                     {messageUId, messageId});
    return s.run() && sqlite3_changes(m_db) > 0;
}

bool RCMessageStore::exec(const char* sql) {
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The slot is taken by reference, so a successful prepare fills it for later calls. A failure puts
// null back, and the next call tries again.
sqlite3_stmt* RCMessageStore::hot(Hot which) {
    sqlite3_stmt*& stmt = m_hot[which];
    if (!stmt && sqlite3_prepare_v3(m_db, kHotSql[which], -1, SQLITE_PREPARE_PERSISTENT, &stmt,
                                    nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        stmt = nullptr;
    }
    return stmt;
}

void RCMessageStore::beginBatch() {
    if (!m_inBatch) {
        // If BEGIN fails, m_inBatch stays false and the following writes are committed one by one.
        m_inBatch = exec("BEGIN");
    }
}

bool RCMessageStore::commit() {
    if (!m_inBatch) {
        return true;
    }
    // Cleared first because both outcomes below end the batch. A rollback drops all of its writes,
    // including rows whose ids insert() has already returned.
    m_inBatch = false;
    if (exec("COMMIT")) {
        return true;
    }
    // A failed commit leaves the transaction open: undo it rather than keep writing into it.
    exec("ROLLBACK");
    return false;
}

int RCMessageStore::failUnfinishedSends(const QSet<qint64>& stillSending) {
    QList<qint64> ids;
    {
        StoreStatement s(m_db, "SELECT id FROM messages WHERE sentStatus = ?",
                         {int(SentStatus_SENDING)});
        while (s.step()) {
            if (!stillSending.contains(s.integer(0))) {
                ids.append(s.integer(0));
            }
        }
    }
    if (ids.isEmpty()) {
        return 0;
    }
    // A batch the caller opened is joined and left for the caller to commit; only one started here
    // is committed here.
    const bool own = !m_inBatch;
    beginBatch();
    int failed = 0;
    for (qint64 id : std::as_const(ids)) {
        StoreStatement s(m_db, "UPDATE messages SET sentStatus = ? WHERE id = ? AND sentStatus = ?",
                         {int(SentStatus_FAILED), id, int(SentStatus_SENDING)});
        failed += s.run() ? sqlite3_changes(m_db) : 0;
    }
    if (own) {
        commit();
    }
    return failed;
}

qint64 RCMessageStore::insert(const RCMessage& m, const QByteArray& body, bool unread) {
    sqlite3_stmt* stmt = hot(Insert);
    if (!stmt) {
        return 0;
    }
    // Bound straight from the message: this runs for every message of a burst.
    const QByteArray targetId = m.targetId.toUtf8();
    const QByteArray senderUserId = m.senderUserId.toUtf8();
    const QByteArray objectName = m.objectName.toUtf8();
    sqlite3_bind_int64(stmt, 1, m.conversationType);
    // SQLITE_STATIC means SQLite keeps the pointer without copying, so these buffers must live
    // until the bindings are cleared below. The numbers follow the column order of the first
    // kHotSql entry.
    sqlite3_bind_text(stmt, 2, targetId.constData(), int(targetId.size()), SQLITE_STATIC);
    sqlite3_bind_text(stmt, 3, senderUserId.constData(), int(senderUserId.size()), SQLITE_STATIC);
    sqlite3_bind_text(stmt, 4, objectName.constData(), int(objectName.size()), SQLITE_STATIC);
    sqlite3_bind_int64(stmt, 5, m.messageDirection);
    sqlite3_bind_int64(stmt, 6, m.sentStatus);
    sqlite3_bind_int64(stmt, 7, m.receivedStatus);
    sqlite3_bind_int64(stmt, 8, m.sentTime);
    sqlite3_bind_blob(stmt, 9, body.constData(), int(body.size()), SQLITE_STATIC);
    sqlite3_bind_int64(stmt, 10, unread ? 1 : 0);
    const QByteArray uid = m.messageUId.toUtf8();
    // An empty id is stored as NULL and comes back from readRow() as a null string.
    if (uid.isEmpty()) {
        sqlite3_bind_null(stmt, 11);
    } else {
        sqlite3_bind_text(stmt, 11, uid.constData(), int(uid.size()), SQLITE_STATIC);
    }
    const bool done = sqlite3_step(stmt) == SQLITE_DONE;
    // Done on failure too: the next insert binds this same statement, and the static pointers
    // dangle once this method returns.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return done ? sqlite3_last_insert_rowid(m_db) : 0;
}

bool RCMessageStore::setSentStatus(qint64 messageId, int status, qint64 sentTime) {
    // sentTime fills two placeholders, one tested by the CASE and one stored. With 0 the status
    // changes and the stored time stays.
    StoreStatement s(hot(SentStatus), {status, sentTime, sentTime, messageId});
    return s.run() && sqlite3_changes(m_db) > 0;
}

bool RCMessageStore::setReceivedStatus(qint64 messageId, int status) {
    StoreStatement s(hot(ReceivedStatus), {status, messageId});
    return s.run() && sqlite3_changes(m_db) > 0;
}

bool RCMessageStore::setBody(qint64 messageId, const QByteArray& body) {
    StoreStatement s(hot(Body), {body, messageId});
    return s.run() && sqlite3_changes(m_db) > 0;
}

QList<RCMessageStore::Row> RCMessageStore::history(int type, const QString& targetId,
                                                   qint64 beforeId, int count) {
    QList<Row> rows;
    // 500 becomes 200 and -1 becomes 0; SQLite would read a negative LIMIT as no limit at all.
    count = qBound(0, count, kMaxPage);
    // beforeId is bound twice, for the test that switches the bound off and for the bound itself:
    // 0 gives the latest page, 40 only ids below 40.
    StoreStatement s(hot(History), {type, targetId, beforeId, beforeId, count});
    while (s.step()) {
        // Rows arrive newest first so that LIMIT keeps the latest; prepending turns 9, 8, 7 into
        // 7, 8, 9.
        rows.prepend(readRow(s));
    }
    return rows;
}

std::optional<RCMessageStore::Row> RCMessageStore::message(qint64 messageId) {
    StoreStatement s(hot(Message), {messageId});
    if (!s.step()) {
        return std::nullopt;
    }
    return readRow(s);
}

int RCMessageStore::unreadCount(int type, const QString& targetId) {
    StoreStatement s(hot(Unread), {type, targetId});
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
    // Testing unread = 1 lets the partial index find the rows and keeps read ones out of the
    // change count, so clearing a chat with nothing unread returns false.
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
    // The inner SELECT takes the highest id of each conversation, so its latest message is the
    // last one stored, whatever its sentTime. The one arg() call fills both markers at once.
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
        // kColumns fills columns 0 to 11, so the unread subquery is column 12; a column added
        // there moves it.
        row.unread = int(s.integer(12));
        list.append(row);
    }
    return list;
}

}  // namespace kits::im
