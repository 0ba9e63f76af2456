/*
 * Turns a loosely typed JSON value into text by switching on its type; the object overload looks
 * the key up first, so a missing key arrives as undefined and ends as an empty string.
 */
#include "core/JsonText.h"

#include <QLocale>
#include <cmath>

namespace core {

QString jsonText(const QJsonValue& value) {
    switch (value.type()) {
        case QJsonValue::String:
            return value.toString();
        case QJsonValue::Double: {
            const double d = value.toDouble();
            // 2^53: beyond it a double no longer holds every integer, so write it as a double.
            if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9007199254740992.0) {
                return QString::number(static_cast<qint64>(d));
            }
            // The fewest digits that read back as the same double, so 0.1 stays "0.1".
            return QString::number(d, 'g', QLocale::FloatingPointShortest);
        }
        case QJsonValue::Bool:
            return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        default:
            return QString();
    }
}

QString jsonText(const QJsonObject& object, const char* key) {
    return jsonText(object.value(QLatin1String(key)));
}

}  // namespace core
