#pragma once

#include <QString>

namespace kits::im {

// The IM kit's user record: who a chat partner is and how to draw them.
class RCUserInfo {
public:
    RCUserInfo() = default;
    RCUserInfo(QString userId, QString name, QString portraitUri);

    QString userId;
    QString name;
    QString portraitUri;

    friend bool operator==(const RCUserInfo&, const RCUserInfo&) = default;
};

}  // namespace kits::im
