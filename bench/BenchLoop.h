#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <functional>

#include "platform/Clock.h"

// For the benchmarks that run the application in their own process.
namespace bench {

// Runs the event loop until done or ms of real time. The platform clock steps along when ticking
// (the launch's timers, the location fix), or stands (a request's time-out never comes while its
// answer is on the way).
inline bool waitFor(const std::function<bool()>& done, int ms, bool ticking = true) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (ticking) {
            platform::Clock::advance(50);
        }
    }
    return true;
}

}  // namespace bench
