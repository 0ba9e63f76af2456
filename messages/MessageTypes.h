#pragma once

#include <QList>

#include "kits/im/RCMessageContent.h"

namespace messages {

// The application's own message classes, in the order the launch registers them.
QList<kits::im::RCMessageType> applicationMessageTypes();

}  // namespace messages
