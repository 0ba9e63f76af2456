#pragma once

#include "kits/location/LocationTypes.h"

namespace kits::location {

class LocationManager;

// Told the results of continuous updating, on the GUI thread.
class LocationManagerDelegate {
public:
    virtual ~LocationManagerDelegate() = default;
    virtual void didUpdateLocation(LocationManager* manager, const Location& location) = 0;
    virtual void didFailWithError(LocationManager* manager, const LocationError& error) = 0;
};

}  // namespace kits::location
