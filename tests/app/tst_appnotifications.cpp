// The launched application: pushes from the kits' relay raise their alerts and open their
// items, quick actions follow the new-version launches, and the home page's customer-service
// chat talks to the agent.
#include <QAbstractButton>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "app/AppDelegate.h"
#include "app/NotificationRouter.h"
#include "app/PageController.h"
#include "app/PushPageRouter.h"
#include "app/QuickActions.h"
#include "core/Session.h"
#include "core/SessionDefaults.h"
#include "home/HomeViewController.h"
#include "kits/push/PushKit.h"
#include "kits/supportchat/SupportChatViewController.h"
#include "orders/OrderInfoViewController.h"
#include "platform/AlertView.h"
#include "platform/Device.h"
#include "platform/FloatingOptionsButton.h"
#include "platform/KeyboardAccessoryBar.h"
#include "platform/NavigationController.h"
#include "platform/PlainLabel.h"
#include "platform/TextField.h"
#include "platform/Window.h"
#include "sandbox/lib/KitRelay.h"
#include "sandbox/lib/Server.h"
#include "sandbox/lib/SupportAgent.h"
#include "support/AppFixture.h"
#include "support/TestEnvironment.h"
#include "ui/PlaceholderScreen.h"
#include "ui/SupportChatEntry.h"
#include "wallet/CouponViewController.h"

using app::AppDelegate;
using app::PageController;
using core::Session;
using platform::AlertView;

// Runs the launched application against a local service and a kits' relay, and checks what the
// person sees. A push goes from the relay to the push kit, whose signal leads to an alert;
// answering it with "查看" brings the item's screen to the top, filled from the reply prepared on
// the service. The fixture is shared by the tests, so each one resets it, sets its session and
// system version before launching, and drops the delegate afterwards. Pushes addressed to a user
// also need the alias registered first.
class AppNotificationsTest : public QObject {
    Q_OBJECT

private:
    testsupport::AppFixture f;

    // Looks the screen up anew on each call, so a polling check sees a screen that arrives late.
    platform::ViewController* top() const { return app::PushPageRouter::screenOnTop(f.page()); }
    // The spy exists before the push goes out, so the signal can't slip past it. Callers check the
    // alerts as soon as this returns, and an empty list then means the notification was received
    // and raised nothing, not that it is still on its way.
    void pushAndWait(const QJsonObject& payload) {
        QSignalSpy received(kits::push::PushKit::shared(),
                            &kits::push::PushKit::remoteNotificationReceived);
        // The relay returns how many clients it reached: exactly one, the application signed in as
        // 1001.
        QCOMPARE(f.relay.pushNotification("1001", payload), 1);
        QTRY_COMPARE(received.size(), 1);
    }

private Q_SLOTS:
    void initTestCase() { f.start(); }
    void init() {
        f.reset();
        // Keeps lastRequest() from finding a request that an earlier test made.
        f.server.clearRequests();
    }
    // Qt Test runs this after a failed test too, so no delegate is left over for the next one.
    void cleanup() { f.delegate.reset(); }

    // A signed-in consultant gets an order notification from the service.
    void orderNotificationOpensTheOrder() {
        testsupport::storeSignedInSession("1001", "demo-token-1001");
        f.launch();
        // The alias is registered some time after the launch; a push to 1001 before that would
        // reach no client.
        QTRY_VERIFY(f.relay.pushAliases().contains("1001"));
        // Set before the alert is answered, because opening the order requests its detail.
        f.server.replyEnvelope("/neworder/detail", 0,
                               QJsonObject{{"orderid", "77"}, {"product_title", "房产抵押贷"}});
        Session::shared().messageCount = 0;

        // The delegate keeps "type" as alertType() and "txt" as mesId(); the text under "aps"
        // becomes the alert's message.
        pushAndWait(
            {{"type", "2"}, {"txt", "77"}, {"aps", QJsonObject{{"alert", "订单77已放款"}}}});
        const QList<AlertView*> alerts = AlertView::visibleAlerts();
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts.first()->message(), QStringLiteral("订单77已放款"));
        QCOMPARE(f.delegate->alertType(), QStringLiteral("2"));
        QCOMPARE(f.delegate->mesId(), QStringLiteral("77"));
        // With another screen on top the marker goes to the stored defaults, unlike in the second
        // half of this test.
        QCOMPARE(core::SessionDefaults::messageCount(), 1);
        f.screen.answerAlert(QStringLiteral("查看"));

