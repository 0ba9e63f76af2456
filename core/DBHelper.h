#pragma once

#include <QString>
#include <memory>

#include "core/Database.h"
#include "core/DatabaseQueue.h"

namespace core {

// The signed-in user's own SQLite file, "QXFNDB<userid>" in the documents folder, brought to the
// current tables by DatabaseSchema when opened. One queue is cached: the file last opened.
class DBHelper {
public:
    DBHelper() = delete;

    // The queue of the signed-in user's file, opened (and migrated) on first use and when the
    // user changes. nullptr while no user is signed in, when the userid is not a plain name (it
    // names a file), or when the file cannot be opened or migrated (tried again on the next
    // call).
    static std::shared_ptr<DatabaseQueue> getDatabaseQueue();

    // Whether a table (not an index or a view) of that name exists in db.
    static bool isTableOK(const QString& tableName, Database& db);

    // The file for a userid, or a null QString when the userid may not name a file: only
    // ^[0-9A-Za-z_-]{1,64}$ is accepted.
    static QString databasePathForUser(const QString& userId);
};

}  // namespace core
