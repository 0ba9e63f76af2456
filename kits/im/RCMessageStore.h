#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <array>
#include <memory>
#include <optional>

#include "kits/im/RCMessage.h"

struct sqlite3;
struct sqlite3_stmt;

namespace kits::im {

// The signed-in user's message history: one SQLite file per user, named from a checked user id,
// readable by the owner only. Every value is bound. The store keeps bodies as they travel; the
// kit builds the contents.
//
// The file is in WAL mode with synchronous=NORMAL: a commit is safe from a killed process at
// once, and a power cut loses at most the last transactions, never the file. Writes are
// autocommitted one by one unless a batch is open (beginBatch): then they wait for commit(),
// so a burst of messages costs one transaction. Hot statements are prepared once.
class RCMessageStore {
public:
    struct Row {
        RCMessage message;  // content left null
        QByteArray body;
        bool unread = false;
    };
    struct ConversationRow {
        int conversationType = 0;
        QString targetId;
        Row last;
        int unread = 0;
    };

    // The store of userId in folder; nullptr when the id may not name a file or the file cannot
    // be opened.
    static std::unique_ptr<RCMessageStore> open(const QString& folder, const QString& userId);
    static QString fileNameFor(const QString& userId);  // null when the id is not a plain name
    ~RCMessageStore();

    QString userId() const { return m_userId; }
    QString path() const { return m_path; }

    // Opens a transaction the next writes join, unless one is open already.
    void beginBatch();
    // Commits the open batch (nothing when none is open). False when the commit failed.
    bool commit();
    bool inBatch() const { return m_inBatch; }

    // Messages still marked as sending, except the ids in stillSending, become failed (their
    // sender quit before the relay answered); returns how many.
    int failUnfinishedSends(const QSet<qint64>& stillSending);

    // Stores a message; returns its id (0 on failure). unread: it counts until read.
    qint64 insert(const RCMessage& message, const QByteArray& body, bool unread);
    bool setSentStatus(qint64 messageId, int status, qint64 sentTime);
    bool setReceivedStatus(qint64 messageId, int status);
    bool setBody(qint64 messageId, const QByteArray& body);
    bool setMessageUId(qint64 messageId, const QString& messageUId);
    // The count messages before beforeId (0: the latest), oldest first.
    QList<Row> history(int type, const QString& targetId, qint64 beforeId, int count);
    std::optional<Row> message(qint64 messageId);
    int unreadCount(int type, const QString& targetId);
    int unreadCount(const QList<int>& types);
    bool clearUnread(int type, const QString& targetId);
    bool deleteConversation(int type, const QString& targetId);
    // Each conversation of the types with its latest message, the newest first.
    QList<ConversationRow> conversations(const QList<int>& types);

    static constexpr int kMaxPage = 200;
    // The file's layout version (PRAGMA user_version): 1 added messageUId.
    static constexpr int kSchemaVersion = 1;

private:
    enum Hot { Insert, SentStatus, ReceivedStatus, Body, History, Message, Unread, HotCount };

    RCMessageStore() = default;
    bool exec(const char* sql);
    // Brings a file of an older layout up to kSchemaVersion, in one transaction.
    bool migrate();
    // The hot statement, prepared on first use and kept; reset and unbound, ready to bind.
    sqlite3_stmt* hot(Hot which);

    sqlite3* m_db = nullptr;
    std::array<sqlite3_stmt*, HotCount> m_hot{};
    bool m_inBatch = false;
    QString m_userId;
    QString m_path;
};

}  // namespace kits::im
