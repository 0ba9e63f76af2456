#pragma once

#include "messages/MyDefinedMessage.h"

namespace messages {

// A product message: known, stored and listed, never sent by us.
class MyDefinedProductMessage : public MyDefinedMessage {
public:
    static QString getObjectName() { return QStringLiteral("RBK:ProductMessage"); }
    QString objectName() const override { return getObjectName(); }
};

}  // namespace messages
