#pragma once

#include <optional>

namespace platform {

// Asks the Secret Service on the session bus whether its default collection is locked. A read
// from a locked collection whose unlock prompt was cancelled (or could not be shown) answers
// "not found" through QtKeychain; this tells that case apart. Never starts a service that is
// not running. GUI thread only; waits for the answer (at most a few seconds).
class SecretServiceLock {
public:
    // true or false, or nothing when no Secret Service answers the question.
    static std::optional<bool> defaultCollectionLocked();
};

}  // namespace platform
