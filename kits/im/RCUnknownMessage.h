#pragma once

#include "kits/im/RCMessageContent.h"

namespace kits::im {

// A message of a type nobody registered: kept as it came, so a later version can read it.
class RCUnknownMessage : public RCMessageContent {
public:
    RCUnknownMessage() = default;
    RCUnknownMessage(QString name, QByteArray body)
        : m_objectName(std::move(name)), m_body(std::move(body)) {}

    int persistentFlag() const override { return MessagePersistent_ISPERSISTED; }
    QString objectName() const override { return m_objectName; }
    QByteArray encode() const override { return m_body; }
    void decode(const QByteArray& data) override { m_body = data; }
    QString conversationDigest() const override { return QStringLiteral("[未知消息]"); }

private:
    QString m_objectName;
    QByteArray m_body;
};

}  // namespace kits::im
