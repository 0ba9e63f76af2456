#pragma once

#include <QString>
#include <functional>

#include "kits/im/RCUserInfo.h"

namespace kits::im {

// The application supplies user records (names, portraits) for the kit's screens.
class RCIMUserInfoDataSource {
public:
    virtual ~RCIMUserInfoDataSource() = default;
    // completion may run later, or never (a user the application cannot find): callers guard
    // what they fill.
    virtual void getUserInfoWithUserId(const QString& userId,
                                       std::function<void(const RCUserInfo&)> completion) = 0;
};

}  // namespace kits::im
