#pragma once

#include <QObject>

#include "kits/im/RCIMGroupInfoDataSource.h"
#include "kits/im/RCIMUserInfoDataSource.h"

namespace app {

// Where the IM kit finds names and portraits until the message screens bring their own
// source: the users and groups stored in the signed-in user's local database.
class IMInfoSource : public QObject,
                     public kits::im::RCIMUserInfoDataSource,
                     public kits::im::RCIMGroupInfoDataSource {
    Q_OBJECT
public:
    static IMInfoSource* shared();

    void getUserInfoWithUserId(
        const QString& userId,
        std::function<void(const kits::im::RCUserInfo&)> completion) override;
    void getGroupInfoWithGroupId(const QString& groupId,
                                 std::function<void(const kits::im::RCGroup&)> completion) override;

private:
    IMInfoSource() = default;
};

}  // namespace app
