// Remote notifications: which alert (if any) each type raises, what "查看" opens and with which
// data, the chat notice, and the safe handling of a new version's address.
#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include "app/NotificationRouter.h"
#include "app/PageCommands.h"
#include "app/PushPageRouter.h"
#include "core/RCDataBaseManager.h"
#include "core/Session.h"
#include "core/SessionDefaults.h"
#include "kits/KitCloud.h"
#include "kits/push/PushKit.h"
#include "platform/AlertView.h"
#include "platform/Animation.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/StatusBarNotice.h"
#include "platform/TabBarController.h"
#include "platform/UrlOpener.h"
#include "platform/Window.h"
#include "sandbox/lib/KitRelay.h"
#include "sandbox/lib/Server.h"
#include "support/ScreenFixture.h"
#include "support/TestEnvironment.h"
#include "ui/PlaceholderScreen.h"

using app::NotificationRouter;
using app::PushPageRouter;
using core::Session;
using platform::AlertView;
using platform::NavigationController;
using platform::ViewController;
using testsupport::ScreenFixture;
using ui::PlaceholderScreen;

namespace {

// The tab bar controller as the application has it: five tabs, tab 2 without a navigation
// stack, and pushPage answered by the routing.
class TestPageController : public platform::TabBarController, public app::PageCommands {
    Q_OBJECT
public:
    // The routing receives this controller before it has any tabs, because members are built ahead
    // of the constructor's body. The tabs are set right after, before a test can push a page.
    TestPageController() : router(this) {
        QList<ViewController*> tabs;
        for (int i = 0; i < 5; ++i) {
            auto* root = new PlaceholderScreen(QStringLiteral("TabRoot%1").arg(i));
            // Index 2 keeps the bare root screen. The cast gives both branches one pointer type,
            // as PlaceholderScreen and NavigationController pointers do not convert to each other.
            tabs.append(i == 2 ? root
                               : static_cast<ViewController*>(new NavigationController(root)));
        }
        setViewControllers(tabs);
    }
    // An alert's "查看" ends up here, so a test that taps it can watch the router load. Other tests
    // call this directly and leave the alert out.
    void pushPage(const QString& type, const QString& idNum) override {
        router.pushPage(type, idNum);
    }
    // These commands have no effect here: the tests judge the routing by what pushPage leaves on
    // the stacks, in the overlays and at the server.
    void changPage(const QString&) override {}
    void openLogin() override {}
    void stop() override {}
    void start() override {}
    // Null for tab 2, whose controller is a plain screen, and for an index outside the list,
    // because QList::value then yields a null pointer and qobject_cast passes it on.
    NavigationController* stack(int index) const {
        return qobject_cast<NavigationController*>(viewControllers().value(index));
    }
    // Public so that tests can ask isLoading and spy on pageFailed.
    PushPageRouter router;
};

// Builds the usual shape: type and identifier as text at the top level, the alert's text nested
// under aps. Other shapes are spelt out in payloadForms_data.
QVariantMap payload(const QString& type, const QString& txt, const QString& alert) {
    return {{"type", type}, {"txt", txt}, {"aps", QVariantMap{{"alert", alert}}}};
}

}  // namespace

// Each test gets a new tab bar controller and a new router from init, while the server runs for
// the whole class. A notification goes into m_router, which updates the counters and may raise an
// alert; "查看" then goes through pushPage to the controller's own PushPageRouter, which asks the
// server and pushes a placeholder screen. The placeholder keeps the values it was given, so a test
// can compare them without the real screens.
class NotificationsTest : public QObject {
    Q_OBJECT

private:
    sandbox::Server m_server;
    ScreenFixture m_screen;
    // Made anew by init and shown in m_screen's window. The router gets at it through a callback
    // that reads this member when it is called.
    TestPageController* m_tabs = nullptr;
    NotificationRouter* m_router = nullptr;

