#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>
#include <optional>

#include "valuation/cityModel.h"

namespace valuation {

// A city where valuations are offered, with its districts: its "citycode" is sent as
// "provinceid". The list of them is cached under the user default "localProvicenData", as JSON
// text that is checked on reading.
struct provinceModel {
    static inline const QString kCacheKey = QStringLiteral("localProvicenData");

    QString citycode;
    QString cityname;
    QList<cityModel> citylist;

    // Nothing when a key is missing or "citylist" is not a list; a district that does not map
    // is left out.
    static std::optional<provinceModel> fromJson(const QJsonObject& object);
    QJsonObject toJson() const;

    // The cities of a reply's "list", in order; elements that do not map are left out.
    static QList<provinceModel> listFromJson(const QJsonArray& list);
    static QJsonArray listToJson(const QList<provinceModel>& list);

    // The cached list replaced whole; and read back (empty when nothing or something malformed
    // is stored).
    static void storeCache(const QList<provinceModel>& list);
    static QList<provinceModel> loadCache();
};

}  // namespace valuation
