#pragma once

#include <QString>

namespace core {

class Database;
class DatabaseQueue;

// The tables of the user's database and the steps that bring a file up to them. The file's
// version is SQLite's "PRAGMA user_version": 0 for a new file and for files written before the
// version was kept; 1 for the six tables with their unique indexes. A later change of the tables
// adds a step here instead of editing the statements of an earlier one.
class DatabaseSchema {
public:
    DatabaseSchema() = delete;

    static constexpr int kCurrentVersion = 1;

    // Runs every step above the file's version and records the new version, all in one
    // transaction: either the file reaches kCurrentVersion or nothing of it changes. A file of a
    // later version (written by a newer application) is left as it is. False when a step failed
    // and was rolled back.
    static bool migrate(DatabaseQueue& queue);

    // The file's recorded version; -1 when it cannot be read.
    static int version(Database& db);

private:
    static bool createMissingTables(Database& db);
};

}  // namespace core
