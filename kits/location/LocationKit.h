#pragma once

#include <QHash>
#include <QString>

#include "kits/location/LocationTypes.h"

namespace kits::location {

// The location kit's shared services: the API key and where fixes come from. A desktop has no
// GPS, so the fix is configured: setFix(), else the environment's BROKER_LOCATION, else
// Beijing. A fix is a city key of the city table ("340800"), optionally with a name for a city
// the table does not hold ("710100,台北市"), or "fail" for a device that cannot locate.
// GUI thread only.
class LocationKit {
public:
    static constexpr int kDefaultDelayMs = 500;  // how long a fix takes, in platform::Clock time
    static inline const QString kDefaultFix = QStringLiteral("110000");

    static LocationKit& shared();
    void reset();  // tests

    void setApiKey(const QString& apiKey) { apiKey_ = apiKey; }
    QString apiKey() const { return apiKey_; }

    void setFix(const QString& fix) { fix_ = fix; }  // empty: back to the environment/default
    QString fix() const;
    void setDelayMs(int ms) { delayMs_ = ms; }
    int delayMs() const { return delayMs_; }

    // What a request made now would report: a location and reverse-geocoding result, or an
    // error (a failed fix has no location; a city the geocoder cannot name has a location).
    struct Result {
        Location location;
        ReGeocode reGeocode;
        LocationError error;
    };
    Result locate() const;
    // The reverse geocoder over the application's city tables.
    ReGeocode reverseGeocode(const QString& cityKey) const;

private:
    LocationKit() = default;
    void loadTables() const;

    QString apiKey_;
    QString fix_;
    int delayMs_ = kDefaultDelayMs;
    mutable bool tablesLoaded_ = false;
    mutable QHash<QString, QString> cityNames_;      // city key -> name
    mutable QHash<QString, QString> provinceNames_;  // 2-digit prefix -> province name
};

}  // namespace kits::location