    static AlertView* onlyAlert() { return ScreenFixture::onlyAlert(); }
    static QStringList buttonTitles(AlertView* alert) { return ScreenFixture::buttonTitles(alert); }
    // A button of that alert, which need not be the top one.
    static void tap(AlertView* alert, const QString& title) {
        // A failed QVERIFY returns from this helper only and the calling test runs on, so a caller
        // that uses the alert afterwards has to check it itself.
        QVERIFY(alert);
        ScreenFixture::tap(alert->buttonWithTitle(title));
    }
    // Puts a screen of that class on top of the shown tab.
    void putOnTop(const QString& className) {
        // The tab comes from the session and not from m_tabs, so a test that changes tabs must set
        // both. With tab 2 selected there is no stack to push on, and this must not be called. The
        // push is not animated, so the screen is on top at once.
        m_tabs->stack(Session::shared().selectedTabIndex)
            ->pushViewController(new PlaceholderScreen(className), false);
    }
    // Uses the routing's own lookup, so "on top" means the same to the tests as to the code that
    // decides whether an alert is needed.
    ViewController* top() { return PushPageRouter::screenOnTop(m_tabs); }
    PlaceholderScreen* topPlaceholder() { return qobject_cast<PlaceholderScreen*>(top()); }
    int loadingOverlays() {
        return int(m_screen.window->overlays(platform::OverlayKind::Loading).size());
    }

private Q_SLOTS:
    void initTestCase() {
        // When a check fails in initTestCase, Qt Test runs none of the test functions, so they can
        // rely on a listening server.
        QVERIFY(m_server.start());
        platform::UrlOpener::setRecordOnly(true);
    }

    // The session is reset first, because the address and counters set below would otherwise be
    // lost again. The controller exists and is shown before the router that refers to it.
    void init() {
        platform::Animation::setInstant(true);
        Session::shared().reset();
        Session::shared().apiBaseURL = m_server.baseUrl();
        // Three in memory against zero in the defaults keeps the outcomes apart: 3 means the count
        // was left alone, 1 that it was set, and a stored 0 that nothing was written.
        Session::shared().messageCount = 3;
        Session::shared().isNewVersion = false;
        core::SessionDefaults::setMessageCount(0);
        m_server.clearRequests();
        platform::UrlOpener::clearRequests();
        // A new kit starts with no handled notifications, which lets alertForEachType expect
        // exactly one.
        kits::push::PushKit::resetShared();
        m_tabs = new TestPageController;
        m_screen.open(m_tabs);
        m_tabs->setSelectedIndex(0);
        // The callback reads m_tabs at each call, so the router holds no copy of the pointer.
        m_router = new NotificationRouter([this] { return m_tabs; });
    }

    void cleanup() {
        // The router goes before the window is closed, so its callback cannot be asked for a
        // controller that is being taken down.
        delete m_router;
        m_screen.close();
        core::Session::shared().userInfo = QJsonObject();
    }

    // Which alert each type raises, with and without its screen on top, and what happens to
    // the message marker in memory and in the user defaults.
    void alertForEachType_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("onTop");        // a class put on top of the shown tab, or empty
        QTest::addColumn<QStringList>("buttons");  // empty: no alert
        QTest::addColumn<int>("count");            // messageCount afterwards (it starts at 3)
        QTest::addColumn<int>("stored");           // the user default (it starts at 0)

