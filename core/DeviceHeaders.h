#pragma once

#include <QJsonObject>

namespace core {

// The six header fields that identify the device and the application on every request and
// upload; built once at launch into Session::deviceHeaders.
class DeviceHeaders {
public:
    // {"deviceagent": "iphone", "devicetype": the hardware model, "deviceid": the keychain
    // device identifier, "appversion": the bundle version, "appchannel": "appstore",
    // "appid": "2"}.
    static QJsonObject build();
};

}  // namespace core
