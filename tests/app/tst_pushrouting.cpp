// The launched application's notification routing when an item's reply ends the session: the
// next "查看" still gets its screen and leaves no overlay behind.
#include <QAbstractButton>
#include <QSignalSpy>
#include <QTest>

#include "app/AppDelegate.h"
#include "app/PageController.h"
#include "app/PushPageRouter.h"
#include "core/Session.h"
#include "kits/push/PushKit.h"
#include "platform/AlertView.h"
#include "platform/Window.h"
#include "sandbox/lib/KitRelay.h"
#include "sandbox/lib/Server.h"
#include "support/AppFixture.h"
#include "support/TestEnvironment.h"

using core::Session;
using platform::AlertView;

class PushRoutingTest : public QObject {
    Q_OBJECT

private:
    testsupport::AppFixture f;

    platform::ViewController* top() const { return app::PushPageRouter::screenOnTop(f.page()); }
    int loadingOverlays() const {
        return int(f.delegate->window()->overlays(platform::OverlayKind::Loading).size());
    }

    // A notification from the relay to every running application, answered with "查看".
    void notifyAndView(const QString& type, const QString& txt) {
        QSignalSpy received(kits::push::PushKit::shared(),
                            &kits::push::PushKit::remoteNotificationReceived);
        QCOMPARE(f.relay.pushToAll(
                     {{"type", type}, {"txt", txt}, {"aps", QJsonObject{{"alert", "有新消息"}}}}),
                 1);
        QTRY_COMPARE(received.size(), 1);
        AlertView* alert = nullptr;
        for (AlertView* shown : AlertView::visibleAlerts()) {
            if (shown->buttonWithTitle("查看")) {
                alert = shown;
            }
        }
        QVERIFY(alert);
        testsupport::ScreenFixture::tap(alert->buttonWithTitle("查看"));
    }

private Q_SLOTS:
    void initTestCase() { f.start(); }
    void init() {
        f.reset();
        f.server.clearRequests();
    }
    void cleanup() { f.delegate.reset(); }

    void sessionEndingReplyLeavesNothingPending() {
        testsupport::storeSignedInSession("1001", "demo-token-1001");
        f.launch();
        QTRY_VERIFY(f.relay.pushAliases().contains("1001"));

        // The order's reply says the session is over: signed out, the sign-in scene up.
        f.server.replyEnvelope("/neworder/detail", -1, QJsonValue(), "请重新登录");
        notifyAndView("2", "77");
        QTRY_VERIFY(!Session::shared().isLogin);
        QCOMPARE(loadingOverlays(), 0);
        QVERIFY(!f.page()->pushRouter()->isLoading());
        QTRY_VERIFY(f.page()->presentedViewController());
        f.page()->presentedViewController()->dismissViewController(false);
        for (AlertView* alert : AlertView::visibleAlerts()) {
            alert->dismissWithClickedButtonIndex(0, false);
        }

        // The next "查看" opens its item, and its overlay goes with its reply.
        f.server.replyEnvelope("/shuai2/detail", 0, QJsonObject{{"orderid", "88"}});
        notifyAndView("3", "88");
        QTRY_COMPARE(top()->objectName(), QStringLiteral("FindInfoViewController"));
        QCOMPARE(loadingOverlays(), 0);
        QVERIFY(!f.page()->pushRouter()->isLoading());

        // A failure after that ends its overlay as well.
        f.server.replyEnvelope("/pay/flowdetail", 1, QJsonValue(), "记录不存在");
        notifyAndView("4", "99");
        QTRY_VERIFY(!f.page()->pushRouter()->isLoading());
        QCOMPARE(loadingOverlays(), 0);
    }
};

BROKER_TEST_MAIN(PushRoutingTest)
#include "tst_pushrouting.moc"
