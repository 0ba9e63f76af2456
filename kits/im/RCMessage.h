#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include "kits/im/RCStatusDefs.h"

namespace kits::im {

// One IM message. The content is the message type's JSON (a text message: {"content": text}).
struct RCMessage {
    int conversationType = ConversationType_Private;
    QString targetId;  // the conversation's partner: the receiver of a sent message, the sender
                       // of a received one
    QString senderUserId;
    QString objectName;  // "RC:TxtMsg", or a registered custom type such as "RBK:PhoneMsg"
    QJsonObject content;
    int messageDirection = MessageDirection_Send;
    qint64 messageId = 0;  // local id
    qint64 sentTime = 0;   // ms since 1970, the relay's time
};

}  // namespace kits::im

Q_DECLARE_METATYPE(kits::im::RCMessage)
