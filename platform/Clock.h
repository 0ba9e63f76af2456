#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <functional>

namespace platform {

// The application's wall clock. Tests switch it to virtual time and advance it, so a 60-second
// countdown or a 10-second time-out runs without sleeping.
class Clock {
public:
    static qint64 nowMs();  // milliseconds since 1970-01-01 UTC
    static QDateTime now();

    static bool isVirtual();
    // Virtual time starts at startMs (default: the real time of the call) and moves only
    // through advance().
    static void useVirtualTime(qint64 startMs = -1);
    static void useRealTime();
    // Moves virtual time forward by ms, firing every due Timer in time order and processing
    // posted events after each, so network replies and queued calls are delivered too.
    static void advance(qint64 ms);
};

// A timer driven by Clock: a QTimer in real time, a queue entry in virtual time.
class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(QObject* parent = nullptr);
    ~Timer() override;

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

    // Runs fn once after ms unless context is destroyed first.
    static void singleShot(int ms, const QObject* context, std::function<void()> fn);

Q_SIGNALS:
    void timeout();

private:
    friend class ClockPrivate;
    void fire();
    int m_interval = 0;
    bool m_singleShot = false;
    struct Impl;
    Impl* d = nullptr;
};

}  // namespace platform
