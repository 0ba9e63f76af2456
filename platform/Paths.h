#pragma once

#include <QString>

namespace platform {

// Folders of the application, created on first use, for the owner only (0700). They follow the
// XDG variables, so tests point them at temporary folders.
class Paths {
public:
    static QString configDir();     // user defaults, user configuration
    static QString dataDir();       // analytics log, caches
    static QString documentsDir();  // the per-user databases ("documents folder")
    static QString cacheDir();      // image cache
};

}  // namespace platform
