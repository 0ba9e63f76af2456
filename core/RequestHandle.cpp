#include "core/RequestHandle.h"

#include <QNetworkReply>
#include <memory>

#include "core/ApiRequest.h"

namespace core {

// A request waiting to be sent. Destroyed when it is dropped (an abort, its receiver gone);
// once sent it names the reply and says so, and goes a turn later.
class HeldRequest : public QObject {
    Q_OBJECT
public:
    QPointer<QNetworkReply> reply;
    bool sent = false;

    void forward(QNetworkReply* r) {
        reply = r;
        sent = true;
        Q_EMIT settled();
        deleteLater();
    }

Q_SIGNALS:
    void settled();
};

RequestHandle::RequestHandle(QNetworkReply* reply) : m_reply(reply) {}

RequestHandle RequestHandle::held(std::function<void(Forward)> whenSendable) {
    auto* waiting = new HeldRequest;
    RequestHandle handle;
    handle.m_held = waiting;
    QPointer<HeldRequest> guard(waiting);
    // Whoever holds the request may drop it unsent (its receiver went): it has ended then.
    struct DropIfUnsent {
        explicit DropIfUnsent(HeldRequest* w) : waiting(w) {}
        DropIfUnsent(const DropIfUnsent&) = delete;
        DropIfUnsent& operator=(const DropIfUnsent&) = delete;
        QPointer<HeldRequest> waiting;
        ~DropIfUnsent() {
            if (waiting && !waiting->sent) {
                waiting->deleteLater();
            }
        }
    };
    auto dropper = std::make_shared<DropIfUnsent>(waiting);
    whenSendable([guard, dropper](const Send& send) {
        if (guard) {
            guard->forward(send());
        }  // else given up while it waited: never sent
    });
    return handle;
}

QNetworkReply* RequestHandle::reply() const {
    if (m_reply) {
        return m_reply;
    }
    return m_held ? m_held->reply.data() : nullptr;
}

bool RequestHandle::isRunning() const {
    if (m_held && !m_held->sent) {
        return true;
    }
    QNetworkReply* r = reply();
    return r && !r->isFinished();
}

void RequestHandle::abort() {
    if (m_held && !m_held->sent) {
        delete m_held.data();  // never sent
        return;
    }
    ApiRequest::cancel(reply());
}

void RequestHandle::whenEnded(const QObject* context, std::function<void()> fn) const {
    if (!fn) {
        return;
    }
    if (m_held && !m_held->sent) {
        // Sent later: wait for its reply then; dropped: it has ended.
        HeldRequest* waiting = m_held.data();
        auto once = std::make_shared<bool>(false);
        auto run = [once, fn](QNetworkReply* r, const QObject* ctx) {
            if (std::exchange(*once, true)) {
                return;
            }
            RequestHandle(r).whenEnded(ctx, fn);
        };
        const QObject* target = context ? context : waiting;
        QObject::connect(waiting, &HeldRequest::settled, target,
                         [waiting, run, context] { run(waiting->reply.data(), context); });
        QObject::connect(waiting, &QObject::destroyed, target,
                         [run, context] { run(nullptr, context); });
        return;
    }
    if (!isRunning()) {
        fn();
        return;
    }
    QNetworkReply* r = reply();
    // Connected after ApiRequest::watch's own slot, so this runs after the callbacks.
    QObject::connect(r, &QNetworkReply::finished, context ? context : r, std::move(fn),
                     Qt::SingleShotConnection);
}

}  // namespace core

#include "RequestHandle.moc"
