#pragma once

#include <QString>

namespace platform {

// Folders of the application, created on first use. They follow the XDG variables, so tests
// point them at temporary folders.
class Paths {
public:
    static QString configDir();     // user defaults, user configuration
    static QString dataDir();       // analytics log, keychain fallback, caches
    static QString documentsDir();  // the per-user databases ("documents folder")
    static QString cacheDir();      // image cache
};

}  // namespace platform
