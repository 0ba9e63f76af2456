/*
 * Reads a district from JSON and writes it back; a code that came as a number is written as text.
 */
#include "valuation/cityModel.h"

#include "core/JsonText.h"

namespace valuation {

std::optional<cityModel> cityModel::fromJson(const QJsonObject& object) {
    const QJsonValue code = object.value(QStringLiteral("citycode"));
    const QJsonValue name = object.value(QStringLiteral("cityname"));
    // An absent key gives an undefined value, which fails both tests just as null does.
    if (!(code.isString() || code.isDouble()) || !(name.isString() || name.isDouble())) {
        return std::nullopt;
    }
    return cityModel{core::jsonText(code), core::jsonText(name)};
}

QJsonObject cityModel::toJson() const {
    return {{QStringLiteral("citycode"), citycode}, {QStringLiteral("cityname"), cityname}};
}

}  // namespace valuation
