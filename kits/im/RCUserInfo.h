#pragma once

#include <QString>

namespace kits::im {

// The IM kit's user record: who a chat partner is and how to draw them.
struct RCUserInfo {
    QString userId;
    QString name;
    QString portraitUri;
};

}  // namespace kits::im
