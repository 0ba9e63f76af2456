#pragma once

#include "messages/MyDefinedMessage.h"

namespace messages {

// The refusal of an exchange; extra is empty.
class MyDefinedPhoneMessageReject : public MyDefinedMessage {
public:
    static QString getObjectName() { return QStringLiteral("RBK:PhoneReject"); }
    QString objectName() const override { return getObjectName(); }
};

}  // namespace messages
