#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <functional>

#include "platform/Timer.h"

namespace platform {

// The application's wall clock. Tests switch it to virtual time and advance it, so a 60-second
// countdown or a 10-second time-out runs without sleeping. GUI thread only.
class Clock {
public:
    static qint64 nowMs();  // milliseconds since 1970-01-01 UTC
    static QDateTime now();

    static bool isVirtual();
    // Virtual time starts at startMs (default: the real time of the call) and moves only
    // through advance(). Active timers carry their remaining time over to the new mode.
    static void useVirtualTime(qint64 startMs = -1);
    static void useRealTime();
    // Moves virtual time forward by ms, firing every due Timer in time order and processing
    // posted events after each, so network replies and queued calls are delivered too. Timers
    // started on the way fire as well when they fall due within the window. Does nothing in
    // real time.
    static void advance(qint64 ms);
};

}  // namespace platform
