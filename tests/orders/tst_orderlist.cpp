// The order lists: the three pages and their paging, the rows, a row's detail, the containers.
#include "orders/AllOrderViewController.h"
#include "orders/OrderInfoViewController.h"
#include "orders/OrderListViewController.h"
#include "orders/OrderTableViewCell.h"
#include "orders/OrderViewController.h"
#include "orders/OrdersTestSupport.h"
#include "platform/BarButtonItem.h"
#include "platform/NavigationItem.h"
#include "platform/PagingScrollView.h"
#include "platform/SegmentedControl.h"
#include "support/SandboxFixture.h"
#include "ui/PlaceholderScreen.h"

using orders::OrderListViewController;
using orders::OrderTableViewCell;
using orders::OrderViewController;

namespace {
// The tests that count, inspect or can list requests share this path, so a mistyped copy cannot
// make a count silently stay at zero.
const QString kList = QStringLiteral("/order2/list");

// Every value is a string, the numbers too. The cursor falls as the id rises: entry(1) has cursor
// "99", entry(2) "98". The amount texts expected in jine() rest on the fixed "12", "300.00" and
// product title here, so a change to them breaks that test.
QJsonObject entry(int n, const QString& status = QStringLiteral("待处理")) {
    return QJsonObject{{"orderid", QString::number(n)},
                       {"i_money", "1200"},
                       {"i_deadline", "12"},
                       {"loantype", "2"},
                       {"money", "300.00"},
                       {"product_title", "信用贷"},
                       {"statusname", status},
                       {"odate", "2026-12-01"},
                       {"cursor", QString::number(100 - n)}};
}

// Wraps consecutive entries the way the list reply carries them: page(1, 2) holds orders 1 and 2.
// A count of 0 gives an empty array, with the "list" key still there.
QJsonObject page(int from, int count) {
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        list.append(entry(from + i));
    }
    return QJsonObject{{"list", list}};
}
}  // namespace

// The fixture is a member, so one object serves all the tests in turn. Each test that needs the
// server sets it up itself, and the label and colour tests work on a bare cell without it.
class OrderListTest : public QObject {
    Q_OBJECT
    orderstest::Fixture f;

    // Returns straight after the push, before any reply is in. Callers must have called
    // setUpOrders() and must poll with a QTRY_ macro before they read rows.
    OrderViewController* openLists() {
        auto* lists = new OrderViewController;
        lists->setTitle("我的订单");
        ui::ScreenPush::push(f.nav->topViewController(), lists);
        return lists;
    }

private Q_SLOTS:
    // Qt Test runs this after each test function and each data row, also when a failed check
    // returned early, so the next one does not inherit its screens or canned replies.
    void cleanup() { f.tearDown(); }

    // The three pages load at once, each with its own "searchstatus", and one page's rows.
    void threeFirstLoads() {
        f.setUpOrders();
        f.signIn();
        OrderViewController* lists = openLists();
        QTRY_COMPARE(f.server->requestCount(kList), 3);
        QStringList states;
        for (const sandbox::RecordedRequest& r : f.server->requests(kList)) {
            states.append(r.queryValue("searchstatus"));
            // A null QString equals an empty one, so this accepts a parameter that is missing as
            // well as one sent empty.
            QCOMPARE(r.queryValue("cursor"), QString());
            QCOMPARE(r.queryValue("action"), QString());
            QCOMPARE(r.queryValue("size"), QString("6"));
        }
        // The order in which the three requests arrive is not part of the rule, so the states are
        // sorted first. Two pages sending the same state would still show, for example as "0",
        // "0", "2".
        states.sort();
        QCOMPARE(states, QStringList({"0", "1", "2"}));
        QCOMPARE(lists->page1->title(), QString("全部"));
        QCOMPARE(lists->page2->title(), QString("待处理"));
        QCOMPARE(lists->page3->title(), QString("已完成"));
        // The row count matches the "size" of 6 sent with the request. Waiting here also makes the
        // row(0) reads below valid.
        QTRY_COMPARE(lists->page1->orderList()->count(), 6);
        QCOMPARE(lists->navTabBarController->titles(), QStringList({"全部", "待处理", "已完成"}));
        // The strip and its pages fill the screen, whatever size it had when they were made.
        QCOMPARE(lists->navTabBarController->geometry(), lists->rect());
        // The demo's newest order, its amount in 万 as the list sends it.
        QCOMPARE(core::jsonText(lists->page1->orderList()->row(0), "i_money"), QString("40"));
        QCOMPARE(core::jsonText(lists->page1->orderList()->row(0), "orderid"), QString("1016"));
        QVERIFY(f.overlaysClear());
    }

