#include "messages/MessageTypes.h"

#include "messages/MyDefinedPhoneMessage.h"
#include "messages/MyDefinedPhoneMessageAgree.h"
#include "messages/MyDefinedPhoneMessageReject.h"
#include "messages/MyDefinedProductMessage.h"

namespace messages {

QList<kits::im::RCMessageType> applicationMessageTypes() {
    using kits::im::RCMessageType;
    return {RCMessageType::of<MyDefinedProductMessage>(),
            RCMessageType::of<MyDefinedPhoneMessage>(),
            RCMessageType::of<MyDefinedPhoneMessageAgree>(),
            RCMessageType::of<MyDefinedPhoneMessageReject>()};
}

}  // namespace messages
