#pragma once

#include <QObject>
#include <functional>

#include "kits/DelegateRef.h"
#include "kits/location/LocationManagerDelegate.h"
#include "kits/location/LocationTypes.h"

namespace kits::location {

// A location manager as a screen uses it: continuous updating reported to the delegate, and a
// one-shot request with reverse geocoding. Results come later, after LocationKit's delay in
// platform::Clock time, never from inside the call; nothing arrives once the manager is gone.
class LocationManager : public QObject {
    Q_OBJECT
public:
    explicit LocationManager(QObject* parent = nullptr);
    ~LocationManager() override;

    void setDelegate(LocationManagerDelegate* delegate) { delegate_ = delegate; }
    LocationManagerDelegate* delegate() const { return delegate_.get(); }
    void setDesiredAccuracy(double metres) { desiredAccuracy_ = metres; }
    double desiredAccuracy() const { return desiredAccuracy_; }
    void setPausesLocationUpdatesAutomatically(bool pauses) { pausesAutomatically_ = pauses; }
    bool pausesLocationUpdatesAutomatically() const { return pausesAutomatically_; }
    void setAllowsBackgroundLocationUpdates(bool allows) { allowsBackground_ = allows; }
    bool allowsBackgroundLocationUpdates() const { return allowsBackground_; }

    // Reports one fix (or failure) to the delegate; updating then stays on, quietly.
    void startUpdatingLocation();
    void stopUpdatingLocation();
    bool isUpdating() const { return updating_; }

    using Completion = std::function<void(const Location&, const ReGeocode&, const LocationError&)>;
    // One fix with reverse geocoding. Returns false (and never calls) while a request runs.
    bool requestLocationWithReGeocode(bool withReGeocode, Completion completion);

private:
    DelegateRef<LocationManagerDelegate> delegate_;
    double desiredAccuracy_ = 0;  // 0: best
    bool pausesAutomatically_ = true;
    bool allowsBackground_ = false;
    bool updating_ = false;
    int updateGeneration_ = 0;
    bool requesting_ = false;
};

}  // namespace kits::location
