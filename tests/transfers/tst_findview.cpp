// The transfer market's container: the page it opens on, the sign-in gate of its two private
// pages, what it tells its pages, and the reload notice it posts for a signed-in user.
#include <QPushButton>
#include <QSignalSpy>

#include "TransfersTestSupport.h"
#include "platform/NavigationBar.h"
#include "platform/NotificationCenter.h"
#include "platform/PagingScrollView.h"
#include "platform/PlainLabel.h"
#include "platform/SegmentedControl.h"
#include "platform/TableView.h"
#include "transfers/ChoosePeopleViewController.h"
#include "transfers/FindInfoViewController.h"
#include "transfers/FindListViewController.h"
#include "transfers/FindViewController.h"
#include "transfers/MyZhuanInfoViewController.h"
#include "transfers/QiangViewController.h"
#include "transfers/ShuaiTableViewCell.h"
#include "ui/LoginGate.h"
#include "ui/PagedList.h"
#include "ui/PlaceholderScreen.h"
#include "ui/Routes.h"
#include "ui/ScreenPush.h"

using transfers::FindViewController;

namespace {
// Path the market list reads from. Its request count and last query show whether the list loaded,
// filtered, paged or read again.
const QString kIndex = QStringLiteral("/shuai2/index");
}  // namespace

// Each test makes the container through its route, pushes it on the fixture's stack and moves it
// by segment taps or setPage(). The results are read from four places that have to agree:
// nowPage(), the selected segment, the scroll offset and the two page signals.
class FindViewTest : public QObject {
    Q_OBJECT
    transferstest::Fixture f;
    // Reload notices heard since the container was made. It is zeroed just before the observer is
    // added, because the one test object serves all the test functions and would otherwise carry
    // the count over.
    int reloads = 0;

    // The container as a route makes it, pushed on the fixture's stack.
    FindViewController* open(const QString& pageType, bool signedIn) {
        // The sign-in state is settled before the route makes the screen, so the container is
        // built, pushed and loaded under the state being tested.
        f.setUpMarket();
        if (signedIn) {
            f.signIn();
        }
        reloads = 0;
        // Observing starts before the screen exists, so a notice posted while the container is
        // made or loaded is counted too. The lambda holds this object, and cleanup() takes the
        // observer away again.
        platform::NotificationCenter::defaultCenter().addObserver(
            this, FindViewController::kReloadNotification,
            [this](const platform::Notification&) { ++reloads; });
        platform::ViewController* screen = ui::routes::transferMarket(pageType);
        // The route hands back a plain ViewController. If it made some other screen the cast gives
        // null, and the caller's QVERIFY reports it: that macro returns without a value, so it
        // cannot stand in a helper that returns a pointer.
        auto* market = qobject_cast<FindViewController*>(screen);
        if (!market) {
            return nullptr;
        }
        ui::ScreenPush::push(f.nav->topViewController(), market);
        return market;
    }

private Q_SLOTS:
    // Qt Test runs this after each test function and each data row, after a failed one as well.
    // The observer goes first, so nothing posted while the fixture is torn down reaches the
    // counter.
    void cleanup() {
        platform::NotificationCenter::defaultCenter().removeObserver(this);
        f.tearDown();
    }

    // No page type and the explicit "0" have to give the same result: page 0, with nobody signed
    // in.
    void opensOnTheMarketForEverybody_data() {
        QTest::addColumn<QString>("pageType");
        QTest::newRow("none") << QString();
        QTest::newRow("0") << QStringLiteral("0");
    }
    void opensOnTheMarketForEverybody() {
        QFETCH(QString, pageType);
        FindViewController* market = open(pageType, false);
        QVERIFY(market);
        // The list page may not be there straight after the push, so it is waited for before
        // anything is read through it.
        QTRY_VERIFY(market->findListController());
        QCOMPARE(market->nowPage(), 0);
        QCOMPARE(market->segmentedControl()->selectedSegmentIndex(), 0);
        QCOMPARE(market->selectView(), market->page(0));
        QVERIFY(market->hidesBottomBarWhenPushed());
        QStringList titles;
        for (int i = 0; i < market->segmentedControl()->numberOfSegments(); ++i) {
            titles.append(market->segmentedControl()->titleForSegmentAtIndex(i));
        }
        QCOMPARE(titles, (QStringList{"接单", "转单", "我的"}));
        QTRY_COMPARE(market->findListController()->list()->count(), 6);
        // Read after the six rows have arrived, so the opening is over: signed out, it has posted
        // no notice.
        QCOMPARE(reloads, 0);
    }

