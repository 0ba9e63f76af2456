#pragma once

#include <QString>
#include <QVariantMap>

#include "kits/im/RCGroup.h"

namespace core {

// The application's IM group record (GROUPTABLEV2): the kit's group plus its member counts,
// introduction, creator and whether the user has joined.
class RCDGroupInfo : public kits::im::RCGroup {
public:
    RCDGroupInfo() = default;
    // initWithCoder: the base record's part, then "number". The other added fields are not
    // archived and stay unset.
    explicit RCDGroupInfo(const QVariantMap& coder);

    // The base record's keys, then "number".
    void encodeWithCoder(QVariantMap& coder) const override;

    QString number;  // member count as text
    QString maxNumber;
    QString introduce;
    QString creatorId;
    QString creatorTime;
    bool isJoin = false;
};

}  // namespace core
