/*
 * Keeps one process-wide flag and queue: whenOpen runs a send at once or appends it, and open sets
 * the flag, takes the queue out and runs it in order.
 */
#include "core/RequestGate.h"

#include <QList>
#include <QPointer>
#include <utility>

namespace core {

namespace {

struct Held {
    QPointer<const QObject> receiver;
    // Tells a request made without a receiver from one whose receiver was destroyed: the QPointer
    // is null in both cases, but open drops only the second.
    bool bound = false;
    std::function<void()> send;
};

struct State {
    bool open = true;
    QList<Held> held;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

bool RequestGate::isOpen() {
    return state().open;
}

void RequestGate::close() {
    state().open = false;
}

void RequestGate::open() {
    State& s = state();
    s.open = true;
    // A request sent now may hold nothing again: the gate is open.
    const QList<Held> held = std::exchange(s.held, {});
    for (const Held& request : held) {
        if (!request.bound || request.receiver) {
            request.send();
        }
    }
}

void RequestGate::whenOpen(const QObject* receiver, std::function<void()> send) {
    if (isOpen()) {
        send();
        return;
    }
    state().held.append({receiver, receiver != nullptr, std::move(send)});
}

void RequestGate::reset() {
    state() = State();
}

int RequestGate::heldCount() {
    return int(state().held.size());
}

}  // namespace core
