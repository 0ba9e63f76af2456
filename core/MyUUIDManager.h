#pragma once

#include <QString>

namespace core {

// The device identifier: a random upper-case UUID text (36 characters), created once and kept
// in the keychain item "com.rbk.uuid".
class MyUUIDManager {
public:
    static const QString kItemName;  // "com.rbk.uuid"

    // The stored identifier. A missing, empty or unreadable one is replaced once by a new one,
    // which is stored. While the secret store does not answer, the stored item is left alone
    // and a new identifier serves this run only (the same one on every call).
    static QString getUUID();
    // Stores text as the identifier when it is not empty; false when nothing was stored.
    static bool saveUUID(const QString& uuid);
    static void deleteUUID();

    // Tests: forget this run's in-memory identifier.
    static void resetForTesting();
};

}  // namespace core
