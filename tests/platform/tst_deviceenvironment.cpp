#include <QTest>

#include "platform/Device.h"
#include "support/TestEnvironment.h"

using platform::Device;

// The environment overrides are read once, at first use: this process sets them before that.
class TestDeviceEnvironment : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        qputenv("BROKER_SCREEN", "414x736");
        qputenv("BROKER_SYSTEM_VERSION", "11.2");
    }

    void environmentOverridesTheDefaults() {
        QCOMPARE(Device::screenSize(), QSize(414, 736));
        QCOMPARE(Device::systemVersion(), QStringLiteral("11.2"));
        QCOMPARE(Device::model(), QStringLiteral("iPhone"));
    }

    void readOnceAndKeptByReset() {
        QCOMPARE(Device::screenSize(), QSize(414, 736));  // read here, if not before
        qputenv("BROKER_SCREEN", "320x480");
        Device::setScreenSize(QSize(100, 200));
        Device::reset();
        QCOMPARE(Device::screenSize(), QSize(414, 736));
        QCOMPARE(Device::systemVersion(), QStringLiteral("11.2"));
    }
};

BROKER_TEST_MAIN(TestDeviceEnvironment)
#include "tst_deviceenvironment.moc"
