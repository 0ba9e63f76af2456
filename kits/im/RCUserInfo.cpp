/*
 * Builds a user record by moving its three by-value strings into place.
 */
#include "kits/im/RCUserInfo.h"

#include <utility>

namespace kits::im {

RCUserInfo::RCUserInfo(QString userId, QString name, QString portraitUri)
    : userId(std::move(userId)), name(std::move(name)), portraitUri(std::move(portraitUri)) {}

}  // namespace kits::im
