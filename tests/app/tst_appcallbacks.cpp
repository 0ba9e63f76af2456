// The application delegate's callbacks from the platform and the kits: the device token from
// the notification service (the relay stands in for it), its failure alert, and the IM status
// after sign-out.
#include <QAbstractButton>
#include <QSignalSpy>
#include <QTest>

#include "app/AppDelegate.h"
#include "core/Session.h"
#include "kits/im/RCIM.h"
#include "kits/push/PushKit.h"
#include "platform/AlertView.h"
#include "sandbox/lib/KitRelay.h"
#include "support/AppFixture.h"
#include "support/TestEnvironment.h"

using core::Session;
using platform::AlertView;

class AppCallbacksTest : public QObject {
    Q_OBJECT

private:
    testsupport::AppFixture f;

private Q_SLOTS:
    void initTestCase() { f.start(); }
    void init() {
        f.reset();
        f.relay.setPushRegistrationError(QString());
    }
    void cleanup() {
        for (AlertView* alert : AlertView::visibleAlerts()) {
            alert->dismissWithClickedButtonIndex(-1, false);
        }
        f.delegate.reset();
        f.relay.setPushRegistrationError(QString());
    }

    // The token: its description without "<", ">" and blanks to the IM kit, its bytes to the
    // push kit, which registers it with the relay.
    void deviceTokenReachesBothKits() {
        f.launch();
        auto* push = kits::push::PushKit::shared();
        QTRY_VERIFY(!push->deviceToken().isEmpty());
        const QByteArray expected =
            sandbox::KitRelay::deviceTokenFor(push->appKey(), push->advertisingIdentifier());
        QCOMPARE(expected.size(), 32);
        QCOMPARE(push->deviceToken(), expected);
        QCOMPARE(kits::im::RCIM::shared()->deviceToken(), QString::fromLatin1(expected.toHex()));
        QVERIFY(AlertView::visibleAlerts().isEmpty());

        const QString description = kits::push::PushKit::describeDeviceToken(expected);
        QVERIFY(description.startsWith('<') && description.endsWith('>'));
        QCOMPARE(description.count(' '), 7);
        QCOMPARE(description.size(), 2 + 64 + 7);
    }

    // A refusal shows its alert once, unless another alert of the delegate is up.
    void registrationFailureAlert() {
        f.relay.setPushRegistrationError(QStringLiteral("no valid aps-environment"));
        f.launch();
        QTRY_COMPARE(AlertView::visibleAlerts().size(), 1);
        AlertView* alert = AlertView::visibleAlerts().first();
        QCOMPARE(alert->title(), QStringLiteral("提示"));
        QCOMPARE(alert->message(), QStringLiteral("did Fail To Register For Remote Notifications "
                                                  "With Error: no valid aps-environment"));
        QCOMPARE(alert->buttonTitleAtIndex(0), QStringLiteral("确定"));
        QVERIFY(Session::shared().isAlertShowing);
        QVERIFY(kits::push::PushKit::shared()->deviceToken().isEmpty());
        testsupport::ScreenFixture::tap(alert->buttonAt(0));
        QVERIFY(!Session::shared().isAlertShowing);

        // Another alert of the delegate up: the failure is dropped, not queued.
        Session::shared().isAlertShowing = true;
        f.delegate->didFailToRegisterForRemoteNotificationsWithError(QStringLiteral("again"));
        QVERIFY(AlertView::visibleAlerts().isEmpty());
    }

    // Signed out means no IM status yet, whatever the kit reports while it disconnects.
    void signOutLeavesNoStatus() {
        testsupport::storeSignedInSession(QStringLiteral("1001"),
                                          QStringLiteral("demo-token-1001"));
        f.launch();
        QTRY_COMPARE(Session::shared().imConnectionStatus, 0);
        f.delegate->logout();
        QCOMPARE(Session::shared().imConnectionStatus, -100);
        QCoreApplication::processEvents();
        QCOMPARE(Session::shared().imConnectionStatus, -100);
        QTRY_VERIFY(!f.relay.isImUserConnected(QStringLiteral("1001")));
        QCOMPARE(Session::shared().imConnectionStatus, -100);
    }
};

BROKER_TEST_MAIN(AppCallbacksTest)
#include "tst_appcallbacks.moc"
