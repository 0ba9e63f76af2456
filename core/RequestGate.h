#pragma once

#include <QObject>
#include <functional>

namespace core {

// Holds the service requests made before the launch has restored the session: the device and
// user header fields come from the secret store, which the launch reads once its first frame is
// on the screen. A held request goes out, with the fields, as soon as the gate opens. The gate
// is open unless the launch has closed it. GUI thread only.
class RequestGate {
public:
    static bool isOpen();
    static void close();
    // Opens and sends every held request, oldest first; those whose receiver has gone are
    // dropped, as their replies would have been.
    static void open();
    // Runs send now when the gate is open, else once it opens, unless receiver (when not null)
    // is gone by then.
    static void whenOpen(const QObject* receiver, std::function<void()> send);
    // Open, nothing held (whoever closed it is gone, with its requests' screens).
    static void reset();
    static int heldCount();
};

}  // namespace core
