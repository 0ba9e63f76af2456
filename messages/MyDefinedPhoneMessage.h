#pragma once

#include "messages/MyDefinedMessage.h"

namespace messages {

// The request to exchange mobile numbers; extra carries the sender's number.
class MyDefinedPhoneMessage : public MyDefinedMessage {
public:
    static QString getObjectName() { return QStringLiteral("RBK:PhoneMsg"); }
    QString objectName() const override { return getObjectName(); }
};

}  // namespace messages
