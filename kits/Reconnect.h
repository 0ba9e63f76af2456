#pragma once

#include <QObject>
#include <functional>

namespace platform {
class Timer;
}

namespace kits::relay {

// When a kit's channel to the relay (IM, push, support chat) tries again after it closed or an
// attempt failed: after kFirstDelayMs, then twice as long each time up to kMaxDelayMs, on the
// platform clock. A connection that held for kSteadyMs starts the delays over; one that the
// relay keeps closing at once does not, so a misbehaving relay is not hammered. GUI thread only.
class Reconnect : public QObject {
    Q_OBJECT
public:
    static constexpr int kFirstDelayMs = 1000;
    static constexpr int kMaxDelayMs = 60000;
    static constexpr int kSteadyMs = 30000;

    // attempt runs when a scheduled try falls due.
    Reconnect(QObject* owner, std::function<void()> attempt);

    // The channel closed or an attempt failed: the next try, unless one is already waiting.
    void schedule();
    // Someone is waiting for the channel (a person's message): a try at once instead of the
    // scheduled one, and the delays start over, so the relay's return is seen within seconds.
    void tryNow();
    // The channel is up.
    void connected();
    // Sign-out (or the channel is given up): no more tries; the next close starts afresh.
    void stop();

    bool isScheduled() const;
    // How long the next scheduled try will wait.
    int nextDelayMs() const { return nextDelayMs_; }
    int attempts() const { return attempts_; }  // tries made since the last steady connection

private:
    platform::Timer* timer_ = nullptr;
    std::function<void()> attempt_;
    int nextDelayMs_ = kFirstDelayMs;
    int attempts_ = 0;
    qint64 connectedAtMs_ = -1;
};

}  // namespace kits::relay
