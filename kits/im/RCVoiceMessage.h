#pragma once

#include "kits/im/RCMessageContent.h"

namespace kits::im {

// A voice message. A desktop records none, but received ones are kept and shown.
class RCVoiceMessage : public RCMessageContent {
public:
    static QString getObjectName() { return QStringLiteral("RC:VcMsg"); }
    static int persistentFlagOf() {
        return MessagePersistent_ISPERSISTED | MessagePersistent_ISCOUNTED;
    }
    QString objectName() const override { return getObjectName(); }
    QByteArray encode() const override;
    void decode(const QByteArray& data) override;
    QString conversationDigest() const override { return QStringLiteral("[语音]"); }

    QByteArray wavAudio;
    int duration = 0;  // seconds
    QString extra;
};

}  // namespace kits::im
