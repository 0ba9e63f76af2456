/*
 * Checks that platform::Device starts from its default values, gives back what its setters were
 * given, and returns to the defaults on reset. The defaults hold while BROKER_SCREEN and
 * BROKER_SYSTEM_VERSION are empty, so the run verifies that first. The settings are static and
 * shared by the tests, which is why cleanup resets them after each one.
 */
#include <sys/utsname.h>

#include <QTest>

#include "platform/Device.h"
#include "support/TestEnvironment.h"

using platform::Device;

class TestDevice : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(qEnvironmentVariableIsEmpty("BROKER_SCREEN"));
        QVERIFY(qEnvironmentVariableIsEmpty("BROKER_SYSTEM_VERSION"));
    }
    void cleanup() { Device::reset(); }

    void defaults() {
        QCOMPARE(Device::screenSize(), QSize(375, 667));
        QCOMPARE(Device::systemVersion(), QStringLiteral("10.3"));
        QCOMPARE(Device::model(), QStringLiteral("iPhone"));
        QCOMPARE(Device::bundleVersion(), QStringLiteral(BROKER_APP_VERSION));
        utsname info{};
        QCOMPARE(uname(&info), 0);
        // The machine name has no fixed default: it is expected to equal what uname reports on the
        // computer running the test.
        QCOMPARE(Device::machine(), QString::fromUtf8(info.machine));
    }

    void settersAndReset() {
        Device::setScreenSize(QSize(320, 568));
        Device::setSystemVersion(QStringLiteral("9.0"));
        Device::setModel(QStringLiteral("iPod touch"));
        Device::setMachine(QStringLiteral("iPhone9,1"));
        Device::setBundleVersion(QStringLiteral("2.3.1"));
        QCOMPARE(Device::screenSize(), QSize(320, 568));
        QCOMPARE(Device::systemVersion(), QStringLiteral("9.0"));
        QCOMPARE(Device::model(), QStringLiteral("iPod touch"));
        QCOMPARE(Device::machine(), QStringLiteral("iPhone9,1"));
        QCOMPARE(Device::bundleVersion(), QStringLiteral("2.3.1"));
        Device::reset();
        QCOMPARE(Device::screenSize(), QSize(375, 667));
        QCOMPARE(Device::systemVersion(), QStringLiteral("10.3"));
        QCOMPARE(Device::model(), QStringLiteral("iPhone"));
        // Being different from the set value is enough here; defaults() already compares it with
        // uname.
        QVERIFY(Device::machine() != QStringLiteral("iPhone9,1"));
        QCOMPARE(Device::bundleVersion(), QStringLiteral(BROKER_APP_VERSION));
    }
};

BROKER_TEST_MAIN(TestDevice)
#include "tst_device.moc"
