/*
 * Converts message bodies between bytes and JSON, turning malformed input into an empty object
 * instead of an error.
 */
#include "kits/im/RCMessageBodies.h"

#include <QJsonDocument>

#include "kits/im/RCMessageContent.h"

namespace kits::im::bodies {

QJsonObject parse(const QByteArray& data) {
    // The limit is inclusive: 65536 bytes are still parsed, 65537 are not.
    if (data.isEmpty() || data.size() > RCMessageContent::kMaxBodyBytes) {
        return {};
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        return {};
    }
    return doc.object();
}

QByteArray write(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<QString> text(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    // A missing key gives an Undefined value, so it ends here too.
    if (!value.isString()) {
        return std::nullopt;
    }
    return value.toString();
}

}  // namespace kits::im::bodies
