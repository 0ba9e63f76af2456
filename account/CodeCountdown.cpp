/*
 * Runs the countdown between two code requests, announcing each remaining second and then its end.
 * start() may be called again at any time and begins from the full count; stop() ends it silently,
 * without finished().
 */
#include "account/CodeCountdown.h"

#include "platform/Timer.h"

namespace account {

CodeCountdown::CodeCountdown(QObject* parent)
    : QObject(parent), m_timer(new platform::Timer(this)) {
    m_timer->setInterval(1000);
    connect(m_timer, &platform::Timer::timeout, this, &CodeCountdown::onTick);
}

void CodeCountdown::start() {
    m_counter = kStart;
    m_timer->start();
    // Announces the full count at once instead of a second later.
    onTick();
}

void CodeCountdown::stop() {
    m_timer->stop();
}

bool CodeCountdown::isRunning() const {
    return m_timer->isActive();
}

QString CodeCountdown::title(int counter) {
    // Pads to two digits: 9 gives "再次发送(09s)".
    return QStringLiteral("再次发送(%1s)").arg(counter, 2, 10, QLatin1Char('0'));
}

QString CodeCountdown::finishedTitle() {
    return QStringLiteral("重新获取验证码");
}

void CodeCountdown::onTick() {
    // From a count of 3, tick(3) comes at once, tick(2) and tick(1) on the next two seconds, and
    // finished() on the third.
    if (m_counter <= 0) {
        m_timer->stop();
        Q_EMIT finished();
        return;
    }
    Q_EMIT tick(m_counter);
    --m_counter;
}

}  // namespace account
