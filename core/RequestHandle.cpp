#include "core/RequestHandle.h"

#include <QNetworkReply>

#include "core/ApiRequest.h"

namespace core {

RequestHandle::RequestHandle(QNetworkReply* reply) : m_reply(reply) {}

bool RequestHandle::isRunning() const {
    return m_reply && !m_reply->isFinished();
}

void RequestHandle::abort() {
    ApiRequest::cancel(m_reply);
}

void RequestHandle::whenEnded(const QObject* context, std::function<void()> fn) const {
    if (!fn) {
        return;
    }
    if (!isRunning()) {
        fn();
        return;
    }
    // Connected after ApiRequest::watch's own slot, so this runs after the callbacks.
    QObject::connect(m_reply.data(), &QNetworkReply::finished, context ? context : m_reply.data(),
                     std::move(fn), Qt::SingleShotConnection);
}

}  // namespace core