    // The steps of open() are written out here because the spy has to be attached between making
    // the container and pushing it. Attached after open(), it would miss a signal sent during the
    // load.
    void opensOnThePublishPageSignedIn() {
        f.setUpMarket();
        f.signIn();
        reloads = 0;
        platform::NotificationCenter::defaultCenter().addObserver(
            this, FindViewController::kReloadNotification,
            [this](const platform::Notification&) { ++reloads; });
        auto* market = qobject_cast<FindViewController*>(ui::routes::transferMarket("1"));
        QVERIFY(market);
        QSignalSpy appeared(market, &FindViewController::pageDidAppear);
        ui::ScreenPush::push(f.nav->topViewController(), market);
        QTRY_VERIFY(market->isViewLoaded());
        QCOMPARE(market->nowPage(), 1);
        QCOMPARE(market->segmentedControl()->selectedSegmentIndex(), 1);
        // Pages lie side by side, one viewport width each, so page n starts at n times the width;
        // page 1 is at exactly one width.
        QCOMPARE(market->scrollView()->contentOffset(), market->scrollView()->width());
        // The publish page is the selected one already: it is not told again.
        QCOMPARE(appeared.count(), 0);
        QCOMPARE(reloads, 1);
        QCOMPARE(market->page(1)->objectName(), QStringLiteral("AddShuaiViewController"));
    }

    void privatePagesNeedASignIn_data() {
        QTest::addColumn<int>("page");
        // The numbers are segment indexes, which are page indexes too: 1 for "转单", 2 for "我的".
        QTest::newRow("转单") << 1;
        QTest::newRow("我的") << 2;
    }
    void privatePagesNeedASignIn() {
        QFETCH(int, page);
        FindViewController* market = open(QString(), false);
        QVERIFY(market);
        QTRY_VERIFY(market->isViewLoaded());
        // The first page loads under its loading view; a person taps once it is there.
        f.settleRequests();
        QTRY_VERIFY(f.overlaysClear());
        // Created once the first load has settled, so the count of 0 below speaks of the tap
        // alone.
        QSignalSpy appeared(market, &FindViewController::pageDidAppear);
        f.tap(market->segmentedControl()->segmentButton(page));
        QTRY_VERIFY(ui::LoginGate::presented(market));
        // The tap moved the segment, so the refusal has to put it back: a control left on the
        // private page would disagree with the page shown. The scroll offset is waited for, the
        // rest has to hold at once.
        QCOMPARE(market->segmentedControl()->selectedSegmentIndex(), 0);
        QCOMPARE(market->nowPage(), 0);
        QCOMPARE(market->selectView(), market->page(0));
        QTRY_COMPARE(market->scrollView()->contentOffset(), 0);
        QCOMPARE(appeared.count(), 0);
    }

    // The moves are 0 to 2, 2 to 1, 1 to 0, 0 to 1 and 1 to 2. In these, pageWillDisappear comes
    // just for the two that leave page 1, while each of the first three brings one pageDidAppear.
    void pagesAreToldWhenTheyAreChosen() {
        FindViewController* market = open(QString(), true);
        QVERIFY(market);
        QTRY_VERIFY(market->isViewLoaded());
        QCOMPARE(reloads, 1);
        f.settleRequests();
        QTRY_VERIFY(f.overlaysClear());
        QSignalSpy appeared(market, &FindViewController::pageDidAppear);
        QSignalSpy leaving(market, &FindViewController::pageWillDisappear);
        // 0 to 2: page 2 appears, nothing leaves page 0.
        f.tap(market->segmentedControl()->segmentButton(2));
        // Checked without waiting: the page number and the signal have to be there as soon as the
        // tap returns, even if the scrolling is not over.
        QCOMPARE(market->nowPage(), 2);
        QCOMPARE(appeared.count(), 1);
        QCOMPARE(appeared.last().at(0).toInt(), 2);
        QCOMPARE(leaving.count(), 0);
        // 2 to 1, then 1 to 0: the publish page is told it goes.
        market->setPage(1, false);
        QCOMPARE(leaving.count(), 0);
        market->setPage(0, false);
        QCOMPARE(leaving.count(), 1);
        // One for each move so far, to pages 2, 1 and 0; setPage() announces a page just as a tap
        // does.
        QCOMPARE(appeared.count(), 3);
        // Publishing jumps to page 2.
        market->setPage(1, false);
        market->setPage(2, true);
        QCOMPARE(market->segmentedControl()->selectedSegmentIndex(), 2);
        // Page 2 starts at two widths. The offset is waited for because this move was asked for
        // with true, unlike the ones before it.
        QTRY_COMPARE(market->scrollView()->contentOffset(), 2 * market->scrollView()->width());
        QCOMPARE(leaving.count(), 2);
    }

