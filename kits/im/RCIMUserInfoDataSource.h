#pragma once

#include <QString>
#include <functional>

#include "kits/im/RCUserInfo.h"

namespace kits::im {

// The application supplies user records (names, portraits) for the kit's screens.
class RCIMUserInfoDataSource {
public:
    virtual ~RCIMUserInfoDataSource() = default;
    // completion may run later; it takes an empty record when the user is unknown.
    virtual void getUserInfoWithUserId(const QString& userId,
                                       std::function<void(const RCUserInfo&)> completion) = 0;
};

}  // namespace kits::im
