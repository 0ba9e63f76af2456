#pragma once

#include <QSize>
#include <QString>

namespace platform {

// Facts of the (simulated) phone. Settable so tests can play other devices.
class Device {
public:
    static QSize screenSize();  // points; default 375x667
    static void setScreenSize(QSize size);
    static QString systemVersion();  // default "10.3"
    static void setSystemVersion(const QString& version);
    static QString model();  // the model string, default "iPhone"
    static void setModel(const QString& model);
    static QString machine();  // the hardware model identifier (uname's machine field)
    static void setMachine(const QString& machine);
    static QString bundleVersion();  // the application's version
    static void setBundleVersion(const QString& version);
    // Back to the defaults: 375x667 and "10.3" unless BROKER_SCREEN=WxH or BROKER_SYSTEM_VERSION
    // (read once, at first use) say otherwise.
    static void reset();
};

}  // namespace platform
