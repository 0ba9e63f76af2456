#pragma once

#include <QString>
#include <utility>

#include "kits/im/RCUserInfo.h"

namespace messages {

// A friend as the group and friend requests give it: the IM kit's user record with the
// friend list's extra fields.
class RCDUserInfo : public kits::im::RCUserInfo {
public:
    RCDUserInfo() = default;
    RCDUserInfo(QString userId, QString name, QString portraitUri)
        : kits::im::RCUserInfo(std::move(userId), std::move(name), std::move(portraitUri)) {}

    QString quanPin;
    QString email;
    // "1" for a friend, another value for a request not yet accepted.
    QString status;

    friend bool operator==(const RCDUserInfo&, const RCDUserInfo&) = default;
};

}  // namespace messages
