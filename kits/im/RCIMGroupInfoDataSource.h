#pragma once

#include <QString>
#include <functional>

namespace kits::im {

class RCGroup;

// The application supplies group records for the kit's screens.
class RCIMGroupInfoDataSource {
public:
    virtual ~RCIMGroupInfoDataSource() = default;
    // completion may run later, or never (a group the application cannot find).
    virtual void getGroupInfoWithGroupId(const QString& groupId,
                                         std::function<void(const RCGroup&)> completion) = 0;
};

}  // namespace kits::im