    // A refresh of a page with rows sends "new" with an empty cursor; a load-more the last
    // row's cursor with "history"; the demo orders page through to the end.
    void refreshAndLoadMore() {
        f.setUpOrders();
        f.signIn();
        OrderViewController* lists = openLists();
        ui::PagedList* all = nullptr;
        // The pointer is fetched anew at each poll and tested before count(), so a list that does
        // not exist yet counts as not ready instead of being dereferenced.
        QTRY_VERIFY((all = lists->page1->orderList()) && all->count() == 6);
        // Index 5 is the last of the first six rows. Its cursor is kept now, to compare with what
        // the next request sends.
        const QString last = core::jsonText(all->row(5), "cursor");
        all->loadMore();
        // Six new rows are appended to the six already there. Only once they are in is the last
        // recorded request sure to be the load-more.
        QTRY_COMPARE(all->count(), 12);
        sandbox::RecordedRequest more = f.server->lastRequest(kList);
        QCOMPARE(more.queryValue("action"), QString("history"));
        QCOMPARE(more.queryValue("cursor"), last);
        QCOMPARE(more.queryValue("searchstatus"), QString("0"));
        all->loadMore();
        QTRY_COMPARE(all->count(), sandbox::DemoOrders::kDemoOrderCount);
        all->beginRefreshing();
        // The count drops from the whole demo set back to 6, so a refresh replaces the rows and
        // does not add to them. The drop also shows that the refresh was answered before its
        // request is read.
        QTRY_COMPARE(all->count(), 6);
        const sandbox::RecordedRequest refresh = f.server->lastRequest(kList);
        QCOMPARE(refresh.queryValue("action"), QString("new"));
        QCOMPARE(refresh.queryValue("cursor"), QString());
    }

    // An empty first load shows the notice; a later load with orders takes it away.
    void noticeAfterEmptyFirstLoad() {
        f.setUpOrders();
        // Must be in place before the lists open, as opening them starts the first loads. Code 0
        // with an empty array is a successful reply without orders, not a failure, which takes
        // another path.
        f.server->replyEnvelope(kList, 0, QJsonObject{{"list", QJsonArray()}});
        OrderViewController* lists = openLists();
        QTRY_VERIFY(lists->page2->orderList()->isShowingEmptyState());
        QVERIFY(f.showsText(OrderListViewController::kEmptyText));
        // Takes the place of the empty reply for the requests that follow, so the refresh below
        // brings orders 1 and 2.
        f.server->replyEnvelope(kList, 0, page(1, 2));
        lists->page2->orderList()->beginRefreshing();
        QTRY_COMPARE(lists->page2->orderList()->count(), 2);
        QVERIFY(!lists->page2->orderList()->isShowingEmptyState());
    }

