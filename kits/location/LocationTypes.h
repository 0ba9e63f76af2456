#pragma once

#include <QString>

namespace kits::location {

// A position fix. The stand-in knows the city it is in, not coordinates.
struct Location {
    bool isValid = false;
    double latitude = 0;
    double longitude = 0;
    double horizontalAccuracy = -1;  // metres; -1: unknown
};

// The reverse-geocoding result. cityCode is the city's 6-digit division code, the "citykey"
// of the city table. A municipality reports its name as the province and an empty city.
struct ReGeocode {
    QString province;
    QString city;
    QString cityCode;
    QString formattedAddress;
    bool isEmpty() const { return province.isEmpty() && city.isEmpty(); }
};

enum LocationErrorCode {
    LocationError_None = 0,
    LocationError_Unknown = 1,
    LocationError_LocateFailed = 2,
    LocationError_ReGeocodeFailed = 3,
    LocationError_TimeOut = 4,
    LocationError_InvalidKey = 7,
};

struct LocationError {
    int code = LocationError_None;
    QString message;
    bool isError() const { return code != LocationError_None; }
};

}  // namespace kits::location
