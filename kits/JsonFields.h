#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace kits {

// Lenient reading of the relay's frames: a missing key, null or wrong type reads as the
// fallback; numbers also come as decimal text.
inline qint64 jsonInteger(const QJsonObject& object, const QString& key, qint64 fallback = 0) {
    const QJsonValue value = object.value(key);
    if (value.isDouble()) {
        return value.toInteger(fallback);
    }
    if (value.isString()) {
        bool ok = false;
        const qint64 number = value.toString().trimmed().toLongLong(&ok);
        return ok ? number : fallback;
    }
    return fallback;
}

inline QString jsonString(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    if (value.isString()) {
        return value.toString();
    }
    if (value.isDouble()) {
        return QString::number(value.toInteger());
    }
    return {};
}

}  // namespace kits
