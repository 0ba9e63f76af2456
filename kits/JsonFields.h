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

// A whole number reads as its digits; any other number as its decimal text (never as "0", which
// would name another user).
inline QString jsonString(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    if (value.isString()) {
        return value.toString();
    }
    if (value.isDouble()) {
        const double number = value.toDouble();
        const qint64 whole = value.toInteger();
        return double(whole) == number ? QString::number(whole) : QString::number(number, 'g', 15);
    }
    return {};
}

}  // namespace kits
