// The product tab: two pages side by side under the segments "全部" and "热门", the events of
// a tap and of every settling, the indicator dimmed while the pages are pulled past an edge,
// and the recommended page's own requests.
#include <QPushButton>
#include <QSignalSpy>

#include "ProductsTestSupport.h"
#include "core/Global.h"
#include "core/Session.h"
#include "kits/analytics/Analytics.h"
#include "platform/NavigationItem.h"
#include "platform/PagingScrollView.h"
#include "platform/SegmentedControl.h"
#include "platform/TableView.h"
#include "products/ProductListViewController.h"
#include "products/ProductRows.h"
#include "products/ProductViewController.h"
#include "products/RecommendProductViewController.h"
#include "support/Gestures.h"
#include "ui/PagedList.h"

using products::ProductListViewController;
using products::ProductViewController;

// Shows the tab with both of its list pages against the sandbox server, then drives the segments,
// the paging view and the rows. What the tab did is read from three places: the recorded requests,
// the analytics records and the state of the controls. The analytics store and the session are
// shared by all tests, so open() resets the first and cleanup() clears the field used of the
// second.
class ProductTabTest : public QObject {
    Q_OBJECT
    productstest::Fixture f;
    QPointer<ProductViewController> tab;

    void open() {
        tab = new ProductViewController;
        f.setUpProducts(tab);
        QTRY_VERIFY(tab->isVisible());
        QTRY_COMPARE(tab->productController()->list()->count(), 6);
        // The number of recommended products is left to the catalogue, so any row will do as the
        // sign that this page has loaded.
        QTRY_VERIFY(tab->recommendController()->list()->count() > 0);
        QTRY_VERIFY(f.overlaysClear());
        // Comes last, so that events() returns what a test's own taps and swipes report and
        // nothing recorded during the opening.
        kits::analytics::Analytics::shared().reset();
    }

    // Returns the names of the records of kind "event" in the order they were made; records of
    // other kinds are skipped.
    static QStringList events() {
        QStringList list;
        for (const kits::analytics::AnalyticsRecord& r :
             kits::analytics::Analytics::shared().records()) {
            if (r.kind == QLatin1String("event")) {
                list.append(r.name);
            }
        }
        return list;
    }

private Q_SLOTS:
    void cleanup() {
        f.tearDown();
        // openedFromTheHomePageHidesTheTabBar() sets this to "home". Left in place, it would carry
        // over to the tab of a later test and hide the tab bar there.
        core::Session::shared().productOpenFrom.clear();
    }

    // With the service out of reach the tab's first requests (the types, 全部's and 热门's first
    // pages) fail together and say so once. Back in reach, a pull brings the products, and the
    // type menu asks for the types again at its next tap.
    void aFailedOpeningSaysItOnce() {
        f.setUpProducts();
        const sandbox::Response unreachable =
            sandbox::Response::raw("Bad Gateway", "text/html", 502);
        // Both paths are scripted before the tab exists, because its first requests go out on
        // opening.
        f.server->reply(QStringLiteral("/product2/list"), unreachable);
        f.server->reply(QStringLiteral("/quick2/getproducttype"), unreachable);
        tab = new ProductViewController;
        f.nav->pushViewController(tab, false);
        // The spies are connected before the first wait below lets the event loop deliver replies,
        // so both failures are counted.
        QSignalSpy all(tab->productController()->list(), &ui::PagedList::pageFailed);
        QSignalSpy hot(tab->recommendController()->list(), &ui::PagedList::pageFailed);
        QTRY_COMPARE(all.size(), 1);
        QTRY_COMPARE(hot.size(), 1);
        QTRY_VERIFY(f.overlaysClear());  // the types' request has ended too
        QCOMPARE(f.server->requestCount(QStringLiteral("/quick2/getproducttype")), 1);
        QCOMPARE(f.alertMessages(), QStringList{core::kNetworkErrorText});
        f.answerAlert();
        // Answering the one alert must not bring up another: the three failures share it instead
        // of queueing.
        QVERIFY(f.alertMessages().isEmpty());

        f.demo->install();  // the service answers again
        ProductListViewController* list = tab->productController();
        list->list()->beginRefreshing();
        QTRY_COMPARE(list->list()->count(), 6);
        // The pull reloads the products alone, so the types' count is still 1; the tap on the menu
        // raises it to 2.
        QCOMPARE(f.server->requestCount(QStringLiteral("/quick2/getproducttype")), 1);
        f.tapView(list->menuCell(ProductListViewController::TypeMenu));
        QTRY_VERIFY(list->isPick());
        QCOMPARE(f.server->requestCount(QStringLiteral("/quick2/getproducttype")), 2);
        ui::ZHPickView* sheet = list->picker().pickView();
        QVERIFY(sheet);
        // The "全部类型" row by itself would not prove that types arrived, hence the check for more
        // than one row.
        QVERIFY(productstest::Fixture::rows(sheet, 0).size() > 1);
        QCOMPARE(productstest::Fixture::rows(sheet, 0).first(), QStringLiteral("全部类型"));
        QVERIFY(f.alertMessages().isEmpty());
    }

