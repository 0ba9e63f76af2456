#pragma once

#include <QTimer>

#include "platform/Timer.h"

namespace platform {

// A Timer's state: the QTimer used in real time, or its place in the virtual queue.
struct Timer::Impl {
    QTimer* real = nullptr;  // created on first real-time start; always single-shot
    bool queued = false;
    qint64 due = 0;
    quint64 seq = 0;
    bool held = false;
    qint64 heldLeft = -1;  // while held: the time left when let go, or -1 when inactive
};

}  // namespace platform
