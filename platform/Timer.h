#pragma once

#include <QObject>
#include <functional>

namespace platform {

// A timer driven by Clock: a QTimer in real time, a queue entry in virtual time. GUI thread only.
class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(QObject* parent = nullptr);
    ~Timer() override;

    // Changing the interval of an active timer restarts it, as QTimer does.
    void setInterval(int ms);
    int interval() const { return m_interval; }
    void setSingleShot(bool singleShot);
    bool isSingleShot() const { return m_singleShot; }
    bool isActive() const;
    // Milliseconds until the next firing, or -1 when inactive.
    qint64 remainingTime() const;

    void start();
    void start(int ms);
    void stop();

    // A held timer keeps the time it had left and does not fire until it is let go, then goes
    // on from there; start() while held only sets that time. WindowRest holds the timers of
    // what a hidden or minimized window shows.
    void setHeld(bool held);
    bool isHeld() const;

    // Runs fn once after ms unless context is destroyed first (a null context is not allowed:
    // the call is bound to a receiver).
    static void singleShot(int ms, const QObject* context, std::function<void()> fn);

Q_SIGNALS:
    void timeout();

private:
    friend class ClockPrivate;
    void fire();
    void startIn(qint64 ms);
    int m_interval = 0;
    bool m_singleShot = false;
    struct Impl;
    Impl* d = nullptr;
};

}  // namespace platform
