#pragma once

#include <QtGlobal>
#include <map>
#include <set>
#include <utility>

namespace platform {

class Timer;

// The state behind Clock and Timer: the mode, the virtual time and the queue of virtual timers
// ordered by due time, then by start order.
class ClockPrivate {
public:
    static ClockPrivate& instance();

    bool isVirtual() const { return m_virtual; }
    qint64 virtualNow() const { return m_now; }

    void switchMode(bool toVirtual, qint64 startMs);
    void advance(qint64 ms);

    void registerTimer(Timer* timer);
    void unregisterTimer(Timer* timer);
    // Queues timer to fire at due (virtual time); replaces an earlier entry.
    void schedule(Timer* timer, qint64 due);
    void unschedule(Timer* timer);

private:
    ClockPrivate() = default;
    using Key = std::pair<qint64, quint64>;  // due time, start order
    bool m_virtual = false;
    qint64 m_now = 0;
    quint64 m_nextSeq = 1;
    std::map<Key, Timer*> m_queue;
    std::set<Timer*> m_timers;
};

}  // namespace platform
