// The transfer market's container: the page it opens on, the sign-in gate of its two private
// pages, what it tells its pages, and the reload notice it posts for a signed-in user.
#include <QPushButton>
#include <QSignalSpy>

#include "TransfersTestSupport.h"
#include "platform/NotificationCenter.h"
#include "platform/PagingScrollView.h"
#include "platform/SegmentedControl.h"
#include "transfers/FindListViewController.h"
#include "transfers/FindViewController.h"
#include "ui/LoginGate.h"
#include "ui/PagedList.h"
#include "ui/PlaceholderScreen.h"
#include "ui/Routes.h"
#include "ui/ScreenPush.h"

using transfers::FindViewController;

class FindViewTest : public QObject {
    Q_OBJECT
    transferstest::Fixture f;
    int reloads = 0;

    // The container as a route makes it, pushed on the fixture's stack.
    FindViewController* open(const QString& pageType, bool signedIn) {
        f.setUpMarket();
        if (signedIn) {
            f.signIn();
        }
        reloads = 0;
        platform::NotificationCenter::defaultCenter().addObserver(
            this, FindViewController::kReloadNotification,
            [this](const platform::Notification&) { ++reloads; });
        platform::ViewController* screen = ui::routes::transferMarket(pageType);
        auto* market = qobject_cast<FindViewController*>(screen);
        if (!market) {
            return nullptr;
        }
        ui::ScreenPush::push(f.nav->topViewController(), market);
        return market;
    }

private Q_SLOTS:
    void cleanup() {
        platform::NotificationCenter::defaultCenter().removeObserver(this);
        f.tearDown();
    }

    void opensOnTheMarketForEverybody_data() {
        QTest::addColumn<QString>("pageType");
        QTest::newRow("none") << QString();
        QTest::newRow("0") << QStringLiteral("0");
    }
    void opensOnTheMarketForEverybody() {
        QFETCH(QString, pageType);
        FindViewController* market = open(pageType, false);
        QVERIFY(market);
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
        QCOMPARE(reloads, 0);
    }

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
        QCOMPARE(market->scrollView()->contentOffset(), market->scrollView()->width());
        // The publish page is the selected one already: it is not told again.
        QCOMPARE(appeared.count(), 0);
        QCOMPARE(reloads, 1);
        QCOMPARE(market->page(1)->objectName(), QStringLiteral("AddShuaiViewController"));
    }

    void privatePagesNeedASignIn_data() {
        QTest::addColumn<int>("page");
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
        QSignalSpy appeared(market, &FindViewController::pageDidAppear);
        f.tap(market->segmentedControl()->segmentButton(page));
        QTRY_VERIFY(ui::LoginGate::presented(market));
        QCOMPARE(market->segmentedControl()->selectedSegmentIndex(), 0);
        QCOMPARE(market->nowPage(), 0);
        QCOMPARE(market->selectView(), market->page(0));
        QTRY_COMPARE(market->scrollView()->contentOffset(), 0);
        QCOMPARE(appeared.count(), 0);
    }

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
        QCOMPARE(market->nowPage(), 2);
        QCOMPARE(appeared.count(), 1);
        QCOMPARE(appeared.last().at(0).toInt(), 2);
        QCOMPARE(leaving.count(), 0);
        // 2 to 1, then 1 to 0: the publish page is told it goes.
        market->setPage(1, false);
        QCOMPARE(leaving.count(), 0);
        market->setPage(0, false);
        QCOMPARE(leaving.count(), 1);
        QCOMPARE(appeared.count(), 3);
        // Publishing jumps to page 2.
        market->setPage(1, false);
        market->setPage(2, true);
        QCOMPARE(market->segmentedControl()->selectedSegmentIndex(), 2);
        QTRY_COMPARE(market->scrollView()->contentOffset(), 2 * market->scrollView()->width());
        QCOMPARE(leaving.count(), 2);
    }
};

BROKER_TEST_MAIN(FindViewTest)
#include "tst_findview.moc"
