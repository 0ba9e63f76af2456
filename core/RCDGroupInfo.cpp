/*
 * Restores and archives a group record, leaving the base class its own keys and adding only
 * "number".
 */
#include "core/RCDGroupInfo.h"

namespace core {

RCDGroupInfo::RCDGroupInfo(const QVariantMap& coder)
    : RCGroup(coder), number(decodeString(coder, QStringLiteral("number"))) {}

void RCDGroupInfo::encodeWithCoder(QVariantMap& coder) const {
    RCGroup::encodeWithCoder(coder);
    encodeString(coder, QStringLiteral("number"), number);
}

}  // namespace core
