#pragma once

#include <QPointer>
#include <functional>

class QNetworkReply;
class QObject;

namespace core {

// What Global gives back for a request: a weak reference to it, cheap to copy and keep. Letting
// a handle go does nothing to its request; the request ends by its reply, its time-out, abort(),
// or the destruction of the receiver it was sent for.
class RequestHandle {
public:
    RequestHandle() = default;
    explicit RequestHandle(QNetworkReply* reply);

    // A request held back until it can be sent (RequestGate): running from now on. When it can
    // go, whenSendable is called with forward, which runs send and keeps its reply, unless the
    // request was dropped (an abort, its receiver gone): then nothing is sent.
    using Send = std::function<QNetworkReply*()>;
    using Forward = std::function<void(const Send& send)>;
    static RequestHandle held(std::function<void(Forward)> whenSendable);

    // Sent and not ended yet.
    bool isRunning() const;
    // Ends the request now: the transfer is aborted and neither callback runs.
    void abort();
    // Runs fn once the request has ended in any way (after its callback, after a reply that
    // ends the session, after a time-out or an abort), while context lives; at once when it has
    // ended already.
    void whenEnded(const QObject* context, std::function<void()> fn) const;

    // The reply once sent (null while held, or after it went).
    QNetworkReply* reply() const;

private:
    QPointer<QNetworkReply> m_reply;
    // Set for a held request: alive until it is sent (then it names the reply) or dropped.
    QPointer<class HeldRequest> m_held;
};

}  // namespace core
