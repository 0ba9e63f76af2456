/*
 * Turns cities and their districts into JSON and back, and keeps the whole list as one text in the
 * user defaults. Reading goes from loadCache through listFromJson to fromJson, which maps the
 * districts as cityModel; storing takes the opposite path through listToJson and toJson. An entry
 * that does not map is dropped without failing the rest of its list.
 */
#include "valuation/provinceModel.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include "core/JsonText.h"
#include "platform/UserDefaults.h"

namespace valuation {

std::optional<provinceModel> provinceModel::fromJson(const QJsonObject& object) {
    const std::optional<cityModel> own = cityModel::fromJson(object);
    const QJsonValue districts = object.value(QStringLiteral("citylist"));
    // An element that is no object arrives here as an empty object and fails on "citylist"; an
    // empty "citylist" is accepted and gives a city without districts.
    if (!own || !districts.isArray()) {
        return std::nullopt;
    }
    provinceModel city{own->citycode, own->cityname, {}};
    for (const QJsonValue& district : districts.toArray()) {
        if (std::optional<cityModel> model = cityModel::fromJson(district.toObject())) {
            city.citylist.append(*model);
        }
    }
    return city;
}

QJsonObject provinceModel::toJson() const {
    QJsonArray districts;
    for (const cityModel& district : citylist) {
        districts.append(district.toJson());
    }
    return {{QStringLiteral("citycode"), citycode},
            {QStringLiteral("cityname"), cityname},
            {QStringLiteral("citylist"), districts}};
}

QList<provinceModel> provinceModel::listFromJson(const QJsonArray& list) {
    QList<provinceModel> cities;
    for (const QJsonValue& element : list) {
        if (std::optional<provinceModel> city = fromJson(element.toObject())) {
            cities.append(*city);
        }
    }
    return cities;
}

QJsonArray provinceModel::listToJson(const QList<provinceModel>& list) {
    QJsonArray array;
    for (const provinceModel& city : list) {
        array.append(city.toJson());
    }
    return array;
}

void provinceModel::storeCache(const QList<provinceModel>& list) {
    // An empty list is stored as "[]", and loadCache then gives the same empty result as when
    // nothing was stored.
    platform::UserDefaults::standard().setObject(
        QString::fromUtf8(QJsonDocument(listToJson(list)).toJson(QJsonDocument::Compact)),
        kCacheKey);
}

QList<provinceModel> provinceModel::loadCache() {
    const QString stored = platform::UserDefaults::standard().stringForKey(kCacheKey);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(stored.toUtf8(), &error);
    // Valid JSON of another shape, such as "{}", parses without error, so the array test is needed
    // too.
    if (error.error != QJsonParseError::NoError || !document.isArray()) {
        return {};
    }
    return listFromJson(document.array());
}

}  // namespace valuation
