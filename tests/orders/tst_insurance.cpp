// The insurance orders: the four lists' first queries, refresh and paging, the row texts and
// state looks, the empty notice, and a row opening the partner's page behind the sign-in.
#include "OrdersTestSupport.h"
#include "orders/InsuranceListViewController.h"
#include "orders/InsuranceOrderViewController.h"
#include "orders/InsuranceTableViewCell.h"
#include "orders/InsuranceWebViewController.h"
#include "platform/AttributedLabel.h"
#include "platform/RefreshFooter.h"
#include "sandbox/lib/DemoInsurance.h"
#include "support/DemoSignIn.h"
#include "support/LayoutCheck.h"
#include "support/TestEnvironment.h"
#include "ui/LoginGate.h"
#include "ui/web/PlainWebView.h"

using orders::InsuranceListViewController;
using orders::InsuranceOrderViewController;
using orders::InsuranceTableViewCell;

namespace {
const QString kList = QStringLiteral("/insurance/orderlist");
const QString kPage = QStringLiteral("/insurance/getproductdetailurl");
}  // namespace

// Runs the insurance screens against the sandbox service. The tests share f, so each one that
// needs the service starts with open(), and cleanup() tears the fixture down after every test,
// including rowLooks, which never calls open().
class InsuranceTest : public QObject {
    Q_OBJECT
    orderstest::Fixture f;

    // Registers the insurance module alone instead of going through setUpOrders(), so these tests
    // run without the catalogue or the loan orders. Pass false when a test needs another account
    // or none at all.
    void open(bool signIn = true) {
        f.addModules = [](sandbox::DemoService& service) {
            service.addModule(std::make_unique<sandbox::DemoInsurance>());
        };
        f.setUp();
        f.window->activateWindow();
        orders::registerScenes();
        f.nav = new platform::NavigationController(new platform::ViewController);
        QVERIFY(f.root->presentViewController(f.nav, false));
        if (signIn) {
            f.signIn();
        }
    }
    // Needs open() first, which creates f.nav. The push is not animated, so the container is on
    // the stack when this returns.
    InsuranceOrderViewController* container() {
        auto* screen = new InsuranceOrderViewController;
        f.nav->pushViewController(screen, false);
        return screen;
    }
    sandbox::DemoInsurance* insurance() const { return f.demo->module<sandbox::DemoInsurance>(); }

private Q_SLOTS:
    void cleanup() { f.tearDown(); }

    void fourListsLoadAtOnce() {
        open();
        InsuranceOrderViewController* screen = container();
        // No tab is chosen here, so four requests show that the pages behind the first one load as
        // well.
        QTRY_COMPARE(f.server->requestCount(kList), 4);
        QStringList statuses;
        for (const auto& request : f.server->requests(kList)) {
            statuses.append(f.query(request, "searchstatus"));
            QCOMPARE(f.query(request, "cursor"), QString());
            QCOMPARE(f.query(request, "size"), QStringLiteral("10"));
            QCOMPARE(f.query(request, "action"), QStringLiteral("new"));
        }
        // The order in which the four requests arrive is not part of the check, so both sides are
        // alphabetical. "faild" is the spelling that goes out in the query.
        statuses.sort();
        QCOMPARE(statuses, (QStringList{"all", "doing", "faild", "success"}));
        QStringList titles;
        for (InsuranceListViewController* page : screen->pages()) {
            titles.append(page->title());
        }
        // Unlike the statuses, the titles are compared unsorted, which fixes the order of the
        // pages.
        QCOMPARE(titles, (QStringList{"全部", "未支付", "已承保", "承保失败"}));
        QTRY_COMPARE(screen->pages().at(0)->list()->count(), 10);
        QTRY_VERIFY(f.overlaysClear());
        // The lists fill the screen's width, whatever size the container had when built.
        QCOMPARE(screen->pages().at(0)->list()->width(), screen->width());
        // The rows as drawn and as a screen reader names them (amounts included).
        const QStringList findings = testsupport::layoutcheck::findings(screen);
        QVERIFY2(findings.isEmpty(), qPrintable(findings.join(u'\n')));
    }

    void refreshReplacesAndMorePages() {
        open();
        InsuranceOrderViewController* screen = container();
        ui::PagedList* all = screen->pages().at(0)->list();
        QTRY_COMPARE(all->count(), 10);
        // A refresh of a list with rows: empty cursor and action, the rows replaced.
        all->beginRefreshing();
        // Four first loads plus this refresh make five, so waiting for the fifth keeps a first
        // load from being read as the refresh.
        QTRY_COMPARE(f.server->requestCount(kList), 5);
        const auto refresh = f.server->lastRequest(kList);
        QCOMPARE(f.query(refresh, "cursor"), QString());
        QCOMPARE(f.query(refresh, "action"), QString());
        // The count is 10 both before and after the refresh, so the comparison below would pass at
        // once on the old rows. Settling first makes it see the replaced ones.
        f.settleRequests();
        QTRY_COMPARE(all->count(), 10);
        // The next page after the last row, then the end.
        const QString last = all->row(9).value("cursor").toString();
        // The cursor is taken from row 9, the last of the ten, before loading, because the
        // appended rows move the end of the list.
        all->loadMore();
        // A single load-more has to reach kDemoCount, so the demo orders must fit in the first
        // page and one more.
        QTRY_COMPARE(all->count(), sandbox::DemoInsurance::kDemoCount);
        const auto more = f.server->lastRequest(kList);
        QCOMPARE(f.query(more, "cursor"), last);
        QCOMPARE(f.query(more, "action"), QStringLiteral("history"));
        // One more load past the last order puts the footer in its end state, whereas the system
        // message list keeps its footer ready after an empty page.
        all->loadMore();
        QTRY_COMPARE(all->refreshFooter()->state(), platform::RefreshFooter::State::NoMoreData);
    }

