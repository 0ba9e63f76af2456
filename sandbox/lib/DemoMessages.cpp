/*
 * Routes chat notices and system messages to their stores and to the kits' relay. handle() answers
 * the demo desk's send path first, and the remaining paths need a signed-in user, whose id is
 * handed to the handler instead of being read from the parameters. System messages live in
 * systemMessages_: sending adds to it, while the list, detail and delete paths work on the
 * caller's own entries. The relay is optional, and without it requests still succeed with
 * "reached" 0.
 */
#include "sandbox/lib/DemoMessages.h"

#include <QJsonArray>

#include "sandbox/lib/DemoAccounts.h"
#include "sandbox/lib/DemoService.h"
#include "sandbox/lib/KitRelay.h"

namespace sandbox {

void DemoMessages::attach(DemoService& service) {
    accounts_ = &service.accounts();
}

Response DemoMessages::handle(const RecordedRequest& request) {
    // Sending comes before the session check because its recipients are taken from the request or
    // the relay, not from a signed-in user.
    if (request.path == kSendPath) {
        return sendSystemMessage(request);
    }
    const QString sender = accounts_ ? accounts_->signedInUser(request) : QString();
    if (sender.isEmpty()) {
        return Response::envelope(-1, QJsonValue(), QStringLiteral("请重新登录"));
    }
    if (request.path.startsWith(QLatin1String("/message/"))) {
        return systemMessage(request, sender);
    }
    return partnerPush(request, sender);
}

Response DemoMessages::partnerPush(const RecordedRequest& request, const QString& sender) {
    const QString peer = request.queryValue(QStringLiteral("userid"));
    // accounts_ needs no null check here: handle() gets a non-empty sender only through it.
    if (peer.isEmpty() || accounts_->user(peer).isEmpty()) {
        return Response::envelope(1, QJsonValue(), QStringLiteral("用户不存在"));
    }
    // The limit counts UTF-16 units, so an emoji outside the basic plane uses two of the 200.
    const QString content = request.queryValue(QStringLiteral("content")).left(kMaxContentChars);
    const QJsonObject payload{
        {QStringLiteral("type"), QStringLiteral("8")},
        {QStringLiteral("txt"), sender},
        {QStringLiteral("aps"), QJsonObject{{QStringLiteral("alert"), content},
                                            {QStringLiteral("sound"), QStringLiteral("default")},
                                            {QStringLiteral("badge"), 1}}},
    };
    // relay_ is a QPointer and turns null when the relay is destroyed, hence the test at each
    // push.
    const int reached = relay_ ? relay_->pushNotification(peer, payload) : 0;
    pushed_ += reached;
    return Response::envelope(0, QJsonObject{{QStringLiteral("reached"), reached}});
}

Response DemoMessages::systemMessage(const RecordedRequest& request, const QString& user) {
    if (request.path == QLatin1String("/message/list")) {
        bool ok = false;
        int size = request.queryValue(QStringLiteral("size")).toInt(&ok);
        // Only a missing or non-numeric size becomes 6; "0" or a negative number parses and
        // reaches page() as it is.
        if (!ok) {
            size = 6;
        }
        const QJsonArray list =
            systemMessages_.page(user, request.queryValue(QStringLiteral("action")),
                                 request.queryValue(QStringLiteral("cursor")), size);
        return Response::envelope(0, QJsonObject{{QStringLiteral("list"), list}});
    }
    const QString msgid = request.queryValue(QStringLiteral("msgid"));
    // Whatever is neither list nor detail is treated as a delete, so a new "/message/" path needs
    // its own branch before this one.
    const bool done = request.path == QLatin1String("/message/detail")
                          ? systemMessages_.markRead(user, msgid)
                          : systemMessages_.remove(user, msgid);
    if (!done) {
        return Response::envelope(1, QJsonValue(), QStringLiteral("消息不存在"));
    }
    return Response::envelope(0, QJsonObject());
}

Response DemoMessages::sendSystemMessage(const RecordedRequest& request) {
    QStringList users;
    const QString userId = request.queryValue(QStringLiteral("userid"));
    if (!userId.isEmpty()) {
        users.append(userId);
    } else if (relay_) {
        users = relay_->pushAliases();
    }
    // An explicit userid passes the same filters as the relay's aliases. With 7 known and 9 not,
    // "7", "", "7", "9" shrinks to "7", which then gets one message rather than two.
    users.removeAll(QString());
    users.removeDuplicates();
    users.removeIf(
        [this](const QString& id) { return !accounts_ || accounts_->user(id).isEmpty(); });
    if (users.isEmpty()) {
        return Response::envelope(1, QJsonValue(), QStringLiteral("用户不存在"));
    }
    QString title = request.queryValue(QStringLiteral("title")).trimmed();
    QString content = request.queryValue(QStringLiteral("content")).trimmed();
    if (title.isEmpty()) {
        title = QStringLiteral("系统通知");
    }
    if (content.isEmpty()) {
        content = QStringLiteral("您有一条新的系统消息。");
    }
    int reached = 0;
    QJsonArray sent;
    for (const QString& user : std::as_const(users)) {
        // The message is stored before the push because the payload carries the msgid that add()
        // returns; it also stays listed for the user when no app is reached.
        const QJsonObject message = systemMessages_.add(user, title, content);
        sent.append(message);
        const QJsonObject payload{
            {QStringLiteral("type"), QStringLiteral("1")},
            {QStringLiteral("txt"), message.value(QStringLiteral("msgid"))},
            {QStringLiteral("aps"),
             QJsonObject{{QStringLiteral("alert"), message.value(QStringLiteral("title"))},
                         {QStringLiteral("sound"), QStringLiteral("default")},
                         {QStringLiteral("badge"), 1}}},
        };
        reached += relay_ ? relay_->pushNotification(user, payload) : 0;
    }
    return Response::envelope(
        0, QJsonObject{{QStringLiteral("reached"), reached}, {QStringLiteral("list"), sent}});
}

}  // namespace sandbox
