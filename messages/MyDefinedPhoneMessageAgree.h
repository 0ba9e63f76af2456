#pragma once

#include "messages/MyDefinedMessage.h"

namespace messages {

// The agreement to an exchange; extra carries the sender's number.
class MyDefinedPhoneMessageAgree : public MyDefinedMessage {
public:
    static QString getObjectName() { return QStringLiteral("RBK:PhoneAgree"); }
    QString objectName() const override { return getObjectName(); }
};

}  // namespace messages
