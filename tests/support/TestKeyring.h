#pragma once

#include <QtGlobal>

namespace testsupport {

// The test's own gnome-keyring (tools/with-keyring.sh), driven over its D-Bus interfaces the way
// a person would through the desktop: locked and unlocked with the test password.
class TestKeyring {
public:
    static bool isLocked();
    // Locks the login collection (no prompt).
    static bool lock();
    // Unlocks it with the keyring's password.
    static bool unlock();
    // The keyring daemon's process id, 0 when it cannot be found.
    static qint64 daemonPid();
};

// While it lives the keyring daemon is stopped (SIGSTOP): every request to the store waits.
// Continued when it goes, whatever the test's outcome.
class FrozenKeyring {
public:
    FrozenKeyring();
    ~FrozenKeyring();
    FrozenKeyring(const FrozenKeyring&) = delete;
    FrozenKeyring& operator=(const FrozenKeyring&) = delete;

    bool isFrozen() const { return m_pid > 0; }

private:
    qint64 m_pid = 0;
};

}  // namespace testsupport
