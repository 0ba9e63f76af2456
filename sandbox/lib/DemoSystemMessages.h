#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace sandbox {

// The service's system messages of every demo user, newest first. Each user starts with the
// same fifteen notices (some long enough to wrap) the first time they are asked for; the demo
// desk adds more. A message carries "msgid", "title", "cdate", "summary", "content", "unread"
// ("1" unread, "2" read) and "cursor" (a number that grows with each new message).
class DemoSystemMessages {
public:
    static constexpr int kSeedCount = 15;
    static constexpr int kMaxPageSize = 50;
    static constexpr int kMaxFieldChars = 2000;

    // The user's messages, newest first.
    QList<QJsonObject> messages(const QString& userId);
    // One page of "/message/list": action "" the newest size messages; "new" those just newer
    // than cursor (at most size, newest first); "history" those older than cursor. A cursor
    // that is no number gives an empty "new" or "history" page.
    QJsonArray page(const QString& userId, const QString& action, const QString& cursor, int size);
    // A new unread message on top; returns it.
    QJsonObject add(const QString& userId, const QString& title, const QString& content);
    // False when the user has no message msgid.
    bool markRead(const QString& userId, const QString& msgid);
    bool remove(const QString& userId, const QString& msgid);

private:
    QList<QJsonObject>& listOf(const QString& userId);
    QJsonObject make(const QString& title, const QString& content, const QString& cdate,
                     bool unread);

    QHash<QString, QList<QJsonObject>> byUser_;
    qint64 nextId_ = 5001;
    qint64 nextCursor_ = 1;
};

}  // namespace sandbox