        // The order counts, since the whole list is compared: the button that only closes comes
        // first, the one that opens the item second.
        const QStringList offer{"稍后查看", "查看"};
        const QStringList ok{"确定"};
        // Type 1 has nothing to open from the alert, only "确定". The count goes from 3 to 1, and
        // that 1 is also written to the user defaults.
        QTest::newRow("1") << "1"
                           << "" << ok << 1 << 1;
        // With its screen already on top there is no alert, and the default stays at 0. The count
        // in memory still becomes 1, so the two values part here.
        QTest::newRow("1 on top") << "1"
                                  << "MessageViewController" << QStringList() << 1 << 0;
        QTest::newRow("2") << "2"
                           << "" << offer << 1 << 1;
        // Only the type's own screen keeps the alert away. A transfer on top says nothing about an
        // order, so the result equals the plain row for type 2.
        QTest::newRow("2 another screen") << "2"
                                          << "FindInfoViewController" << offer << 1 << 1;
        QTest::newRow("2 on top") << "2"
                                  << "OrderInfoViewController" << QStringList() << 1 << 0;
        QTest::newRow("3") << "3"
                           << "" << offer << 1 << 1;
        QTest::newRow("3 on top") << "3"
                                  << "FindInfoViewController" << QStringList() << 1 << 0;
        // Type 4 leaves the count in memory at 3, and that same 3 is what gets stored.
        QTest::newRow("4") << "4"
                           << "" << offer << 3 << 3;
        QTest::newRow("4 on top") << "4"
                                  << "TradingInfoViewController" << QStringList() << 3 << 0;
        QTest::newRow("5") << "5"
                           << "" << offer << 1 << 1;
        QTest::newRow("5 on top") << "5"
                                  << "CouponViewController" << QStringList() << 1 << 0;
        // Types 3 and 6 share FindInfoViewController, so that screen on top silences both,
        // whichever of the two opened it.
        QTest::newRow("6") << "6"
                           << "" << offer << 1 << 1;
        QTest::newRow("6 on top") << "6"
                                  << "FindInfoViewController" << QStringList() << 1 << 0;
        QTest::newRow("7") << "7"
                           << "" << QStringList{"立即更新"} << 3 << 3;
        // Type 7 belongs to no screen, so whatever is on top, its alert is raised.
        QTest::newRow("7 any screen")
            << "7"
            << "OrderInfoViewController" << QStringList{"立即更新"} << 3 << 3;
        // A chat raises no alert even when its screen is not open, yet the count of 3 is stored.
        // With the conversation on top the default stays untouched.
        QTest::newRow("8") << "8"
                           << "" << QStringList() << 3 << 3;
        QTest::newRow("8 chat on top") << "8"
                                       << "ConversationViewController" << QStringList() << 3 << 0;
        // An unknown type still shows its text, with "确定" alone; the count is stored unchanged. An
        // empty type takes the same way.
        QTest::newRow("9") << "9"
                           << "" << ok << 3 << 3;
        QTest::newRow("empty type") << ""
                                    << "" << ok << 3 << 3;
    }
    void alertForEachType() {
        QFETCH(QString, type);
        QFETCH(QString, onTop);
        QFETCH(QStringList, buttons);
        QFETCH(int, count);
        QFETCH(int, stored);
        if (!onTop.isEmpty()) {
            putOnTop(onTop);
        }
        m_router->didReceiveRemoteNotification(payload(type, "1001", "您有一条新消息"));

        QCOMPARE(Session::shared().messageCount, qint64(count));
        QCOMPARE(core::SessionDefaults::messageCount(), qint64(stored));
        // The push kit is told once about each notification, also when no alert follows.
        QCOMPARE(kits::push::PushKit::shared()->handledNotifications().size(), 1);
        // Without an alert the flag has to stay false too, or the session would report an alert
        // that nobody can close. The checks on title and buttons need an alert, so the row ends
        // here.
        if (buttons.isEmpty()) {
            QVERIFY(AlertView::visibleAlerts().isEmpty());
            QVERIFY(!Session::shared().isAlertShowing);
            return;
        }
        AlertView* alert = onlyAlert();
        QVERIFY(alert);
        QCOMPARE(alert->title(), QStringLiteral("提示"));
        QCOMPARE(alert->message(), QStringLiteral("您有一条新消息"));
        QCOMPARE(buttonTitles(alert), buttons);
        QVERIFY(Session::shared().isAlertShowing);
        // The router keeps the type as it came, so the rows with "9" and with an empty type expect
        // exactly those texts back.
        QCOMPARE(m_router->alertType(), type);
        QCOMPARE(m_router->mesId(), QStringLiteral("1001"));
    }

    // On tab 2 (no navigation stack) nothing counts as on top: the alert is offered.
    void noScreenOnTopOnTheCentreTab() {
        // The shown tab is held twice, by the controller and by the session. Both are set, so that
        // whichever is read gives tab 2.
        m_tabs->setSelectedIndex(2);
        Session::shared().selectedTabIndex = 2;
        m_router->didReceiveRemoteNotification(payload("2", "1", "订单有更新"));
        QVERIFY(onlyAlert());
        QCOMPARE(core::SessionDefaults::messageCount(), 1);
    }

    // Lenient payloads: numbers for texts, the dictionary form of the alert, missing parts.
    void payloadForms_data() {
        QTest::addColumn<QVariantMap>("userInfo");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("mesId");
        QTest::addColumn<QStringList>("buttons");
        // Numbers are turned into text before use: 2 counts as type "2" and gets the offer, 1024
        // becomes the identifier "1024".
        QTest::newRow("numbers") << QVariantMap{{"type", 2},
                                                {"txt", 1024},
                                                {"aps", QVariantMap{{"alert", "新订单"}}}}
                                 << "新订单"
                                 << "1024" << QStringList{"稍后查看", "查看"};
        // When the alert is itself a dictionary, its body supplies the text.
        QTest::newRow("alert dictionary")
            << QVariantMap{{"type", "4"},
                           {"txt", "9"},
                           {"aps", QVariantMap{{"alert", QVariantMap{{"body", "到账"}}}}}}
            << "到账"
            << "9" << QStringList{"稍后查看", "查看"};
        // An empty payload is treated like an unknown type: an alert with no text, no identifier
        // and "确定" alone.
        QTest::newRow("nothing") << QVariantMap() << ""
                                 << "" << QStringList{"确定"};
        // A part of the wrong kind counts as empty and does not spoil the rest: aps as plain text
        // gives no message, a list as txt gives no identifier, and type 1 still gets its button.
        QTest::newRow("aps not a dictionary")
            << QVariantMap{{"type", "1"}, {"aps", "x"}, {"txt", QVariantList{1}}} << ""
            << "" << QStringList{"确定"};
        // The shapes the relay's chaos mode sends.
        QTest::newRow("type an object") << QVariantMap{{"type", QVariantMap{{"type", 2}}},
                                                       {"txt", "5"},
                                                       {"aps", QVariantMap{{"alert", "新订单"}}}}
                                        << "新订单"
                                        << "5" << QStringList{"确定"};
        // Blanks around the type are dropped, so " 2 " is offered like "2".
        QTest::newRow("type with blanks")
            << QVariantMap{{"type", " 2 "}, {"txt", "5"}, {"aps", QVariantMap{{"alert", "新订单"}}}}
            << "新订单"
            << "5" << QStringList{"稍后查看", "查看"};
        // The full-width digit is a different character from "2" and is not converted, so it falls
        // among the unknown types.
        QTest::newRow("full-width type")
            << QVariantMap{{"type", "２"}, {"txt", "5"}, {"aps", QVariantMap{{"alert", "新订单"}}}}
            << "新订单"
            << "5" << QStringList{"确定"};
        // An object as txt gives an empty identifier, though type 3 still offers "查看". The 100000
        // characters put the check on the button positions below to the test.
        QTest::newRow("txt an object, huge alert")
            << QVariantMap{{"type", "3"},
                           {"txt", QVariantMap{{"x", 1}}},
                           {"aps", QVariantMap{{"alert", QString(100000, QChar(u'长'))}}}}
            << QString(100000, QChar(u'长')) << "" << QStringList{"稍后查看", "查看"};
        // QStringLiteral takes its length from the literal, so the leading null character is part
        // of the text. The alert must hand back the whole string unchanged.
        QTest::newRow("alert of control characters")
            << QVariantMap{{"type", "9"},
                           {"aps", QVariantMap{{"alert", QStringLiteral("\u0000\u202E乱码\r\n")}}}}
            << QStringLiteral("\u0000\u202E乱码\r\n") << "" << QStringList{"确定"};
    }
    void payloadForms() {
        QFETCH(QVariantMap, userInfo);
        QFETCH(QString, message);
        QFETCH(QString, mesId);
        QFETCH(QStringList, buttons);
        // Only the tab's root is showing, so no row can lose its alert to a screen on top.
        m_router->didReceiveRemoteNotification(userInfo);
        AlertView* alert = onlyAlert();
        QVERIFY(alert);
        QCOMPARE(alert->message(), message);
        QCOMPARE(buttonTitles(alert), buttons);
        QCOMPARE(m_router->mesId(), mesId);
        // However long the text, every button stays where a finger reaches it.
        for (int i = 0; i < alert->numberOfButtons(); ++i) {
            QAbstractButton* button = alert->buttonAt(i);
            // The button's centre goes through global coordinates into the window's own, which
            // works however deep the button is nested in the alert.
            QVERIFY(m_screen.window->rect().contains(
                m_screen.window->mapFromGlobal(button->mapToGlobal(button->rect().center()))));
        }
    }

    // "查看" loads the item and opens its screen on the shown tab with the title and data.
    void viewOpensTheItem_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("param");  // the identifier's parameter, or empty for none
        QTest::addColumn<QJsonObject>("data");
        QTest::addColumn<QString>("screenClass");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QVariantMap>("values");  // what the screen received
        QTest::addColumn<bool>("backOnScreen");   // empty back title on the new screen

        // All of these carry the identifier 77 that the notification names, except the coupons,
        // which are requested without one.
        const QJsonObject order{{"orderid", "77"}, {"customername", "张三"}};
        const QJsonObject transfer{{"id", "77"}, {"title", "房贷转单"}};
        const QJsonObject trade{{"id", "77"}, {"money", "100.00"}};
        const QJsonArray coupons{QJsonObject{{"id", 1}, {"name", "满减券"}}};
        QTest::newRow("2 order") << "2"
                                 << "/neworder/detail"
                                 << "orderid" << order << "OrderInfoViewController"
                                 << "订单详情"
                                 << QVariantMap{{"orderInfo", QVariant::fromValue(order)}} << true;
        // Types 3 and 6 load the same path into the same class. Only the title and pageinfo tell
        // them apart: "zhuaninfo" here, "jieinfo" for type 6.
        QTest::newRow("3 own transfer") << "3"
                                        << "/shuai2/detail"
                                        << "orderid" << transfer << "FindInfoViewController"
                                        << "我的转单"
                                        << QVariantMap{{"findInfo", QVariant::fromValue(transfer)},
                                                       {"pageinfo", QStringLiteral("zhuaninfo")}}
                                        << true;
        QTest::newRow("4 trade") << "4"
                                 << "/pay/flowdetail"
                                 << "id" << trade << "TradingInfoViewController"
                                 << "交易明细"
                                 << QVariantMap{{"tradingInfo", QVariant::fromValue(trade)}}
                                 << true;
        // The screen gets the array under "list" alone; "total" must not turn up in what it
        // received.
        QTest::newRow("5 coupons: the list, not the whole data")
            << "5"
            << "/coupon/index"
            << "" << QJsonObject{{"list", coupons}, {"total", 1}} << "CouponViewController"
            << "票券" << QVariantMap{{"couponInfo", QVariant::fromValue(coupons)}} << false;
        // Without a list the screen still receives couponInfo, as an empty array and not as a
        // missing value.
        QTest::newRow("5 coupons without a list")
            << "5"
            << "/coupon/index"
            << "" << QJsonObject{{"total", 0}} << "CouponViewController"
            << "票券" << QVariantMap{{"couponInfo", QVariant::fromValue(QJsonArray())}} << false;
        QTest::newRow("6 taken order") << "6"
                                       << "/shuai2/detail"
                                       << "orderid" << transfer << "FindInfoViewController"
                                       << "我的接单"
                                       << QVariantMap{{"findInfo", QVariant::fromValue(transfer)},
                                                      {"pageinfo", QStringLiteral("jieinfo")}}
                                       << true;
    }
    void viewOpensTheItem() {
        QFETCH(QString, type);
        QFETCH(QString, path);
        QFETCH(QString, param);
        QFETCH(QJsonObject, data);
        QFETCH(QString, screenClass);
        QFETCH(QString, title);
        QFETCH(QVariantMap, values);
        QFETCH(bool, backOnScreen);
        // The reply has to be in place before "查看" is tapped, because the tap starts the request.
        m_server.replyEnvelope(path, 0, data);
        // Tab 1 and not the tab chosen by init, so a screen pushed on the wrong stack would be
        // noticed.
        m_tabs->setSelectedIndex(1);
        Session::shared().selectedTabIndex = 1;

        m_router->didReceiveRemoteNotification(payload(type, "77", "有新的动态"));
        AlertView* alert = onlyAlert();
        QVERIFY(alert);
        tap(alert, QStringLiteral("查看"));
        QVERIFY(!Session::shared().isAlertShowing);
        // Checked straight after the tap, before the event loop has run again, so the answer
        // cannot have been handled yet.
        QCOMPARE(loadingOverlays(), 1);  // the window waits for the item
        QVERIFY(m_tabs->router.isLoading());

        // QTRY_COMPARE runs the event loop until the screen appears or the time is up. What
        // follows relies on the load being finished.
        QTRY_COMPARE(top()->objectName(), screenClass);
        QCOMPARE(m_server.requestCount(path), 1);
        const sandbox::RecordedRequest request = m_server.lastRequest(path);
        if (param.isEmpty()) {
            QVERIFY(request.query.isEmpty());
        } else {
            QCOMPARE(request.queryValue(param), QStringLiteral("77"));
        }
        QCOMPARE(top()->title(), title);
        // The complete map is compared, so a value too many fails the test just like a missing
        // one.
        QCOMPARE(topPlaceholder()->received(), values);
        // The tab's root and the item's screen make two.
        QCOMPARE(m_tabs->stack(1)->viewControllers().size(), 2);  // on the shown tab
        QVERIFY(m_tabs->isTabBarHidden());                        // shown without the tab bar
        // The optional tells a back title that was set, even to empty text, from one never set.
        // Coupons are the rows that leave it unset.
        QCOMPARE(top()->navigationItem()->backBarButtonTitle().has_value(), backOnScreen);
        QCOMPARE(loadingOverlays(), 0);
        QVERIFY(!m_tabs->router.isLoading());
        QVERIFY(AlertView::visibleAlerts().isEmpty());
    }

    void laterOnlyCloses() {
        m_router->didReceiveRemoteNotification(payload("2", "5", "订单有更新"));
        tap(onlyAlert(), QStringLiteral("稍后查看"));
        QVERIFY(AlertView::visibleAlerts().isEmpty());
        QVERIFY(!Session::shared().isAlertShowing);
        // "稍后查看" asks the server for nothing, and the root stays alone on its stack.
        QCOMPARE(m_server.requests().size(), 0);
        QCOMPARE(m_tabs->stack(0)->viewControllers().size(), 1);
    }

    // Two alerts in a row: each one's "查看" opens its own item, not the last one's.
    void eachAlertOpensItsOwnItem() {
        m_server.replyEnvelope("/neworder/detail", 0, QJsonObject{{"orderid", "A"}});
        m_server.replyEnvelope("/shuai2/detail", 0, QJsonObject{{"id", "B"}});
        m_router->didReceiveRemoteNotification(payload("2", "A", "订单A"));
        m_router->didReceiveRemoteNotification(payload("3", "B", "转单B"));
        // The older alert comes first in the list: index 0 is the order, index 1 the transfer on
        // top of it.
        const QList<AlertView*> alerts = AlertView::visibleAlerts();
        QCOMPARE(alerts.size(), 2);
        // The router has one identifier for all alerts, and the second notification has replaced
        // "A" by "B". The order's button must therefore use what its own alert was raised with.
        QCOMPARE(m_router->mesId(), QStringLiteral("B"));

        // A person answers the top alert first; the order's alert underneath keeps its own item.
        tap(alerts.at(1), QStringLiteral("查看"));
        QTRY_COMPARE(top()->objectName(), QStringLiteral("FindInfoViewController"));
        QCOMPARE(m_server.lastRequest("/shuai2/detail").queryValue("orderid"), "B");
        // The transfer has been opened, but the order still waits under its own alert, so nothing
        // may have been asked for it yet.
        QCOMPARE(m_server.requestCount("/neworder/detail"), 0);

        tap(alerts.at(0), QStringLiteral("查看"));
        QTRY_COMPARE(top()->objectName(), QStringLiteral("OrderInfoViewController"));
        QCOMPARE(m_server.lastRequest("/neworder/detail").queryValue("orderid"), "A");
        // Root, transfer and order: the second item is pushed above the first and does not replace
        // it.
        QCOMPARE(m_tabs->stack(0)->viewControllers().size(), 3);
    }

    // Type 7's button opens only a valid https address, through the URL opener.
    void updateOpensOnlyHttps_data() {
        QTest::addColumn<QString>("txt");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://download.example.com/app?v=3" << true;
        // Blanks are removed before the address is judged, and the opener receives the trimmed
        // form.
        QTest::newRow("https with blanks around") << "  https://download.example.com/  " << true;
        QTest::newRow("http") << "http://download.example.com/app" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("custom scheme") << "itms-services://?action=download" << false;
        QTest::newRow("tel") << "tel:10086" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        // The scheme alone is not enough: with three slashes the host is empty, and the address is
        // refused.
        QTest::newRow("no host") << "https:///path" << false;
        QTest::newRow("not an address") << "版本更新" << false;
        QTest::newRow("empty") << "" << false;
    }
    void updateOpensOnlyHttps() {
        QFETCH(QString, txt);
        QFETCH(bool, opened);
        // The alert comes for every row, whatever the address. The choice is made only when "立即更新"
        // is tapped.
        m_router->didReceiveRemoteNotification(payload("7", txt, "发现新版本"));
        AlertView* alert = onlyAlert();
        QVERIFY(alert);
        tap(alert, QStringLiteral("立即更新"));
        QVERIFY(!Session::shared().isAlertShowing);
        const QList<platform::UrlOpener::Request> requests = platform::UrlOpener::requests();
        // A refused address does not reach the opener at all, so the list stays empty and holds no
        // entry with another verdict.
        QCOMPARE(requests.size(), opened ? 1 : 0);
        if (opened) {
            QCOMPARE(requests.first().url, QUrl(txt.trimmed()));
            QCOMPARE(requests.first().verdict, platform::UrlOpener::Verdict::Opened);
        }
    }

    // A chat notification flashes the notice in the style "style" for three seconds.
    void chatNotice_data() {
        QTest::addColumn<QString>("onTop");
        QTest::addColumn<int>("stored");
        QTest::newRow("chat open") << "ConversationViewController" << 0;
        QTest::newRow("another screen") << "OrderInfoViewController" << 3;
    }
    void chatNotice() {
        QFETCH(QString, onTop);
        QFETCH(int, stored);
        // The style is registered here, under the router's own constant, before the notification
        // that uses it. The literal "style" compared further down then pins the constant's value.
        platform::StatusBarNotice::registerStyle(NotificationRouter::kNoticeStyle,
                                                 QFont(QStringLiteral("Helvetica"), 10),
                                                 QColor(0x7B, 0x1A, 0xD9), Qt::white);
        putOnTop(onTop);
        m_router->didReceiveRemoteNotification(payload("8", "2001", "老王：在吗？"));
        QCOMPARE(platform::StatusBarNotice::visibleText(), QStringLiteral("老王：在吗？"));
        QCOMPARE(platform::StatusBarNotice::current()->styleName(), QStringLiteral("style"));
        QVERIFY(AlertView::visibleAlerts().isEmpty());
        QCOMPARE(core::SessionDefaults::messageCount(), qint64(stored));
        // Virtual time, so nothing really waits. At 2900 ms the notice must still be there; 200 ms
        // more makes 3100, past its three seconds.
        m_screen.advance(2900);
        QCOMPARE(platform::StatusBarNotice::visibleText(), QStringLiteral("老王：在吗？"));
        m_screen.advance(200);
        QTRY_VERIFY(platform::StatusBarNotice::visibleText().isEmpty());
    }

    // A failed load shows the service's message (nothing for a chat) and clears the wait.
    void failedLoad_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("alert");
        QTest::newRow("order") << "2"
                               << "/neworder/detail" << true;
        QTest::newRow("coupons") << "5"
                                 << "/coupon/index" << true;
        QTest::newRow("chat") << "8"
                              << "/userbase/getuserbaseinfo" << false;
    }
    void failedLoad() {
        QFETCH(QString, type);
        QFETCH(QString, path);
        QFETCH(bool, alert);
        // A code other than 0 marks the envelope as a failure. Its text is what the alert has to
        // show, while the chat row keeps quiet about it.
        m_server.replyEnvelope(path, 1, QJsonValue(), QStringLiteral("该记录不存在"));
        QSignalSpy failed(&m_tabs->router, &PushPageRouter::pageFailed);
        // Raised by hand so that the check further down proves something: the failed load itself
        // has to lower the flag.
        Session::shared().isAlertShowing = true;
        // Goes straight to the routing, since a chat notification raises no alert whose "查看" could
        // be tapped.
        m_tabs->pushPage(type, "404");
        QCOMPARE(loadingOverlays(), 1);
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(loadingOverlays(), 0);
        QVERIFY(!Session::shared().isAlertShowing);
        QCOMPARE(m_tabs->stack(0)->viewControllers().size(), 1);  // the user stays
        if (alert) {
            AlertView* shown = onlyAlert();
            QVERIFY(shown);
            QCOMPARE(shown->title(), QStringLiteral("提示"));
            QCOMPARE(shown->message(), QStringLiteral("该记录不存在"));
            QCOMPARE(buttonTitles(shown), QStringList{"确定"});
        } else {
            QVERIFY(AlertView::visibleAlerts().isEmpty());
        }
    }

    // A chat opens with the partner's record stored and the name in the title.
    void chatOpensWithThePartner() {
        // The signed-in user has another identifier and name, so the user's own record cannot pass
        // for the partner's.
        Session::shared().userInfo = QJsonObject{{"userid", "u900"}, {"nickname", "我"}};
        m_server.replyEnvelope(
            "/userbase/getuserbaseinfo", 0,
            QJsonObject{
                {"list", QJsonArray{QJsonObject{{"userid", 2001},
                                                {"nickname", "老王"},
                                                {"avatar", "https://img.example/a.jpg"}}}}});
        m_tabs->pushPage("8", "2001");
        QTRY_COMPARE(top()->objectName(), QStringLiteral("ConversationViewController"));
        // The chat's identifier goes out as "userids", a different parameter from those of the
        // orders and trades.
        QCOMPARE(m_server.lastRequest("/userbase/getuserbaseinfo").queryValue("userids"), "2001");
        // The title is made of "与", a blank, the name and a closing blank.
        QCOMPARE(top()->title(), QStringLiteral("与 老王 "));
        QCOMPARE(topPlaceholder()->received(),
                 (QVariantMap{{"conversationType", 1},
                              {"targetId", QStringLiteral("2001")},
                              {"title", QStringLiteral("与 老王 ")}}));
        // The service sent the identifier as the number 2001, but the stored record is found under
        // the text "2001".
        const auto user = core::RCDataBaseManager::shareInstance().getUserByUserId("2001");
        QVERIFY(user.has_value());
        QCOMPARE(user->name, QStringLiteral("老王"));
        QCOMPARE(user->portraitUri, QStringLiteral("https://img.example/a.jpg"));
        // The back item of the tab's root has an empty title.
        QCOMPARE(
            m_tabs->stack(0)->viewControllers().first()->navigationItem()->backBarButtonTitle(),
            std::optional<QString>(QString()));
    }

    void chatWithAnEmptyList() {
        m_server.replyEnvelope("/userbase/getuserbaseinfo", 0, QJsonObject{{"list", QJsonArray()}});
        m_tabs->pushPage("8", "2002");
        QTRY_COMPARE(top()->objectName(), QStringLiteral("ConversationViewController"));
        // With no partner in the answer the chat opens all the same. The name is empty, so the two
        // blanks that surround it stand side by side.
        QCOMPARE(top()->title(), QStringLiteral("与  "));
    }

    // The message centre opens at once, without a request.
    void messageCentreWithoutRequest() {
        m_tabs->pushPage("1", "");
        // Compared without waiting: the screen must be on top when pushPage returns.
        QCOMPARE(top()->objectName(), QStringLiteral("MessageViewController"));
        QCOMPARE(top()->title(), QStringLiteral("消息中心"));
        QCOMPARE(m_server.requests().size(), 0);
        QCOMPARE(loadingOverlays(), 0);
    }

    // pushPage does nothing on the centre tab, for types without a screen, and when the
    // screen is on top already.
    void pushPageDoesNothing_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("onTop");
        QTest::newRow("centre tab") << 2 << "2"
                                    << "";
        QTest::newRow("type 7") << 0 << "7"
                                << "";
        QTest::newRow("type 9") << 0 << "9"
                                << "";
        QTest::newRow("order on top") << 0 << "2"
                                      << "OrderInfoViewController";
        // Tab 3 has a stack like tab 0, so this row shows that the check looks at the selected
        // tab's screen.
        QTest::newRow("transfer on top") << 3 << "6"
                                         << "FindInfoViewController";
    }
    void pushPageDoesNothing() {
        QFETCH(int, tab);
        QFETCH(QString, type);
        QFETCH(QString, onTop);
        m_tabs->setSelectedIndex(tab);
        Session::shared().selectedTabIndex = tab;
        if (!onTop.isEmpty()) {
            putOnTop(onTop);
        }
        m_tabs->pushPage(type, "1");
        QCOMPARE(m_server.requests().size(), 0);
        QCOMPARE(loadingOverlays(), 0);
    }

    // Without a tab bar controller the alert still shows, and "查看" reaches nobody.
    void noPageController() {
        // A second router beside m_router, whose callback gives a null pointer. Answering the
        // alert must still lower the flag, though there is no one to pass the page to.
        NotificationRouter router([] { return nullptr; });
        router.didReceiveRemoteNotification(payload("2", "1", "订单有更新"));
        AlertView* alert = onlyAlert();
        QVERIFY(alert);
        tap(alert, QStringLiteral("查看"));
        QCOMPARE(m_server.requests().size(), 0);
        QVERIFY(!Session::shared().isAlertShowing);
    }

    // Pushes from the kits' relay reach the routing the way the application wires it.
    void pushFromTheRelay();
};