    void bothPagesLoadAtOnce() {
        open();
        const QList<sandbox::RecordedRequest> lists =
            f.server->requests(QStringLiteral("/product2/list"));
        QCOMPARE(lists.size(), 2);
        QStringList recommend;
        for (const sandbox::RecordedRequest& r : lists) {
            recommend.append(f.query(r, "isrecommend"));
        }
        // The two pages may send their requests in either order, so the values are sorted before
        // they are compared.
        recommend.sort();
        QCOMPARE(recommend, (QStringList{"0", "1"}));
        QCOMPARE(tab->segmentedControl()->selectedSegmentIndex(), 0);
        QCOMPARE(tab->segmentedControl()->titles(), (QStringList{"全部", "热门"}));
        QVERIFY(!tab->hidesBottomBarWhenPushed());
    }

    void recommendedPagesSendNoFilters() {
        open();
        auto* hot = tab->recommendController();
        const int recommended =
            int(f.catalogue()->filtered(QString(), QString(), QString(), QString(), true).size());
        hot->dataList()->triggerLoadMore();
        // One pull has to bring the rest, so this relies on the catalogue's recommended products
        // fitting into two pages.
        QTRY_COMPARE(hot->list()->count(), recommended);
        const sandbox::RecordedRequest more =
            f.server->lastRequest(QStringLiteral("/product2/list"));
        QCOMPARE(f.query(more, "action"), QStringLiteral("history"));
        QCOMPARE(f.query(more, "isrecommend"), QStringLiteral("1"));
        // The four filter keys are still sent, each with an empty value; leaving them out would
        // fail too.
        for (const char* key : {"moneytype", "monthtype", "catbigk", "catsmallk"}) {
            QVERIFY(f.hasQuery(more, QLatin1String(key)));
            QCOMPARE(f.query(more, QLatin1String(key)), QString());
        }
    }

    void segmentTapsScrollAndReport() {
        open();
        QTest::mouseClick(tab->segmentedControl()->segmentButton(1), Qt::LeftButton);
        // Page 1 starts one page width in, so the offset equals the view's width once the scroll
        // has ended.
        QTRY_COMPARE(tab->scrollView()->contentOffset(), tab->scrollView()->width());
        QCOMPARE(tab->scrollView()->currentPage(), 1);
        QCOMPARE(events(), QStringList{"product_hot"});
        QTest::mouseClick(tab->segmentedControl()->segmentButton(0), Qt::LeftButton);
        QTRY_COMPARE(tab->scrollView()->contentOffset(), 0);
        // The list is cumulative: the second tap adds its event after the first one's, and neither
        // tap reports twice.
        QCOMPARE(events(), (QStringList{"product_hot", "product_all"}));
    }

