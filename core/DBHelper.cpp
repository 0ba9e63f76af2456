#include "core/DBHelper.h"

#include <QDir>
#include <QRegularExpression>

#include "core/DatabaseSchema.h"
#include "core/Session.h"
#include "platform/Paths.h"

namespace core {

namespace {

// The cached queue: the file last opened, kept until another user's file is needed.
std::shared_ptr<DatabaseQueue>& cachedQueue() {
    static std::shared_ptr<DatabaseQueue> queue;
    return queue;
}

}  // namespace

QString DBHelper::databasePathForUser(const QString& userId) {
    // The userid becomes part of a file name: nothing that could leave the folder or name
    // something else.
    static const QRegularExpression plainName(QStringLiteral("^[0-9A-Za-z_-]{1,64}$"));
    if (!plainName.match(userId).hasMatch()) {
        return {};
    }
    return QDir(platform::Paths::documentsDir()).filePath(QStringLiteral("QXFNDB%1").arg(userId));
}

std::shared_ptr<DatabaseQueue> DBHelper::getDatabaseQueue() {
    const QString userId = Session::shared().userId();
    if (userId.isEmpty()) {
        return nullptr;
    }
    // Every operation asks; the userid's check and the path are worked out once per userid.
    static QString lastUserId;
    static QString lastPath;
    if (userId != lastUserId) {
        lastPath = databasePathForUser(userId);
        lastUserId = userId;
    }
    const QString path = lastPath;
    if (path.isNull()) {
        return nullptr;
    }
    std::shared_ptr<DatabaseQueue>& cached = cachedQueue();
    if (cached && cached->path() == path) {
        return cached;
    }
    // Callers still holding the old queue keep it alive until their unit of work ends.
    cached.reset();
    std::shared_ptr<DatabaseQueue> queue = DatabaseQueue::databaseQueueWithPath(path);
    if (!queue) {
        lastUserId.clear();  // work the path out again next time (the folder may be back)
        return nullptr;
    }
    // A file that cannot be brought to the current tables is not used (no half-made schema);
    // the next operation tries again.
    if (!DatabaseSchema::migrate(*queue)) {
        return nullptr;
    }
    cached = queue;
    return queue;
}

bool DBHelper::isTableOK(const QString& tableName, Database& db) {
    ResultSet rs = db.executeQuery(
        QStringLiteral(
            "select count(*) as 'count' from sqlite_master where type ='table' and name = ?"),
        {tableName});
    qint64 count = 0;
    while (rs.next()) {
        count = rs.longLongIntForColumn(QStringLiteral("count"));
    }
    rs.close();
    return count != 0;
}

}  // namespace core
