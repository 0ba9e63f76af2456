#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace kits::im {

// Reading and writing the kit's JSON bodies.
namespace bodies {

// The body as a JSON object; an empty object when it is not one or is too large.
QJsonObject parse(const QByteArray& data);
QByteArray write(const QJsonObject& object);
// A member that is a string; absent for any other type.
std::optional<QString> text(const QJsonObject& object, const QString& key);

}  // namespace bodies
}  // namespace kits::im
