/*
 * Takes feedback texts, logs each with the caller's user id and keeps them in a bounded list in
 * memory; an empty text is refused before anything is stored.
 */
#include "sandbox/lib/DemoFeedback.h"

#include <QLoggingCategory>

#include "sandbox/lib/DemoAccounts.h"
#include "sandbox/lib/DemoService.h"

namespace sandbox {

namespace {

Q_LOGGING_CATEGORY(lcFeedback, "sandbox.feedback")

constexpr int kKeep = 500;

}  // namespace

QStringList DemoFeedback::paths() const {
    return {QStringLiteral("/app/feedback")};
}

void DemoFeedback::attach(DemoService& service) {
    service_ = &service;
}

Response DemoFeedback::handle(const RecordedRequest& request) {
    const QString content = request.queryValue(QStringLiteral("content"));
    if (content.isEmpty()) {
        return Response::envelope(1, QJsonValue(), QStringLiteral("反馈内容不能为空"));
    }
    // Without an attached service the caller counts as signed out and the text is still taken.
    const QString user = service_ ? service_->accounts().signedInUser(request) : QString();
    qCInfo(lcFeedback).noquote() << "feedback from" << (user.isEmpty() ? QStringLiteral("-") : user)
                                 << ":" << content;
    received_.append({user, content});
    // Each call adds one entry, so dropping the oldest one is enough to hold the list at kKeep.
    if (received_.size() > kKeep) {
        received_.removeFirst();
    }
    return Response::envelope(0);
}

}  // namespace sandbox