        QTRY_COMPARE(top()->objectName(), QStringLiteral("OrderInfoViewController"));
        // The push's txt, 77, has travelled on as the orderid of the detail request.
        QCOMPARE(f.server.lastRequest("/neworder/detail").queryValue("orderid"), "77");
        QCOMPARE(top()->title(), QStringLiteral("订单详情"));
        auto* order = qobject_cast<orders::OrderInfoViewController*>(top());
        QVERIFY(order);
        QCOMPARE(order->orderInfo().value("product_title"), QJsonValue("房产抵押贷"));
        QVERIFY(f.page()->isTabBarHidden());

        // The same kind of notification while the order is on screen: no alert, the marker in
        // memory only.
        core::SessionDefaults::setMessageCount(0);
        // Both counters go back to 0, or the 1 left by the first push could pass for the second
        // one's.
        Session::shared().messageCount = 0;
        // Order 78 arrives while 77 is shown: the order screen being on top is enough to hold the
        // alert back, whichever order it shows.
        pushAndWait({{"type", "2"}, {"txt", "78"}, {"aps", QJsonObject{{"alert", "订单78"}}}});
        QVERIFY(AlertView::visibleAlerts().isEmpty());
        QCOMPARE(Session::shared().messageCount, 1);
        QCOMPARE(core::SessionDefaults::messageCount(), 0);
    }

    // "查看" closes what is open over the screens as its 取消 would before the item's screen
    // comes: nothing left up acts on the screen it hides, and nothing is chosen.
    void viewClosesWhatIsOpenFirst_data() {
        QTest::addColumn<QString>("open");
        QTest::newRow("the centre button's panel") << "centre";
        QTest::newRow("a question") << "alert";
        QTest::newRow("the city chooser") << "city";
    }
    void viewClosesWhatIsOpenFirst() {
        QFETCH(QString, open);
        testsupport::storeSignedInSession("1001", "demo-token-1001");
        f.launch();
        QTRY_VERIFY(f.relay.pushAliases().contains("1001"));
        platform::Window* window = f.delegate->window();
        platform::FloatingOptionsButton* centre = f.page()->centerButton();
        // Collects the button indexes the question reports; it stays empty as long as nobody
        // answers it.
        QList<int> answers;
        if (open == QLatin1String("centre")) {
            f.screen.click(centre);
            QTRY_VERIFY(centre->isOpen());
        } else if (open == QLatin1String("alert")) {
            AlertView::showAlert("提示", "确定删除这条消息吗？", {"取消", "删除"}, this,
                                 [&answers](int index) { answers << index; });
        } else {
            f.screen.click(f.screen.visible<QPushButton>("locationbutton"));
            QTRY_VERIFY(f.page()->presentedViewController());
        }
        // Makes sure something really is open before the push: a popup, or the presented city
        // chooser.
        QVERIFY(!window->popupLayer().isEmpty() || f.page()->presentedViewController());

        f.server.replyEnvelope("/neworder/detail", 0, QJsonObject{{"orderid", "77"}});
        pushAndWait({{"type", "2"}, {"txt", "77"}, {"aps", QJsonObject{{"alert", "订单更新"}}}});
        // answerAlert() returns the message of the alert it answered, which shows that it was the
        // notification's and not the question's.
        QCOMPARE(f.screen.answerAlert(QStringLiteral("查看")), QStringLiteral("订单更新"));
        QTRY_COMPARE(top()->objectName(), QStringLiteral("OrderInfoViewController"));
        // The two sides must agree: for "centre" and "city" the layer has to be empty, while for
        // "alert" the right side is false, so the layer must still hold the question.
        QTRY_VERIFY(window->popupLayer().isEmpty() == (open != QLatin1String("alert")));
        QTRY_VERIFY(!f.page()->presentedViewController());
        QVERIFY(!centre->isOpen());
        QVERIFY(answers.isEmpty());  // a question stays to be answered
    }

    // Without an explicit relay address the push channel finds the relay next to the API as
    // soon as the push kit starts.
    void pushChannelOpensAtLaunch() {
        sandbox::Server api;
        QVERIFY(api.start());
        sandbox::KitRelay relay;
        // The relay has to listen one port above the API, for instance 40001 for an API on 40000.
        // Another program may hold that port, which says nothing about the application, so the
        // test is skipped then.
        if (!relay.start(quint16(api.port() + 1))) {
            QSKIP("the port above the API's is taken");
        }
        // Replaces the fixture's addresses with this API's alone, and must come before the launch
        // that reads them.
        testsupport::resetApp(api.baseUrl());
        f.launch();
        QTRY_COMPARE(relay.pushClientCount(), 1);
        // Nobody is signed in here, so the push goes to all clients instead of to an alias.
        QCOMPARE(relay.pushToAll({{"type", "9"}, {"aps", QJsonObject{{"alert", "演示"}}}}), 1);
        QTRY_COMPARE(AlertView::visibleAlerts().size(), 1);
        QCOMPARE(AlertView::visibleAlerts().first()->message(), QStringLiteral("演示"));
    }

    // The coupons screen gets the reply's list.
    void couponNotification() {
        testsupport::storeSignedInSession("1001", "demo-token-1001");
        f.launch();
        QTRY_VERIFY(f.relay.pushAliases().contains("1001"));
        const QJsonArray coupons{QJsonObject{{"title", "咖啡券"}, {"status", "1"}}};
        f.server.replyEnvelope("/coupon/index", 0, QJsonObject{{"list", coupons}});
        pushAndWait({{"type", "5"}, {"txt", ""}, {"aps", QJsonObject{{"alert", "新票券"}}}});
        QCOMPARE(f.screen.answerAlert(QStringLiteral("查看")), QStringLiteral("新票券"));
        QTRY_COMPARE(top()->objectName(), QStringLiteral("CouponViewController"));
        auto* screen = qobject_cast<wallet::CouponViewController*>(top());
        QVERIFY(screen);
        // The screen holds the inner "list" array, not the object around it.
        QCOMPARE(screen->couponInfo(), coupons);
        QCOMPARE(screen->title(), QStringLiteral("票券"));
    }

    // The message tab's root is the message centre: a type 1 notification there raises nothing.
    void messageCentreOnTheMessageTab() {
        testsupport::storeSignedInSession("1001", "demo-token-1001");
        f.launch();
        QTRY_VERIFY(f.relay.pushAliases().contains("1001"));
        f.page()->tapTab(3);
        QCOMPARE(Session::shared().selectedTabIndex, 3);
        pushAndWait({{"type", "1"}, {"txt", ""}, {"aps", QJsonObject{{"alert", "系统消息"}}}});
        QVERIFY(AlertView::visibleAlerts().isEmpty());
    }

    // Quick actions are ignored on the first two launches after installation, then act.
    void quickActionsAcrossLaunches_data() {
        QTest::addColumn<int>("action");
        QTest::addColumn<QStringList>("homeCalls");  // on the third launch
        QTest::newRow("我要报单") << 1 << QStringList{"openJS"};
        QTest::newRow("我要接单") << 2 << QStringList();
        QTest::newRow("我要转单") << 3 << QStringList{"addZhuan"};
    }
    // For action 1, launches one and two return false and leave the home page without calls; the
    // third returns true and the home page records "openJS". Action 2 is also accepted on the
    // third launch, but makes no home call.
    void quickActionsAcrossLaunches() {
        QFETCH(int, action);
        QFETCH(QStringList, homeCalls);
        platform::Device::setSystemVersion("10.3");
        // There is no reset between the launches, so what the application remembers of earlier
        // ones carries over.
        for (int i = 1; i <= 2; ++i) {
            f.launch();
            QVERIFY(Session::shared().isNewVersion);
            QVERIFY(!f.delegate->performQuickAction(action));
            QVERIFY(testsupport::homeCalls(f.home()).isEmpty());
        }
        f.launch();
        QVERIFY(!Session::shared().isNewVersion);
        QVERIFY(f.delegate->performQuickAction(action));
        QCOMPARE(testsupport::homeCalls(f.home()), homeCalls);

        // A new version's first launch ignores them again.
        platform::Device::setBundleVersion("9.9.9");
        f.launch();
        QVERIFY(!f.delegate->performQuickAction(action));
        QVERIFY(testsupport::homeCalls(f.home()).isEmpty());
    }

    // On 9.0 nothing is installed, so no action number means anything.
    void noQuickActionsOnNine() {
        platform::Device::setSystemVersion("9.0");
        // Three launches get past the two that ignore quick actions anyway, so the refusal below
        // comes from the system version.
        for (int i = 0; i < 3; ++i) {
            f.launch();
        }
        QVERIFY(f.delegate->shortcutItems().isEmpty());
        QVERIFY(!f.delegate->performQuickAction(1));
        QVERIFY(testsupport::homeCalls(f.home()).isEmpty());
    }

    // From the home page a person chats with the customer-service agent.
    void supportChatFromTheHomePage() {
        // Attached to the relay before the chat opens, so it is there to answer the first message.
        sandbox::SupportAgent agent(&f.relay);
        testsupport::storeSignedInSession("1001", "demo-token-1001");
        // The tools show once the page data is in.
        f.server.replyEnvelope("/index2/index", 0, QJsonObject());
        f.launch();
        QPushButton* button = nullptr;
        // The button appears only after the page data, so the search is repeated; the inner
        // parentheses keep the assignment as the condition, and the last result stays in button.
        QTRY_VERIFY((button = f.home()->findChild<QPushButton*>("tool1003")));
        QTest::mouseClick(button, Qt::LeftButton);
        // value(0) gives a null pointer for an empty list, so a missing stack fails the check
        // below instead of crashing.
        auto* homeStack =
            qobject_cast<platform::NavigationController*>(f.page()->viewControllers().value(0));
        QVERIFY(homeStack);
        auto* chat = qobject_cast<kits::supportchat::SupportChatViewController*>(
            homeStack->topViewController());
        QVERIFY(chat);
        QCOMPARE(chat->options().groupId, ui::SupportChatEntry::kDefaultGroup);
        chat->inputField->setFocus();
        // Chinese text reaches a field as an input method's commit, not as single key presses.
        QInputMethodEvent commit;
        commit.setCommitString("你好，怎么报单？");
        QCoreApplication::sendEvent(chat->inputField, &commit);
        QTest::mouseClick(chat->sendButton, Qt::LeftButton);
        // Message 0 is the person's own and message 1 the agent's reply, which comes back through
        // the relay and so has to be waited for.
        QTRY_COMPARE(chat->messages().size(), 2);
        QVERIFY(chat->messages().at(1).fromAgent);
        // The reply repeats part of the question, so it answers this message and is not a fixed
        // greeting.
        QVERIFY(chat->messages().at(1).text.contains("怎么报单"));
        QCOMPARE(agent.answeredCount(), 1);
    }
};

// The class with Q_OBJECT is declared in this source file, so its moc output has to be included
// after it.
BROKER_TEST_MAIN(AppNotificationsTest)
#include "tst_appnotifications.moc"
