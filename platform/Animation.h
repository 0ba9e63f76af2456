#pragma once

#include <QObject>
#include <functional>

namespace platform {

// Timed view animations on the platform clock. Tests switch them to instant: the last step and
// the completion then run at once, so code that continues in a completion still continues.
class Animation {
public:
    using Step = std::function<void(qreal progress)>;  // progress runs from 0 to 1
    using Completion = std::function<void()>;

    static constexpr int kDefaultDurationMs = 300;

    // Runs step on every frame for durationMs and then completion. Nothing more runs once
    // context is destroyed. A duration of 0 (or instant mode) steps to 1 and completes now.
    static void run(int durationMs, const QObject* context, Step step, Completion completion = {});

    static void setInstant(bool instant);
    static bool isInstant();
    // Frames stepped by timed animations in this process (the idle benchmark's floor: what
    // moves on the screen).
    static quint64 framesRun();
};

}  // namespace platform
