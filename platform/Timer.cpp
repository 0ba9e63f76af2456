/*
 * Runs a timer on either a real QTimer or the virtual clock, and lets it be held with its
 * remaining time kept. Every start ends in startIn, which clears what was pending and then stores
 * the time, schedules it on the virtual clock or starts the QTimer. Repetition comes from fire,
 * which calls startIn again, so the QTimer itself is always single-shot.
 */
#include "platform/Timer.h"

#include <QDebug>
#include <QPointer>
#include <algorithm>
#include <limits>
#include <utility>

#include "platform/ClockPrivate.h"
#include "platform/TimerImpl.h"

namespace platform {

Timer::Timer(QObject* parent) : QObject(parent), d(new Impl) {
    ClockPrivate::instance().registerTimer(this);
}

Timer::~Timer() {
    ClockPrivate::instance().unregisterTimer(this);
    delete d;
}

void Timer::setInterval(int ms) {
    m_interval = std::max(0, ms);
    // A running timer starts over with the full new interval; a held one only has its stored time
    // replaced.
    if (isActive()) {
        start();
    }
}

void Timer::setSingleShot(bool singleShot) {
    m_singleShot = singleShot;
}

bool Timer::isActive() const {
    if (d->held) {
        // While held, -1 means stopped and 0 still counts as active, due as soon as the hold ends.
        return d->heldLeft >= 0;
    }
    return d->queued || (d->real && d->real->isActive());
}

qint64 Timer::remainingTime() const {
    if (d->held) {
        return d->heldLeft;
    }
    if (d->queued) {
        return std::max<qint64>(0, d->due - ClockPrivate::instance().virtualNow());
    }
    if (d->real && d->real->isActive()) {
        return d->real->remainingTime();
    }
    return -1;
}

void Timer::start() {
    startIn(m_interval);
}

void Timer::start(int ms) {
    m_interval = std::max(0, ms);
    start();
}

void Timer::stop() {
    d->heldLeft = -1;
    ClockPrivate::instance().unschedule(this);
    if (d->real) {
        d->real->stop();
    }
}

void Timer::setHeld(bool held) {
    if (held == d->held) {
        return;
    }
    if (held) {
        // Read before stop, which discards the remaining time. A 500 ms timer held with 200 left
        // resumes for 200, then repeats every 500.
        const qint64 left = remainingTime();
        stop();
        d->held = true;
        d->heldLeft = left;
        return;
    }
    // Cleared before startIn, which would otherwise just store the time again.
    d->held = false;
    const qint64 left = std::exchange(d->heldLeft, -1);
    if (left >= 0) {
        startIn(left);
    }
}

bool Timer::isHeld() const {
    return d->held;
}

void Timer::startIn(qint64 ms) {
    // Dropping the earlier schedule first means a restart replaces the pending shot instead of
    // adding one.
    stop();
    if (d->held) {
        d->heldLeft = ms;
        return;
    }
    ClockPrivate& clock = ClockPrivate::instance();
    if (clock.isVirtual()) {
        clock.schedule(this, clock.virtualNow() + ms);
        return;
    }
    if (!d->real) {
        d->real = new QTimer(this);
        d->real->setSingleShot(true);
        connect(d->real, &QTimer::timeout, this, [this] { fire(); });
    }
    d->real->start(static_cast<int>(std::min<qint64>(ms, std::numeric_limits<int>::max())));
}

void Timer::fire() {
    // Rescheduled before the signal, so a callback that stops or restarts the timer has the
    // last word. A zero interval repeats at the next millisecond in virtual time, or advance()
    // would never end.
    if (!m_singleShot) {
        const bool isVirtual = ClockPrivate::instance().isVirtual();
        startIn(isVirtual ? std::max(1, m_interval) : m_interval);
    }
    Q_EMIT timeout();
}

void Timer::singleShot(int ms, const QObject* context, std::function<void()> fn) {
    if (!context) {
        qWarning("Timer::singleShot without a context object: call dropped");
        return;
    }
    auto* timer = new Timer();
    // Without this, fire would schedule the timer again before its signal.
    timer->setSingleShot(true);
    const QPointer<const QObject> guard(context);
    // A context that dies first takes the pending call with it.
    connect(context, &QObject::destroyed, timer, [timer] {
        timer->stop();
        timer->deleteLater();
    });
    connect(timer, &Timer::timeout, timer, [timer, guard, fn = std::move(fn)] {
        // Deferred because the timer is still emitting its own signal; requested before fn, which
        // may destroy the context.
        timer->deleteLater();
        if (guard) {
            fn();
        }
    });
    timer->start(ms);
}

}  // namespace platform
