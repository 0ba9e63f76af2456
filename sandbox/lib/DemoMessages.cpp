#include "sandbox/lib/DemoMessages.h"

#include "sandbox/lib/DemoAccounts.h"
#include "sandbox/lib/DemoService.h"
#include "sandbox/lib/KitRelay.h"

namespace sandbox {

void DemoMessages::attach(DemoService& service) {
    accounts_ = &service.accounts();
}

Response DemoMessages::handle(const RecordedRequest& request) {
    const QString sender = accounts_ ? accounts_->signedInUser(request) : QString();
    if (sender.isEmpty()) {
        return Response::envelope(-1, QJsonValue(), QStringLiteral("请重新登录"));
    }
    const QString peer = request.queryValue(QStringLiteral("userid"));
    if (peer.isEmpty() || accounts_->user(peer).isEmpty()) {
        return Response::envelope(1, QJsonValue(), QStringLiteral("用户不存在"));
    }
    const QString content = request.queryValue(QStringLiteral("content")).left(kMaxContentChars);
    const QJsonObject payload{
        {QStringLiteral("type"), QStringLiteral("8")},
        {QStringLiteral("txt"), sender},
        {QStringLiteral("aps"), QJsonObject{{QStringLiteral("alert"), content},
                                            {QStringLiteral("sound"), QStringLiteral("default")},
                                            {QStringLiteral("badge"), 1}}},
    };
    const int reached = relay_ ? relay_->pushNotification(peer, payload) : 0;
    pushed_ += reached;
    return Response::envelope(0, QJsonObject{{QStringLiteral("reached"), reached}});
}

}  // namespace sandbox