    // The amount is shown as the list gives it, with separators, and the unit by "loantype".
    void jine_data() {
        // The columns are the two fields put into the record and the label expected from them. The
        // 12 in each expected text is the "i_deadline" of entry().
        QTest::addColumn<QString>("money");
        QTest::addColumn<QString>("loantype");
        QTest::addColumn<QString>("text");
        QTest::newRow("months") << "1200"
                                << "2"
                                << "1,200 万元  12 月";
        QTest::newRow("days") << "30"
                              << "1"
                              << "30 万元  12 日";
        QTest::newRow("years") << "5.5"
                               << "3"
                               << "5.5 万元  12 年";
        // An empty cell here means that the record has no "loantype" at all. The label then falls
        // back to the same unit as "3". The amount is grouped in threes and keeps its decimals as
        // sent, so "1234567.50" does not lose its last zero.
        QTest::newRow("no loantype") << "1234567.50"
                                     << ""
                                     << "1,234,567.50 万元  12 年";
    }
    void jine() {
        QFETCH(QString, money);
        QFETCH(QString, loantype);
        QFETCH(QString, text);
        QJsonObject record = entry(1);
        record.insert("i_money", money);
        if (loantype.isEmpty()) {
            // Removing the key tests a missing field; inserting an empty string would test a
            // different case.
            record.remove("loantype");
        } else {
            record.insert("loantype", loantype);
        }
        OrderTableViewCell cell;
        // The cell is filled directly, without list or server, so only the formatting is under
        // test. The colour passed in concerns the state label, not the amount.
        cell.setInfo(record, OrderTableViewCell::statusColourFor("全部"));
        QCOMPARE(cell.jine->text(), text);
        QCOMPARE(cell.money->text(), QString("300.00 元"));
        QCOMPARE(cell.name->text(), QString("信用贷"));
        QCOMPARE(cell.time->text(), QString("2026-12-01"));
        // The label's text is made of runs with their own colours; the first one carries the
        // accent colour.
        QCOMPARE(cell.jine->runs().at(0).color, QColor(123, 26, 217));
    }

    // The state's colour follows the page, also on a row reused from another page.
    void statusColours() {
        QCOMPARE(OrderTableViewCell::statusColourFor("待处理"), QColor(0xFE, 0, 0));
        QCOMPARE(OrderTableViewCell::statusColourFor("已完成"), QColor(0, 0xBC, 0));
        // One cell is filled twice, as a table does when it reuses a row. Were the colour set only
        // for the pages with a special one, the red of the first fill would remain after the
        // second.
        OrderTableViewCell cell;
        cell.setInfo(entry(1), OrderTableViewCell::statusColourFor("待处理"));
        QCOMPARE(cell.status->palette().color(QPalette::WindowText), QColor(0xFE, 0, 0));
        cell.setInfo(entry(2), OrderTableViewCell::statusColourFor("全部"));
        QCOMPARE(cell.status->palette().color(QPalette::WindowText),
                 QColor::fromRgb(OrderTableViewCell::kStatusColour));
    }

    // A row opens its order's detail; a refused detail leaves an alert and no overlay.
    void rowOpensDetail() {
        f.setUpOrders();
        f.signIn();
        OrderViewController* lists = openLists();
        QTRY_COMPARE(lists->page1->orderList()->count(), 6);
        const QString id = core::jsonText(lists->page1->orderList()->row(0), "orderid");
        // Calls the selection handler directly, so no click is involved; the test of unusable
        // details goes through a real click instead.
        lists->page1->didSelectRowAtIndexPath(lists->page1->orderList()->tableView(),
                                              platform::IndexPath(0, 0));
        // The detail is read before its screen opens, so the push comes some time after the
        // selection and has to be polled for.
        QTRY_VERIFY(f.top<orders::OrderInfoViewController>());
        auto* detail = f.top<orders::OrderInfoViewController>();
        QCOMPARE(detail->title(), QString("订单详情"));
        QCOMPARE(core::jsonText(detail->orderInfo(), "orderid"), id);
        QCOMPARE(f.server->lastRequest("/order2/detail").queryValue("orderid"), id);
        QVERIFY(f.overlaysClear());
    }
    void failedDetail() {
        f.setUpOrders();
        f.signIn();
        // A non-zero code makes the reply a refusal, and its message is the text the alert must
        // show.
        f.server->replyEnvelope("/order2/detail", 1, QJsonValue(), "订单不存在");
        OrderViewController* lists = openLists();
        QTRY_COMPARE(lists->page1->orderList()->count(), 6);
        // The id needs no matching row, because the canned reply refuses whichever order is asked
        // for.
        lists->page1->gotoDetail("404");
        QTRY_COMPARE(f.alertMessages(), QStringList({"订单不存在"}));
        QVERIFY(f.overlaysClear());
        QCOMPARE(f.top<OrderViewController>(), lists);
        f.answerAlert();
        QCOMPARE(lists->page1->orderList()->count(), 6);
    }