    void emptyNotice() {
        // Left signed out so that the new-user account can sign in instead of the usual one; its
        // lists come back without orders.
        open(false);
        testsupport::signInThroughService(sandbox::DemoAccounts::kDemoNewUserMobile,
                                          sandbox::DemoAccounts::kDemoCode);
        InsuranceOrderViewController* screen = container();
        QTRY_VERIFY(screen->pages().at(0)->list()->isShowingEmptyState());
        QVERIFY(f.showsText(InsuranceListViewController::kEmptyText));
    }

    void rowLooks_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("struck");
        QTest::addColumn<QString>("badge");
        QTest::newRow("insured") << "已承保" << false << "#33cc33";
        QTest::newRow("failed") << "承保失败" << true << "#999999";
        // A state that is neither insured nor failed takes the insured look; of these three, only
        // 承保失败 is struck through and grey.
        QTest::newRow("in process") << "处理中" << false << "#33cc33";
    }
    void rowLooks() {
        QFETCH(QString, state);
        QFETCH(bool, struck);
        QFETCH(QString, badge);
        InsuranceTableViewCell cell;
        cell.resize(375, InsuranceTableViewCell::kHeight);
        // A failed row first: a reused cell keeps nothing of it.
        cell.setInfoDict(QJsonObject{{"statusname", "承保失败"}});
        // The amounts cover both sides of the formatting: 12345.5 gains a thousands separator but
        // no padding zero, giving 12,345.5, while 123.456 is rounded to two decimals, giving
        // 123.46.
        cell.setInfoDict(QJsonObject{{"orderid", "BX1"},
                                     {"product_title", "安心意外险"},
                                     {"money", "12345.5"},
                                     {"gains", QJsonObject{{"money", "123.456"}}},
                                     {"statusname", state},
                                     {"order_ctime", "2026-12-14 10:00"}});
        QCOMPARE(cell.orderIdLabel->text(), QStringLiteral("订单号：BX1"));
        QCOMPARE(cell.moneyLabel->text(), QStringLiteral("12,345.5元"));
        QCOMPARE(cell.shouMoneyLabel->text(), QStringLiteral("123.46元"));
        QCOMPARE(cell.timeLabel->text(), QStringLiteral("2026-12-14 10:00"));
        // The cell is never shown, so isVisible() would be false for every child; isHidden()
        // reports only whether the line itself was hidden.
        QCOMPARE(!cell.lineHorizontalLabel->isHidden(), struck);
        // The match is on the style sheet's text and is case-sensitive, so the colours in the data
        // rows must be lower case, as the cell writes them.
        QVERIFY(cell.shouImageLabel->styleSheet().contains(badge));
    }

    void tapOpensThePartnersPage() {
        open();
        InsuranceOrderViewController* screen = container();
        InsuranceListViewController* list = screen->pages().at(0);
        QTRY_COMPARE(list->list()->count(), 10);
        const QString orderId = list->list()->row(2).value("orderid").toString();
        list->openRow(2);
        QTRY_COMPARE(f.server->requestCount(kPage), 1);
        // Despite its name, the producturl parameter carries the tapped row's order id.
        QCOMPARE(f.query(f.server->lastRequest(kPage), "producturl"), orderId);
        // The page is pushed only some time after the request is counted, hence the wait before
        // the pointer is taken.
        QTRY_VERIFY(qobject_cast<orders::InsuranceWebViewController*>(f.nav->topViewController()));
        auto* page = qobject_cast<orders::InsuranceWebViewController*>(f.nav->topViewController());
        QCOMPARE(page->title(), QStringLiteral("保险详情"));
        QVERIFY(page->producturl().contains(orderId));
    }

    void signedOutTapAsksForTheSignIn() {
        open(false);
        // With nobody signed in, a canned reply supplies the one row to tap. It must be in place
        // before the push, which starts the first load.
        f.server->replyEnvelope(
            kList, 0,
            QJsonObject{{"list", QJsonArray{QJsonObject{{"orderid", "BX9"}, {"cursor", "1"}}}}});
        auto* list = new InsuranceListViewController;
        list->setSearchstatus(QStringLiteral("all"));
        f.nav->pushViewController(list, false);
        QTRY_COMPARE(list->list()->count(), 1);
        // Cleared once the row is in and right before the tap, so openRow() is certain to meet a
        // signed-out session.
        core::Session::shared().isLogin = false;
        list->openRow(0);
        QVERIFY(ui::LoginGate::presented(f.root));
        // Lets any request the tap may have started arrive before the zero is checked; otherwise a
        // late one would go unnoticed.
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kPage), 0);
    }
};

BROKER_TEST_MAIN(InsuranceTest)
#include "tst_insurance.moc"
