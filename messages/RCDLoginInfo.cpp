/*
 * Builds the single shared instance on the first call and keeps it.
 */
#include "messages/RCDLoginInfo.h"

namespace messages {

RCDLoginInfo& RCDLoginInfo::shareLoginInfo() {
    static RCDLoginInfo info;
    return info;
}

}  // namespace messages