// The kit's signal is connected to the router, the device registers at a local relay under an
// alias, and the relay pushes to that alias. The alert at the end shows that the payload, sent as
// JSON, still arrives in a form the router can read.
void NotificationsTest::pushFromTheRelay() {
    sandbox::KitRelay relay;
    QVERIFY(relay.start());
    kits::KitCloud::setRelayBase(relay.baseUrl());
    kits::push::PushKit* push = kits::push::PushKit::shared();
    // init has replaced the shared kit, so the connection has to be made here, to the current
    // instance, and before anything is pushed.
    connect(push, &kits::push::PushKit::remoteNotificationReceived, m_router,
            &NotificationRouter::didReceiveRemoteNotification);
    QSignalSpy registered(&relay, &sandbox::KitRelay::pushClientRegistered);
    push->setupWithOption({}, "key", "Publish channel", true, "device");
    push->setAlias("u1");
    // Registration takes some turns of the event loop. A push sent before the relay knows the
    // alias would have no device to go to.
    QTRY_COMPARE(relay.pushAliases(), QStringList{"u1"});
    // The result is the number of devices reached, here the one registered above.
    QCOMPARE(relay.pushNotification(
                 "u1", QJsonObject{{"type", "4"},
                                   {"txt", "88"},
                                   {"aps", QJsonObject{{"alert", "您有一笔收入到账"}}}}),
             1);
    QTRY_VERIFY(onlyAlert());
    QCOMPARE(onlyAlert()->message(), QStringLiteral("您有一笔收入到账"));
    // The relay is a local object and stops existing at the end of this function, so the kits are
    // reset before they could use its address again.
    kits::push::PushKit::resetShared();
    kits::KitCloud::reset();
}

BROKER_TEST_MAIN(NotificationsTest)
#include "tst_notifications.moc"