    // A detail read that holds no order, or another one, opens nothing to act on: the alert of
    // an unusable reply, and the list stays as it was.
    void aDetailWithoutTheOrderStaysOnTheList_data() {
        QTest::addColumn<QString>("reply");
        QTest::newRow("no data") << "nodata";
        QTest::newRow("an empty record") << "empty";
        QTest::newRow("another order") << "another";
    }
    void aDetailWithoutTheOrderStaysOnTheList() {
        QFETCH(QString, reply);
        f.setUpOrders();
        f.signIn();
        OrderViewController* lists = openLists();
        QTRY_COMPARE(lists->page1->orderList()->count(), 6);
        // The row is really clicked below, so overlays from the first loads have to be gone before
        // that.
        QTRY_VERIFY(f.overlaysClear());
        const QString id = core::jsonText(lists->page1->orderList()->row(0), "orderid");
        if (reply == QLatin1String("nodata")) {
            testsupport::spoilNextReply(*f.server, "/order2/detail", reply);
        } else {
            // Both replies here report success with code 0, so only a check of the record itself
            // can reject them. For "another" the id gets an extra digit: "1016" becomes "10169", a
            // well-formed order that is not the one asked for.
            f.server->replyEnvelope("/order2/detail", 0,
                                    reply == QLatin1String("empty")
                                        ? QJsonObject()
                                        : orderstest::Fixture::record({{"orderid", id + "9"}}));
        }
        // Drops the requests of the first loads, so that the detail request found below can only
        // come from the click.
        f.server->clearRequests();
        platform::TableViewCell* cell =
            lists->page1->orderList()->tableView()->cellForRowAtIndexPath(
                platform::IndexPath(0, 0));
        QVERIFY(cell);
        f.click(cell);
        // All three data rows must end in the same general text, since none of these replies
        // brings a message of its own to show.
        QTRY_COMPARE(f.alertMessages(), QStringList{core::kNetworkErrorText});
        QCOMPARE(f.server->lastRequest("/order2/detail").queryValue("orderid"), id);
        QVERIFY(f.overlaysClear());
        f.answerAlert();
        // The stack is checked only after the alert is answered and the requests have settled, so
        // a detail screen pushed late would still be caught.
        f.settleRequests();
        QCOMPARE(f.top<OrderViewController>(), lists);
        QVERIFY(!f.top<orders::OrderInfoViewController>());
        QCOMPARE(lists->page1->orderList()->count(), 6);
        QCOMPARE(core::jsonText(lists->page1->orderList()->row(0), "orderid"), id);
    }

    // Opened after an application ("backtop"), "返回" goes to the stack's second screen; on a
    // stack of two one back, on one nothing; without a flag there is no "返回".
    void backToSecondScreen() {
        f.setUpOrders();
        f.server->replyEnvelope(kList, 0, page(1, 1));
        auto* second = new platform::ViewController;
        ui::ScreenPush::push(f.nav->topViewController(), second);
        ui::ScreenPush::push(second, new platform::ViewController);
        platform::ViewController* lists = ui::routes::orders();
        // The route returns the base type, so the flag goes in as a property by name, and before
        // the push. The screens made directly further down use setFlag().
        lists->setProperty("flag", QStringLiteral("backtop"));
        ui::ScreenPush::push(f.nav->topViewController(), lists);
        QTRY_COMPARE(f.nav->viewControllers().size(), 4);
        platform::BarButtonItem* back = lists->navigationItem()->leftBarButtonItem();
        QVERIFY(back);
        QCOMPARE(back->title(), QString("返回"));
        Q_EMIT back->triggered();
        // The stack goes from four screens to two: the lists and the third screen leave together.
        // Going back just one would leave the third on top.
        QTRY_COMPARE(f.nav->topViewController(), second);

        auto* alone = new OrderViewController;
        alone->setFlag("backtop");
        platform::NavigationController single(alone);
        // This stack is not shown, so the view is loaded by hand before the action is called.
        alone->loadViewIfNeeded();
        alone->backAction();
        // With one screen there is no second to go to, and the root must stay where it is.
        QCOMPARE(single.viewControllers().size(), 1);

        // On a stack of two the second screen is the container itself: "返回" goes one back.
        platform::NavigationController pair(new platform::ViewController);
        auto* above = new OrderViewController;
        above->setFlag("backtop");
        pair.pushViewController(above, false);
        above->backAction();
        // Two screens become one. Going to the second screen would mean going to the container
        // itself, which would leave it at two.
        QTRY_COMPARE(pair.viewControllers().size(), 1);

        auto* plain = new OrderViewController;
        ui::ScreenPush::push(f.nav->topViewController(), plain);
        QTRY_COMPARE(f.nav->topViewController(), plain);
        QVERIFY(!plain->navigationItem()->leftBarButtonItem());
    }

