#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

#include "core/RCDGroupInfo.h"
#include "messages/RCDUserInfo.h"

namespace messages {

// Reads the group and friend service's own replies ({"code", "result"}) leniently: a reply that
// is not an object, a "result" of the wrong type, an element that is not an object or lacks an
// id reads as nothing, never as a crash or a half record.
class RCDReply {
public:
    // "code" as text is "200" (the number 200 or the text "200").
    static bool isSuccess(const QJsonValue& reply);
    // "result" is there and not null.
    static bool hasResult(const QJsonValue& reply);
    static QJsonValue result(const QJsonValue& reply);
    // "result" when it is a list, else an empty one.
    static QJsonArray resultList(const QJsonValue& reply);

    // A whole number: a JSON number (its whole part) or a text holding one; nothing otherwise.
    static std::optional<qint64> integer(const QJsonValue& value);

    // A group object: "id", "name", "portrait", "create_user_id", "introduce", "number",
    // "max_number", "creat_datetime" (a missing text reads as ""). Nothing for an element that
    // is not an object or has no id.
    static std::optional<core::RCDGroupInfo> group(const QJsonValue& element);
    // Every usable group of a list, in order.
    static QList<core::RCDGroupInfo> groups(const QJsonArray& list);

    // A user object: "id" read as a whole number (its decimal text is the user id), "portrait",
    // "username"; with friendFields also "email" and "status". Nothing for an element that is
    // not an object or whose id is not a whole number.
    static std::optional<RCDUserInfo> user(const QJsonValue& element, bool friendFields = false);
};

}  // namespace messages
