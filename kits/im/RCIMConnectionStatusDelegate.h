#pragma once

namespace kits::im {

// Told every connection-status change (RCStatusDefs.h codes), on the GUI thread.
class RCIMConnectionStatusDelegate {
public:
    virtual ~RCIMConnectionStatusDelegate() = default;
    virtual void onRCIMConnectionStatusChanged(int status) = 0;
};

}  // namespace kits::im
