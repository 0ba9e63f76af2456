/*
 * Calls a step callback on timer ticks, taking progress from the platform clock instead of
 * counting ticks, so a late tick jumps ahead and does not stretch the animation. The instant flag
 * and frame counter are shared by the process; the flag is read only when a run starts.
 */
#include "platform/Animation.h"

#include <QPointer>
#include <algorithm>

#include "platform/Clock.h"

namespace platform {

namespace {
bool g_instant = false;
quint64 g_frames = 0;
constexpr int kFrameMs = 16;
}  // namespace

void Animation::setInstant(bool instant) {
    g_instant = instant;
}

bool Animation::isInstant() {
    return g_instant;
}

quint64 Animation::framesRun() {
    return g_frames;
}

void Animation::run(int durationMs, const QObject* context, Step step, Completion completion) {
    QPointer<const QObject> guard(context);
    if (g_instant || durationMs <= 0) {
        if (step) {
            step(1.0);
        }
        if (completion && (guard || !context)) {
            completion();
        }
        return;
    }
    auto* timer = new Timer();
    timer->setInterval(kFrameMs);
    const qint64 start = Clock::nowMs();
    QObject::connect(timer, &Timer::timeout, timer, [=]() {
        // A null context means no owner, so an empty guard stops the run only when a context was
        // given.
        if (context && !guard) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        // With 300 ms, 150 gives 0.5 and 304 clamps to exactly 1.
        const qreal progress =
            std::clamp(qreal(Clock::nowMs() - start) / qreal(durationMs), qreal(0), qreal(1));
        ++g_frames;
        if (step) {
            step(progress);
        }
        if (progress >= 1.0) {
            timer->stop();
            timer->deleteLater();
            if (completion && (guard || !context)) {
                completion();
            }
        }
    });
    timer->start();
}

}  // namespace platform
