/*
 * Runs the wait between two code requests and keeps the button in step with it. The count is
 * worked out from the clock at each tick rather than counted down, so late or missed ticks do not
 * lengthen the wait. The button is held through a QPointer: if it goes first, the signals still
 * come.
 */
#include "ui/CodeCountdown.h"

#include <QPushButton>

#include "platform/Clock.h"
#include "platform/Timer.h"
#include "platform/Window.h"
#include "platform/WindowRest.h"
#include "ui/Form.h"
#include "ui/Theme.h"

namespace ui {

CodeCountdown::CodeCountdown(QPushButton* button, QObject* parent)
    : QObject(parent), m_button(button), m_timer(new platform::Timer(this)) {
    m_timer->setInterval(1000);
    connect(m_timer, &platform::Timer::timeout, this, &CodeCountdown::onTick);
    // Only the seconds shown rest with a hidden window: the count follows the clock.
    if (button) {
        platform::WindowRest::holdWhileHidden(m_timer, button);
    }
}

void CodeCountdown::setFinishedLook(const QString& title, quint32 colour) {
    m_finishedTitle = title;
    m_finishedColour = colour;
}

void CodeCountdown::setCodeField(QWidget* field) {
    platform::Window::setFocusHeir(m_button, field);
}

void CodeCountdown::start() {
    m_counter = m_start;
    m_startedAt = platform::Clock::nowMs();
    // Started before the first tick because onTick may stop it: with a start value of 0 the
    // countdown ends at once, and a timer started afterwards would run on.
    m_timer->start();
    onTick();
}

// Ends the ticking and nothing else: the button keeps its present look and finished() is not
// emitted.
void CodeCountdown::stop() {
    m_timer->stop();
}

void CodeCountdown::holdButton() {
    if (m_button) {
        form::setTitle(m_button, QStringLiteral("再次发送(60s)"));
        form::setBackground(m_button, QColor(Qt::gray));
        m_button->setEnabled(false);
    }
}

bool CodeCountdown::send(FormRequest& request, const QString& path, const QVariantMap& params,
                         FormRequest::Back sent, core::Global::FailureBack failed, bool quiet) {
    FormRequest::Lost lost(kLostText);
    lost.screenTellsFailures = quiet;
    // A code lost earlier has had its countdown: no code came by its end, so a new one is asked
    // for without a question.
    if (!isRunning()) {
        request.clearUnknown();
    }
    // Here just a lost answer starts the countdown; after a code that was sent, the caller's sent
    // has to do it. The handler holds this object by plain pointer, so the countdown must live as
    // long as the request can answer.
    return request.submit(path, params, std::move(sent), std::move(lost),
                          [this, failed = std::move(failed)](const core::RequestFailure& f) {
                              if (f.kind == core::RequestFailure::Kind::Unknown) {
                                  holdButton();
                                  start();
                              }
                              if (failed) {
                                  failed(f);
                              }
                          });
}

bool CodeCountdown::checkCode(const QString& typed, const std::optional<QString>& hash,
                              platform::AlertViewDelegate* delegate) {
    if (hash) {
        return form::checkCode(typed, *hash, delegate);
    }
    if (typed.isEmpty()) {
        form::alert(QStringLiteral("请输入验证码。"), delegate);
        return false;
    }
    return true;
}

bool CodeCountdown::isRunning() const {
    return m_timer->isActive();
}

QString CodeCountdown::title(int counter) {
    // Padded to two digits, so 7 reads "再次发送(07s)".
    return QStringLiteral("再次发送(%1s)").arg(counter, 2, 10, QLatin1Char('0'));
}

QString CodeCountdown::finishedTitle() {
    return QStringLiteral("重新获取验证码");
}

void CodeCountdown::onTick() {
    // A tick held back while the window was hidden catches up with the time that went by.
    const qint64 elapsed = qRound64(double(platform::Clock::nowMs() - m_startedAt) / 1000.0);
    // Rounding absorbs ticks that come slightly early: at 2996 ms the elapsed time is 3 and the
    // count 56, where cutting off would show 57 twice. After 25 seconds, ticks or not, it is 34.
    // It never falls below 0.
    m_counter = int(qMax<qint64>(0, m_start - elapsed));
    if (m_counter <= 0) {
        m_timer->stop();
        if (m_button) {
            form::setBackground(m_button, theme::hex(m_finishedColour));
            form::setTitle(m_button, m_finishedTitle.isEmpty() ? finishedTitle() : m_finishedTitle);
            m_button->setEnabled(true);
        }
        // Emitted last, with the timer stopped and the button enabled, so a listener may change
        // the button's look or call start() again.
        Q_EMIT finished();
        return;
    }
    if (m_button) {
        form::setTitle(m_button, title(m_counter % 60));
        m_button->setEnabled(false);
    }
    Q_EMIT tick(m_counter);
}

}  // namespace ui