    // A take or a completion made from the market's own screen: back on "接单", the row shows
    // what the service now holds, as "我的"'s lists do; the rows loaded are read again under
    // the same filters and the list stays where it was scrolled. The notice the container
    // posts as it opens reads nothing again.
    void theMarketFollowsATakeOrACompletion_data() {
        QTest::addColumn<bool>("take");
        QTest::addColumn<QString>("orderid");
        QTest::addColumn<int>("statusChoice");  // row of the status menu; -1: none chosen
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // With the filter on, the list is asked with status "20" before and after the take, and
        // the row has to stay in it with its new status text.
        QTest::newRow("a take, under 可交易") << true << "5003" << 1 << "20"
                                              << "可接单"
                                              << "交易中";
        // No menu is touched here, so the status in the query is expected to be empty.
        QTest::newRow("a completion") << false << sandbox::DemoTransfers::kTakenTransfer << -1 << ""
                                      << "交易中"
                                      << "已完结";
    }
    // The list is brought to twelve rows and scrolled to the row under test. The row is opened,
    // taken or completed, and the person goes back. What counts then is one single request, the
    // same rows, the same place and the new status.
    void theMarketFollowsATakeOrACompletion() {
        QFETCH(bool, take);
        QFETCH(QString, orderid);
        QFETCH(int, statusChoice);
        QFETCH(QString, status);
        QFETCH(QString, before);
        QFETCH(QString, after);
        FindViewController* market = open(QString(), true);
        QVERIFY(market);
        transfers::FindListViewController* page = market->findListController();
        QTRY_VERIFY(page && page->list()->count() == 6);
        f.settleRequests();
        QTRY_VERIFY(f.overlaysClear());
        QCOMPARE(reloads, 1);
        QCOMPARE(f.server->requestCount(kIndex), 1);
        if (statusChoice >= 0) {
            f.tapView(page->menuCell(transfers::FindListViewController::StatusMenu));
            QVERIFY(page->isPick());
            transferstest::Fixture::turn(page->picker().pickView(), 0, statusChoice);
            transferstest::Fixture::done(page->picker().pickView());
            QTRY_COMPARE(f.server->requestCount(kIndex), 2);
            // The filtered first page has to be in before more is asked for, or the load more
            // below would meet a request still under way.
            QTRY_VERIFY(!page->list()->pager().isPending());
        }
        page->requirementList()->triggerLoadMore();
        QTRY_COMPARE(page->list()->count(), 12);
        platform::TableView* table = page->requirementList();
        const int rowHeight = transfers::ShuaiTableViewCell::kHeight;
        // Position of the order among the twelve loaded rows. It stays -1 if the order is not
        // there, and the QVERIFY below stops the test before -1 is used as a row.
        int index = -1;
        for (int i = 0; i < page->list()->count(); ++i) {
            if (page->list()->row(i).value("orderid").toString() == orderid) {
                index = i;
            }
        }
        QVERIFY(index >= 0);
        // The row a little way down, its top under the list's edge.
        table->setContentOffset(QPoint(0, index * rowHeight - rowHeight / 4));
        const QPoint place = table->contentOffset();
        // At 0 the later comparison would prove nothing, as a list thrown back to its top would
        // pass it too.
        QVERIFY(place.y() > 0);
        // Looked up anew at each call: the reread may give the row another cell, so a pointer kept
        // from before could be out of date.
        const auto cell = [&] {
            return qobject_cast<transfers::ShuaiTableViewCell*>(
                table->cellForRowAtIndexPath(platform::IndexPath(0, index)));
        };
        QVERIFY(cell());
        QCOMPARE(cell()->statusLabel->text(), before);
        // Two requests so far without a filter (first page, load more), three with one. After the
        // way back it has to be three or four.
        const int asked = f.server->requestCount(kIndex);

        f.click(cell());
        if (take) {
            // Somebody else's transfer opens FindInfoViewController. Confirming there and
            // answering the alert leads to the QiangViewController panel, whose close button may
            // not exist yet when the panel comes up, hence the null check before isVisible().
            QTRY_VERIFY(
                qobject_cast<transfers::FindInfoViewController*>(f.nav->topViewController()));
            auto* detail =
                qobject_cast<transfers::FindInfoViewController*>(f.nav->topViewController());
            QTRY_VERIFY(f.overlaysClear());
            f.click(detail->comfirBtn);
            QTRY_VERIFY(f.topAlert());
            f.answerAlert();
            QTRY_VERIFY(qobject_cast<transfers::QiangViewController*>(f.nav->topViewController()));
            auto* panel = qobject_cast<transfers::QiangViewController*>(f.nav->topViewController());
            QTRY_VERIFY(panel->closeBtn && panel->closeBtn->isVisible());
            f.click(panel->closeBtn);
            f.click(f.nav->navigationBar()->backButton());
            QTRY_COMPARE(f.nav->topViewController(), detail);
        } else {
            // One's own transfer opens MyZhuanInfoViewController instead, and its confirm button
            // leads on to the chooser of takers.
            QTRY_VERIFY(
                qobject_cast<transfers::MyZhuanInfoViewController*>(f.nav->topViewController()));
            auto* detail =
                qobject_cast<transfers::MyZhuanInfoViewController*>(f.nav->topViewController());
            QTRY_VERIFY(f.overlaysClear());
            f.click(detail->confirmBtn);
            QTRY_VERIFY(
                qobject_cast<transfers::ChoosePeopleViewController*>(f.nav->topViewController()));
            auto* chooser =
                qobject_cast<transfers::ChoosePeopleViewController*>(f.nav->topViewController());
            // Both takers have to be loaded before the confirm button is pressed.
            QTRY_COMPARE(chooser->userArr().size(), 2);
            f.click(chooser->confirmButton());
            QTRY_VERIFY(f.topAlert());
            f.answerAlert(QStringLiteral("确定"));
            // The first alert asks for confirmation, the second reports the result. Waiting for
            // the text makes sure the next answer goes to the second one.
            QTRY_COMPARE(f.alertMessages(), QStringList{QStringLiteral("转单已完结。")});
            f.answerAlert();
            QTRY_COMPARE(f.nav->topViewController(), detail);
        }
        // The detail's own requests finish before the way back, and the list's reread is then
        // waited for below, so the count is compared when nothing is under way.
        f.settleRequests();
        QTRY_VERIFY(f.overlaysClear());
        f.click(f.nav->navigationBar()->backButton());
        QTRY_COMPARE(f.nav->topViewController(), market);
        QTRY_VERIFY(!page->list()->pager().isPending());

        // Exactly one more: none would leave the old status in the row, two would mean the return
        // and some other trigger both asked.
        QCOMPARE(f.server->requestCount(kIndex), asked + 1);
        const sandbox::RecordedRequest reread = f.server->lastRequest(kIndex);
        QCOMPARE(f.query(reread, "status"), status);
        // All twelve loaded rows are asked for at once and from the top, hence the empty cursor.
        // With just the first six, the list would shrink and could lose both the row and its
        // scroll place.
        QCOMPARE(f.query(reread, "offset"), QStringLiteral("12"));
        QCOMPARE(f.query(reread, "cursor"), QString());
        QCOMPARE(page->list()->count(), 12);
        QCOMPARE(table->contentOffset(), place);
        QVERIFY(cell());
        QCOMPARE(cell()->statusLabel->text(), after);
        QCOMPARE(page->list()->row(index).value("orderid").toString(), orderid);
    }
};

// The Q_OBJECT class is defined in a source file, so the .moc include after this line has to stay:
// without it the class's meta-object code would be missing when linking.
BROKER_TEST_MAIN(FindViewTest)
#include "tst_findview.moc"
