/*
 * Runs the attempt callback after growing delays on a single-shot timer. The owner reports back
 * through connected() and schedule(); their time difference decides whether the delays start over.
 */
#include "kits/Reconnect.h"

#include <algorithm>
#include <utility>

#include "platform/Clock.h"
#include "platform/Timer.h"

namespace kits::relay {

Reconnect::Reconnect(QObject* owner, std::function<void()> attempt)
    : QObject(owner), attempt_(std::move(attempt)) {
    timer_ = new platform::Timer(this);
    timer_->setSingleShot(true);
    connect(timer_, &platform::Timer::timeout, this, [this] {
        ++attempts_;
        if (attempt_) {
            attempt_();
        }
    });
}

void Reconnect::schedule() {
    if (timer_->isActive()) {
        return;
    }
    // Up at 10000 and closed at 45000 is 35000 ms, so the delay returns to 1000; closed at 12000,
    // it keeps growing.
    if (connectedAtMs_ >= 0 && platform::Clock::nowMs() - connectedAtMs_ >= kSteadyMs) {
        nextDelayMs_ = kFirstDelayMs;
        attempts_ = 0;
    }
    connectedAtMs_ = -1;
    timer_->start(nextDelayMs_);
    // Successive waits are 1, 2, 4, 8, 16, 32 and then 60 seconds.
    nextDelayMs_ = std::min(nextDelayMs_ * 2, kMaxDelayMs);
}

void Reconnect::tryNow() {
    timer_->stop();
    nextDelayMs_ = kFirstDelayMs;
    connectedAtMs_ = -1;
    ++attempts_;
    if (attempt_) {
        attempt_();
    }
}

void Reconnect::connected() {
    timer_->stop();
    connectedAtMs_ = platform::Clock::nowMs();
}

void Reconnect::stop() {
    timer_->stop();
    nextDelayMs_ = kFirstDelayMs;
    attempts_ = 0;
    connectedAtMs_ = -1;
}

bool Reconnect::isScheduled() const {
    return timer_->isActive();
}

}  // namespace kits::relay
