/*
 * Takes two variables out of the process environment for an object's lifetime and writes the saved
 * values back at its end.
 */
#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace testsupport {

// No session bus while it lives: no secret store answers.
class NoSessionBus {
public:
    NoSessionBus()
        : m_bus(qgetenv("DBUS_SESSION_BUS_ADDRESS")), m_runtime(qgetenv("XDG_RUNTIME_DIR")) {
        // The initialisers have read both values before these calls remove them.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qunsetenv("XDG_RUNTIME_DIR");
    }
    ~NoSessionBus() {
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus);
        qputenv("XDG_RUNTIME_DIR", m_runtime);
    }
    NoSessionBus(const NoSessionBus&) = delete;
    NoSessionBus& operator=(const NoSessionBus&) = delete;

private:
    QByteArray m_bus;
    QByteArray m_runtime;
};

}  // namespace testsupport
