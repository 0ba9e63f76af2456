#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "kits/im/RCMessage.h"

struct sqlite3;

namespace kits::im {

// The signed-in user's message history: one SQLite file per user, named from a checked user id,
// readable by the owner only. Every value is bound. The store keeps bodies as they travel; the
// kit builds the contents.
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

    // Stores a message; returns its id (0 on failure). unread: it counts until read.
    qint64 insert(const RCMessage& message, const QByteArray& body, bool unread);
    bool setSentStatus(qint64 messageId, int status, qint64 sentTime);
    bool setReceivedStatus(qint64 messageId, int status);
    bool setBody(qint64 messageId, const QByteArray& body);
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

private:
    RCMessageStore() = default;
    bool exec(const char* sql);

    sqlite3* m_db = nullptr;
    QString m_userId;
    QString m_path;
};

}  // namespace kits::im
