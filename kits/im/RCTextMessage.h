/*
 * Declares the text message content, whose digest is the text itself.
 */
#pragma once

#include "kits/im/RCMessageContent.h"

namespace kits::im {

// A text message: {"content": text, "extra": text}.
class RCTextMessage : public RCMessageContent {
public:
    RCTextMessage() = default;
    explicit RCTextMessage(QString text) : content(std::move(text)) {}

    // Static, so that RCMessageType::of() can read it without an instance.
    static QString getObjectName() { return QStringLiteral("RC:TxtMsg"); }
    // Equals what the inherited persistentFlag() returns, 1 | 2 = 3; changing it needs an override
    // of that too.
    static int persistentFlagOf() {
        return MessagePersistent_ISPERSISTED | MessagePersistent_ISCOUNTED;
    }
    QString objectName() const override { return getObjectName(); }
    QByteArray encode() const override;
    void decode(const QByteArray& data) override;
    QString conversationDigest() const override { return content; }

    QString content;
    QString extra;
};

}  // namespace kits::im