    void swipes_data() {
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("event");
        QTest::addColumn<bool>("dimmed");  // pulled past the first page on the way
        QTest::newRow("to 热门") << -200 << 1 << "product_hot" << false;
        // The swipe is too short to change the page, but settling back counts as a settling and
        // reports product_all all the same.
        QTest::newRow("short: back to 全部") << -50 << 0 << "product_all" << false;
        // A pull to the right on the first page takes the offset below zero, the one case here in
        // which the indicator dims.
        QTest::newRow("past the first page") << 120 << 0 << "product_all" << true;
    }
    void swipes() {
        QFETCH(int, dx);
        QFETCH(int, page);
        QFETCH(QString, event);
        QFETCH(bool, dimmed);
        open();
        platform::PagingScrollView* pages = tab->scrollView();
        platform::SegmentedControl* control = tab->segmentedControl();
        QList<qreal> alphas;
        connect(pages, &platform::PagingScrollView::contentOffsetChanged, this,
                [&] { alphas.append(control->indicatorAlpha()); });
        const QPoint from(pages->width() / 2, 300);
        testsupport::sendMouse(pages, QEvent::MouseButtonPress, from);
        // Eight moves instead of one jump. With dx -50 integer division gives -6, -12, -18, -25
        // and so on; the eighth is exactly -50, where the button is released.
        for (int step = 1; step <= 8; ++step) {
            testsupport::sendMouse(pages, QEvent::MouseMove, from + QPoint(dx * step / 8, 0));
        }
        QCOMPARE(pages->isDragging(), true);
        // Compares two truth values: the alpha must be below 1 when the row says dimmed, and must
        // not be otherwise.
        QCOMPARE(control->indicatorAlpha() < 1.0, dimmed);
        if (dimmed) {
            QVERIFY(pages->contentOffset() < 0);
            QCOMPARE(control->selectedTitleColor(), QColor(Qt::white));
        }
        testsupport::sendMouse(pages, QEvent::MouseButtonRelease, from + QPoint(dx, 0));
        // The event is awaited as the sign that the pages have settled; offset, segment, alpha and
        // title colour are then checked at once.
        QTRY_COMPARE(events(), QStringList{event});
        QCOMPARE(pages->contentOffset(), page * pages->width());
        QCOMPARE(control->selectedSegmentIndex(), page);
        QCOMPARE(control->indicatorAlpha(), 1.0);
        QCOMPARE(control->selectedTitleColor(), QColor(0x7B, 0x1A, 0xD9));
    }

    // Either page pushes the detail on the tab's stack; its tab bar mark stays set, so the tab
    // bar does not come back over it when a deeper screen is popped.
    void productsOpenOnTheTabsStack_data() {
        QTest::addColumn<bool>("hot");
        QTest::newRow("全部") << false;
        QTest::newRow("热门") << true;
    }
    void productsOpenOnTheTabsStack() {
        QFETCH(bool, hot);
        open();
        // Rows and table must come from the same page, since the index path is looked up in that
        // page's products.
        products::ProductRows* rows =
            hot ? tab->recommendController()->rows() : tab->productController()->rows();
        platform::TableView* table =
            hot ? tab->recommendController()->dataList() : tab->productController()->dataList();
        rows->didSelectRowAtIndexPath(table, platform::IndexPath(0, 0));
        QTRY_COMPARE(f.nav->viewControllers().size(), 2);
        platform::ViewController* detail = f.nav->topViewController();
        QCOMPARE(detail->objectName(), QStringLiteral("ProductInfoViewController"));
        QCOMPARE(detail->title(), QStringLiteral("产品详情"));
        QVERIFY(detail->hidesBottomBarWhenPushed());
        QCOMPARE(tab->navigationItem()->backBarButtonTitle().value_or(QString()),
                 QStringLiteral(" "));
        QVERIFY(f.overlaysClear());
    }

    void openedFromTheHomePageHidesTheTabBar() {
        f.setUpProducts();
        // Set before the tab is created, so the value is there whenever the tab reads it. Without
        // it the mark stays off, as bothPagesLoadAtOnce() checks.
        core::Session::shared().productOpenFrom = QStringLiteral("home");
        tab = new ProductViewController;
        f.nav->pushViewController(tab, false);
        QTRY_VERIFY(tab->isVisible());
        QVERIFY(tab->hidesBottomBarWhenPushed());
    }
};

BROKER_TEST_MAIN(ProductTabTest)
#include "tst_producttab.moc"
