/*
 * Puts fixed texts together with values asked of the device and the identifier manager on each
 * call, and keeps no copy, so the caller holds the only result.
 */
#include "core/DeviceHeaders.h"

#include "core/MyUUIDManager.h"
#include "platform/Device.h"

namespace core {

QJsonObject DeviceHeaders::build() {
    return QJsonObject{
        {QStringLiteral("deviceagent"), QStringLiteral("iphone")},
        {QStringLiteral("devicetype"), platform::Device::machine()},
        {QStringLiteral("deviceid"), MyUUIDManager::getUUID()},
        {QStringLiteral("appversion"), platform::Device::bundleVersion()},
        {QStringLiteral("appchannel"), QStringLiteral("appstore")},
        {QStringLiteral("appid"), QStringLiteral("2")},
    };
}

}  // namespace core
