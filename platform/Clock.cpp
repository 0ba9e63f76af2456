/*
 * Answers the time from the system clock or from ClockPrivate's virtual time, and passes mode
 * switches and advances on to that shared instance.
 */
#include "platform/Clock.h"

#include "platform/ClockPrivate.h"

namespace platform {

qint64 Clock::nowMs() {
    const ClockPrivate& clock = ClockPrivate::instance();
    return clock.isVirtual() ? clock.virtualNow() : QDateTime::currentMSecsSinceEpoch();
}

QDateTime Clock::now() {
    return QDateTime::fromMSecsSinceEpoch(nowMs());
}

bool Clock::isVirtual() {
    return ClockPrivate::instance().isVirtual();
}

void Clock::useVirtualTime(qint64 startMs) {
    ClockPrivate::instance().switchMode(true, startMs);
}

void Clock::useRealTime() {
    // The -1 has no effect, as switchMode reads startMs only when turning virtual.
    ClockPrivate::instance().switchMode(false, -1);
}

void Clock::advance(qint64 ms) {
    ClockPrivate::instance().advance(ms);
}

}  // namespace platform
