/*
 * Turns loosely typed JSON from the service into records, answering anything malformed with an
 * empty value. The envelope readers go through replyObject, so a reply of another type behaves
 * like an empty object, while the element readers return nullopt and groups skips those entries.
 * No state is kept, so calls can come in any order. A caller that cares about failure has to ask
 * isSuccess itself, because result and resultList do not look at the code.
 */
#include "messages/RCDReply.h"

#include <cmath>

#include "core/JsonText.h"

namespace messages {

namespace {

QJsonObject replyObject(const QJsonValue& reply) {
    return reply.toObject();  // empty for anything but an object
}

}  // namespace

bool RCDReply::isSuccess(const QJsonValue& reply) {
    return core::jsonText(replyObject(reply), "code") == QLatin1String("200");
}

bool RCDReply::hasResult(const QJsonValue& reply) {
    const QJsonValue value = replyObject(reply).value(QLatin1String("result"));
    return !value.isUndefined() && !value.isNull();
}

QJsonValue RCDReply::result(const QJsonValue& reply) {
    return replyObject(reply).value(QLatin1String("result"));
}

QJsonArray RCDReply::resultList(const QJsonValue& reply) {
    return result(reply).toArray();
}

std::optional<qint64> RCDReply::integer(const QJsonValue& value) {
    if (value.isDouble()) {
        const double d = value.toDouble();
        // From 2^53 on, a double no longer holds every whole number, so an id that large may
        // already be rounded to a neighbour's. The test has to precede the cast, which is
        // undefined for NaN and for values outside qint64.
        if (!std::isfinite(d) || std::fabs(d) >= 9007199254740992.0) {
            return std::nullopt;
        }
        return static_cast<qint64>(std::trunc(d));
    }
    if (value.isString()) {
        bool ok = false;
        // The trimmed text must be a base-10 integer from end to end: " 42 " gives 42, but "12.9"
        // gives nothing although the JSON number 12.9 gives 12.
        const qint64 number = value.toString().trimmed().toLongLong(&ok);
        if (ok) {
            return number;
        }
    }
    return std::nullopt;
}

std::optional<core::RCDGroupInfo> RCDReply::group(const QJsonValue& element) {
    if (!element.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = element.toObject();
    core::RCDGroupInfo group;
    group.groupId = core::jsonText(object, "id");
    if (group.groupId.isEmpty()) {
        return std::nullopt;
    }
    group.groupName = core::jsonText(object, "name");
    group.portraitUri = core::jsonText(object, "portrait");
    group.creatorId = core::jsonText(object, "create_user_id");
    group.introduce = core::jsonText(object, "introduce");
    group.number = core::jsonText(object, "number");
    group.maxNumber = core::jsonText(object, "max_number");
    group.creatorTime = core::jsonText(object, "creat_datetime");
    return group;
}

QList<core::RCDGroupInfo> RCDReply::groups(const QJsonArray& list) {
    QList<core::RCDGroupInfo> out;
    for (const QJsonValue& element : list) {
        if (auto found = group(element)) {
            out.append(*found);
        }
    }
    return out;
}

std::optional<RCDUserInfo> RCDReply::user(const QJsonValue& element, bool friendFields) {
    if (!element.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = element.toObject();
    // The user id is rebuilt from the integer, so 7, "7" and "007" all become "7". A group's id
    // stays the text it came as.
    const std::optional<qint64> id = integer(object.value(QLatin1String("id")));
    if (!id) {
        return std::nullopt;
    }
    RCDUserInfo user(QString::number(*id), core::jsonText(object, "username"),
                     core::jsonText(object, "portrait"));
    if (friendFields) {
        user.email = core::jsonText(object, "email");
        user.status = core::jsonText(object, "status");
    }
    return user;
}

}  // namespace messages
