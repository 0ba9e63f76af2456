#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace core {

// A JSON value shown as text: a string as itself, a number as its decimal text (integers without
// a fraction), true / false as "1" / "0"; null, missing, arrays and objects as the empty string.
// The service sends numbers where text is expected often enough that every reader goes through
// this.
QString jsonText(const QJsonValue& value);

// The same for object[key].
QString jsonText(const QJsonObject& object, const char* key);

}  // namespace core
