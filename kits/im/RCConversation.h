#pragma once

#include <QString>

#include "kits/im/RCMessage.h"

namespace kits::im {

// One conversation of the list: its partner, its latest message and its unread count.
struct RCConversation {
    int conversationType = ConversationType_Private;
    QString targetId;
    QString conversationTitle;  // filled from the user-information source by the list
    RCMessage lastMessage;
    int unreadMessageCount = 0;
};

}  // namespace kits::im
