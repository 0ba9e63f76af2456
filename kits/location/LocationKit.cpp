/*
 * Answers location requests from a configured fix and two bundled JSON tables. locate() checks the
 * API key, takes the setting from fix(), parses it and hands the city key to reverseGeocode(),
 * which fills the tables on first use. The tables live in the one shared instance and survive
 * reset(), which clears just the settings.
 */
#include "kits/location/LocationKit.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace kits::location {

namespace {
QJsonArray readArray(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // A file that cannot be opened or parsed gives an empty array, so later lookups find no name.
    return QJsonDocument::fromJson(file.readAll()).array();
}

// "河北省##130000" -> ("河北省", "130000")
std::pair<QString, QString> splitEntry(const QString& entry) {
    // Splits at the last separator, so the code is whatever follows it. An entry without one gives
    // two empty strings, which loadTables() drops by its length check.
    const qsizetype at = entry.lastIndexOf(QStringLiteral("##"));
    if (at < 0) {
        return {};
    }
    return {entry.left(at), entry.mid(at + 2)};
}

bool isMunicipality(const QString& cityKey) {
    // True for 110000, false for 340800.
    return cityKey.endsWith(QStringLiteral("0000"));
}
}  // namespace

LocationKit& LocationKit::shared() {
    static LocationKit kit;
    return kit;
}

void LocationKit::reset() {
    apiKey_.clear();
    fix_.clear();
    delayMs_ = kDefaultDelayMs;
}

QString LocationKit::fix() const {
    // A fix set in code wins. The environment is read again on each call, and a value of nothing
    // but spaces counts as unset.
    if (!fix_.isEmpty()) {
        return fix_;
    }
    const QString fromEnvironment = QString::fromLocal8Bit(qgetenv("BROKER_LOCATION")).trimmed();
    return fromEnvironment.isEmpty() ? kDefaultFix : fromEnvironment;
}

void LocationKit::loadTables() const {
    if (tablesLoaded_) {
        return;
    }
    // Set before reading, so a failed load is not tried again.
    tablesLoaded_ = true;
    // Element 0 of the city table: [{"citykey", "citycode", "cityname"}, ...].
    for (const QJsonValue& city :
         readArray(QStringLiteral(":/data/cityCode.json")).at(0).toArray()) {
        const QString key = city.toObject().value(QStringLiteral("citykey")).toString();
        const QString name = city.toObject().value(QStringLiteral("cityname")).toString();
        if (!key.isEmpty() && !name.isEmpty()) {
            cityNames_.insert(key, name);
        }
    }
    // The region table: [{"<province>##<code>": [...]}, ...].
    for (const QJsonValue& province : readArray(QStringLiteral(":/data/city.json"))) {
        const QStringList keys = province.toObject().keys();
        for (const QString& entry : keys) {
            const auto [name, code] = splitEntry(entry);
            if (code.size() == 6 && !name.isEmpty()) {
                // Code 130000 is stored under "13", the prefix that reverseGeocode() takes from a
                // key such as 130100.
                provinceNames_.insert(code.left(2), name);
            }
        }
    }
}

ReGeocode LocationKit::reverseGeocode(const QString& cityKey) const {
    loadTables();
    ReGeocode result;
    const QString name = cityNames_.value(cityKey);
    if (name.isEmpty()) {
        return result;
    }
    result.cityCode = cityKey;
    if (isMunicipality(cityKey)) {
        // The name goes in as the province and the city stays empty, so the joined address does
        // not show it twice.
        result.province = name;
    } else {
        result.province = provinceNames_.value(cityKey.left(2));
        result.city = name;
    }
    result.formattedAddress = result.province + result.city;
    return result;
}

LocationKit::Result LocationKit::locate() const {
    Result result;
    if (apiKey_.isEmpty()) {
        result.error = {LocationError_InvalidKey, QStringLiteral("invalid user key")};
        return result;
    }
    const QString setting = fix();
    if (setting.compare(QLatin1String("fail"), Qt::CaseInsensitive) == 0) {
        result.error = {LocationError_LocateFailed, QStringLiteral("locate failed")};
        return result;
    }
    // Exactly six digits, then optionally a comma and at least one character: "340800" matches,
    // "340800," does not.
    static const QRegularExpression form(QStringLiteral("^([0-9]{6})(?:,(.+))?$"));
    const QRegularExpressionMatch match = form.match(setting);
    if (!match.hasMatch()) {
        qWarning("LocationKit: the configured fix is not a city key or \"fail\"");
        result.error = {LocationError_LocateFailed, QStringLiteral("locate failed")};
        return result;
    }
    result.location.isValid = true;
    result.location.horizontalAccuracy = 100;
    const QString cityKey = match.captured(1);
    result.reGeocode = reverseGeocode(cityKey);
    // The table's name wins; the configured one fills in when the key is unknown, and the province
    // then stays empty.
    if (result.reGeocode.isEmpty() && !match.captured(2).trimmed().isEmpty()) {
        result.reGeocode.city = match.captured(2).trimmed();
        result.reGeocode.cityCode = cityKey;
        result.reGeocode.formattedAddress = result.reGeocode.city;
    }
    if (result.reGeocode.isEmpty()) {
        // The location stays valid beside this error, so a caller has to look at both.
        result.error = {LocationError_ReGeocodeFailed, QStringLiteral("reGeocode failed")};
    }
    return result;
}

}  // namespace kits::location
