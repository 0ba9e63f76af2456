#include "platform/ClockPrivate.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPointer>
#include <algorithm>
#include <vector>

#include "platform/Timer.h"
#include "platform/TimerImpl.h"

namespace platform {

ClockPrivate& ClockPrivate::instance() {
    // Never destroyed: timers owned by other statics may outlive any ordinary static.
    static ClockPrivate* state = new ClockPrivate();
    return *state;
}

void ClockPrivate::switchMode(bool toVirtual, qint64 startMs) {
    // Active timers keep their remaining time; restarting them in order of that time keeps
    // their firing order.
    std::vector<std::pair<qint64, Timer*>> active;
    for (Timer* timer : m_timers) {
        if (timer->isActive()) {
            active.emplace_back(timer->remainingTime(), timer);
        }
    }
    std::stable_sort(active.begin(), active.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : active) {
        entry.second->stop();
    }
    m_virtual = toVirtual;
    if (toVirtual) {
        m_now = startMs >= 0 ? startMs : QDateTime::currentMSecsSinceEpoch();
    }
    for (const auto& entry : active) {
        entry.second->startIn(std::max<qint64>(0, entry.first));
    }
}

void ClockPrivate::advance(qint64 ms) {
    if (!m_virtual) {
        return;
    }
    const qint64 target = m_now + std::max<qint64>(0, ms);
    // The queue is consulted afresh after every firing: a callback may stop, destroy or start
    // timers, and only what is still queued fires.
    while (!m_queue.empty() && m_queue.begin()->first.first <= target) {
        const auto first = m_queue.begin();
        Timer* timer = first->second;
        m_now = std::max(m_now, first->first.first);
        m_queue.erase(first);
        timer->d->queued = false;
        timer->fire();
        if (QCoreApplication::instance()) {
            QCoreApplication::processEvents();
        }
    }
    m_now = std::max(m_now, target);
    if (QCoreApplication::instance()) {
        QCoreApplication::processEvents();
    }
}

void ClockPrivate::registerTimer(Timer* timer) {
    m_timers.insert(timer);
}

void ClockPrivate::unregisterTimer(Timer* timer) {
    unschedule(timer);
    m_timers.erase(timer);
}

void ClockPrivate::schedule(Timer* timer, qint64 due) {
    unschedule(timer);
    Timer::Impl* d = timer->d;
    d->due = due;
    d->seq = m_nextSeq++;
    d->queued = true;
    m_queue.emplace(Key{d->due, d->seq}, timer);
}

void ClockPrivate::unschedule(Timer* timer) {
    Timer::Impl* d = timer->d;
    if (d->queued) {
        m_queue.erase(Key{d->due, d->seq});
        d->queued = false;
    }
}

}  // namespace platform