    // The loan and insurance orders: the control moves the pages, the finger does not, and the
    // loan side's detail goes on this screen's stack.
    void allOrders() {
        f.setUpOrders();
        f.signIn();
        platform::ViewController* screen = ui::routes::allOrders();
        QVERIFY(screen);
        ui::ScreenPush::push(f.nav->topViewController(), screen);
        // The route hands out the base type; the cast proves that it made the right screen and
        // gives access to its parts.
        auto* all = qobject_cast<orders::AllOrderViewController*>(screen);
        QVERIFY(all);
        QTRY_VERIFY(all->isVisible());
        QVERIFY(!all->scrollView()->isScrollEnabled());
        QCOMPARE(all->segmentedControl()->titles(), QStringList({"贷款订单", "保险订单"}));
        QCOMPARE(all->segmentedControl()->tintColor(), QColor(123, 26, 217));
        QCOMPARE(all->segmentedControl()->selectedSegmentIndex(), 0);
        QCOMPARE(all->insuranceOrderViewController()->objectName(),
                 QString("InsuranceOrderViewController"));
        // A drag 260 pixels to the left, from x 300 to x 40, which would turn to the next page if
        // the finger could scroll. The page must still be 0 afterwards.
        QTest::mousePress(all->scrollView(), Qt::LeftButton, {}, QPoint(300, 300));
        QTest::mouseMove(all->scrollView(), QPoint(40, 300));
        QTest::mouseRelease(all->scrollView(), Qt::LeftButton, {}, QPoint(40, 300));
        QCOMPARE(all->scrollView()->currentPage(), 0);
        all->segmentedControl()->setSelectedSegmentIndex(1);
        // Called by hand after the index is set, as the test does not rely on a change made in
        // code reporting itself like a tap.
        all->segmentSelected();
        QTRY_COMPARE(all->scrollView()->currentPage(), 1);

        // The loan side holds a whole order container, so its first page is used just as in the
        // other tests, although the insurance page is now in view.
        OrderListViewController* loans = all->loanOrderViewController()->page1;
        QTRY_COMPARE(loans->orderList()->count(), 6);
        loans->gotoDetail(core::jsonText(loans->orderList()->row(0), "orderid"));
        QTRY_VERIFY(f.top<orders::OrderInfoViewController>());
        // The entry before the last is the screen right under the detail. value() returns null for
        // an index out of range, so too short a stack fails the comparison and does not crash.
        QCOMPARE(f.nav->viewControllers().value(f.nav->viewControllers().size() - 2), all);
    }

    // A new consultant has no orders.
    void newUserHasNone() {
        f.setUpOrders();
        f.signIn();
        const QString demoUser =
            f.demo->accounts().userIdForMobile(sandbox::DemoAccounts::kDemoMobile);
        // Seeded when the sign-in counts them.
        QCOMPARE(f.orders()->orders(demoUser).size(), sandbox::DemoOrders::kDemoOrderCount);
        f.server->clearRequests();
        OrderViewController* lists = openLists();
        QTRY_COMPARE(lists->page1->orderList()->count(), 6);
        // The same count as before the lists were opened: loading them must not seed the demo
        // orders a second time.
        QCOMPARE(f.orders()->orders(demoUser).size(), sandbox::DemoOrders::kDemoOrderCount);
        const QString other =
            f.demo->accounts().userIdForMobile(sandbox::DemoAccounts::kDemoNewUserMobile);
        // The demo orders belong to one account only; asking for another user's orders gives an
        // empty list.
        QCOMPARE(f.orders()->orders(other).size(), 0);
    }
};

// Supplies main() with an application object and runs the private slots as tests. The moc include
// that follows is needed because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(OrderListTest)
#include "tst_orderlist.moc"
