#pragma once

#include <QMetaType>
#include <QString>
#include <memory>

#include "kits/im/RCMessageContent.h"
#include "kits/im/RCStatusDefs.h"

namespace kits::im {

// One IM message: where it belongs, who sent it, how far it got, and its content (built from
// the registered class of its object name; an RCUnknownMessage for an unregistered one; null
// only for a message that was never filled).
struct RCMessage {
    int conversationType = ConversationType_Private;
    QString targetId;  // the conversation's partner: the receiver of a sent message, the sender
                       // of a received one
    QString senderUserId;
    QString objectName;  // "RC:TxtMsg", or a registered custom type such as "RBK:PhoneMsg"
    RCMessageContentPtr content;
    int messageDirection = MessageDirection_Send;
    qint64 messageId = 0;  // local id (the store's row id once stored)
    // The message's own id across devices, made by its sender and kept by a resend, so the relay
    // and the receiver take a message sent twice once. Empty for messages from older clients.
    QString messageUId;
    qint64 sentTime = 0;  // ms since 1970, the relay's time
    int sentStatus = SentStatus_SENDING;
    int receivedStatus = ReceivedStatus_UNREAD;

    template <typename T>
    std::shared_ptr<T> contentAs() const {
        return std::dynamic_pointer_cast<T>(content);
    }
};

}  // namespace kits::im

Q_DECLARE_METATYPE(kits::im::RCMessage)
