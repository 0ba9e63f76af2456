/*
 * Delivers LocationKit's results after its delay, through single-shot timers. Continuous updating
 * reports to the delegate, guarded by a flag and a generation counter; the one-shot request
 * reports to its completion, guarded by its own flag, so both can be pending together. locate()
 * runs when the timer fires, so settings changed during the delay still count.
 */
#include "kits/location/LocationManager.h"

#include "kits/location/LocationKit.h"
#include "platform/Timer.h"

namespace kits::location {

LocationManager::LocationManager(QObject* parent) : QObject(parent) {}

LocationManager::~LocationManager() = default;

void LocationManager::startUpdatingLocation() {
    if (updating_) {
        return;
    }
    updating_ = true;
    // Start, stop, start leaves two timers pending, holding 1 and 3. The counter is then 3, so the
    // first timer drops out and one report is made.
    const int generation = ++updateGeneration_;
    platform::Timer::singleShot(LocationKit::shared().delayMs(), this, [this, generation] {
        if (!updating_ || generation != updateGeneration_) {
            return;  // stopped (and perhaps started again) meanwhile
        }
        const LocationKit::Result result = LocationKit::shared().locate();
        LocationManagerDelegate* delegate = delegate_.get();
        if (!delegate) {
            return;
        }
        // Decided by the location, not the error: a fix whose city has no name still counts as an
        // update.
        if (result.location.isValid) {
            delegate->didUpdateLocation(this, result.location);
        } else {
            delegate->didFailWithError(this, result.error);
        }
    });
}

void LocationManager::stopUpdatingLocation() {
    updating_ = false;
    ++updateGeneration_;
}

bool LocationManager::requestLocationWithReGeocode(bool withReGeocode, Completion completion) {
    if (requesting_) {
        return false;
    }
    requesting_ = true;
    platform::Timer::singleShot(LocationKit::shared().delayMs(), this,
                                [this, withReGeocode, completion = std::move(completion)] {
                                    // Cleared before the completion runs, so the completion can
                                    // start the next request.
                                    requesting_ = false;
                                    LocationKit::Result result = LocationKit::shared().locate();
                                    if (!withReGeocode) {
                                        result.reGeocode = ReGeocode();
                                        // Drops just the geocoding error, which this caller did
                                        // not ask about; a bad key or failed fix still gets
                                        // through.
                                        if (result.error.code == LocationError_ReGeocodeFailed) {
                                            result.error = LocationError();
                                        }
                                    }
                                    if (completion) {
                                        completion(result.location, result.reGeocode, result.error);
                                    }
                                });
    return true;
}

}  // namespace kits::location
