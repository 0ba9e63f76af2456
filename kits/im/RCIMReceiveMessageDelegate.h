#pragma once

#include "kits/im/RCMessage.h"

namespace kits::im {

// Told every received message, on the GUI thread. left: how many more are queued behind it.
class RCIMReceiveMessageDelegate {
public:
    virtual ~RCIMReceiveMessageDelegate() = default;
    virtual void onRCIMReceiveMessage(const RCMessage& message, int left) = 0;
};

}  // namespace kits::im
