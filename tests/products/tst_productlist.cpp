// The product catalogue: its first page, paging to the end, the three filter menus and what
// they send, opening a product, and the product rows.
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include "ProductsTestSupport.h"
#include "core/Pager.h"
#include "platform/AttributedLabel.h"
#include "platform/NavigationItem.h"
#include "platform/PlainLabel.h"
#include "platform/RefreshFooter.h"
#include "platform/TableView.h"
#include "products/ProductListViewController.h"
#include "products/ProductRows.h"
#include "products/ProductTableViewCell.h"
#include "support/Gestures.h"
#include "support/HostileRows.h"
#include "support/LayoutCheck.h"
#include "support/Reader.h"
#include "support/TestEnvironment.h"
#include "ui/PagedList.h"
#include "ui/PlaceholderScreen.h"

using products::ProductListViewController;
using products::ProductTableViewCell;

namespace {
// The list path serves the unfiltered first page, every later page and every filter change, so
// tests after open() mostly compare its request count with one taken beforehand or with a known
// total.
const QString kList = QStringLiteral("/product2/list");
// The type menu's categories come from their own request, apart from the products. It can fail
// while the rows load, which is what typeMenuWithoutTypesAsksAgain() scripts.
const QString kTypes = QStringLiteral("/quick2/getproducttype");
using Turns = QList<QPair<int, int>>;  // (wheel, row) in order
}  // namespace

// Shows the catalogue screen against the fixture's sandbox server and checks both sides: the
// requests the server recorded, and the rows, menu labels and overlays on the screen. Tests start
// with open() unless they must script a reply before the first request goes out. Requests are
// asynchronous, so a count is awaited with QTRY_COMPARE before lastList() is read. Where the point
// is that nothing is sent, f.settleRequests() runs first and the count is then compared once.
class ProductListTest : public QObject {
    Q_OBJECT
    productstest::Fixture f;
    // A QPointer, so it reads null once the controller is destroyed instead of dangling; no test
    // here deletes the screen itself.
    QPointer<ProductListViewController> screen;

    // The catalogue as tab 1 shows it, with its first page in.
    void open() {
        screen = new ProductListViewController;
        f.setUpProducts(screen);
        // Rows, overlays and types arrive independently, so all three are awaited. The types
        // matter to choose(0, ...): a tap on the type menu without them sends a request instead of
        // opening the picker at once.
        QTRY_COMPARE(screen->list()->count(), 6);
        QTRY_VERIFY(f.overlaysClear());
        QTRY_VERIFY(!screen->typeMenu().isEmpty());
    }

    // Gives the newest request recorded so far. Read before the expected count is reached, it
    // would still be the previous one.
    sandbox::RecordedRequest lastList() const { return f.server->lastRequest(kList); }

    // Opens a menu, turns its wheels and taps "确定　".
    void choose(int menu, const QList<QPair<int, int>>& turns) {
        f.tapView(screen->menuCell(menu));
        // Checked without waiting: the picker has to be open as soon as the tap returns. For menu
        // 0 this holds once the types are in, which open() has waited for.
        QVERIFY(screen->isPick());
        ui::ZHPickView* sheet = screen->picker().pickView();
        QVERIFY(sheet);
        // The turns are applied in the given order, and the order counts: {0, 1}, {1, 2}, {0, 3}
        // picks a sub-type and then drops it by moving the first wheel to another category. An
        // empty list confirms the picker as it opened.
        for (const auto& [component, row] : turns) {
            productstest::Fixture::turn(sheet, component, row);
        }
        productstest::Fixture::done(sheet);
        QVERIFY(!screen->isPick());
    }

private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, also when a check has failed,
    // so a test need not take its screen down.
    void cleanup() { f.tearDown(); }

    void firstPageAsksForEveryProduct() {
        open();
        QCOMPARE(f.server->requestCount(kTypes), 1);
        // Takes the first recorded request, not the last, because the claim is about what the
        // opening itself asks for.
        const sandbox::RecordedRequest first = f.server->requests(kList).first();
        const QList<QPair<QString, QString>> expected{
            {"cursor", ""},    {"size", "6"},        {"action", ""},  {"moneytype", ""},
            {"monthtype", ""}, {"isrecommend", "0"}, {"catbigk", ""}, {"catsmallk", ""}};
        for (const auto& [key, value] : expected) {
            // Six of the eight keys are expected with an empty value, so presence is checked on
            // its own: the filters have to be sent even while nothing is chosen.
            QVERIFY2(f.hasQuery(first, key), qPrintable(key));
            QCOMPARE(f.query(first, key), value);
        }
        QCOMPARE(screen->menuLabel(0)->text(), QStringLiteral("全部类型"));
        QCOMPARE(screen->menuLabel(1)->text(), QStringLiteral("全部金额"));
        QCOMPARE(screen->menuLabel(2)->text(), QStringLiteral("全部期限"));
        // The rows as drawn and as a screen reader names them (their counts included).
        const QStringList findings = testsupport::layoutcheck::findings(screen);
        QVERIFY2(findings.isEmpty(), qPrintable(findings.join(u'\n')));
    }

    // A row holds nothing a reader would take for a control: the rate's circle is not read (the
    // rate is, in the row's name), and the tags are texts, none unavailable.
    void aReaderHearsRowsWithoutJunk() {
        open();
        ProductTableViewCell* tagged = nullptr;
        for (ProductTableViewCell* cell : screen->findChildren<ProductTableViewCell*>()) {
            if (cell->isVisible() && !cell->badges().isEmpty()) {
                tagged = cell;
                break;
            }
        }
        // The tag checks need at least one badge to compare, so a first page without a visible
        // tagged row fails here.
        QVERIFY(tagged);
        QStringList tags;
        // The badges are push buttons by class. Their accessible names are collected here and must
        // turn up below as static texts.
        for (QPushButton* badge : tagged->badges()) {
            tags << badge->accessibleName();
        }
        QAccessibleInterface* row = QAccessible::queryAccessibleInterface(tagged);
        QCOMPARE(row->role(), QAccessible::ListItem);
        QVERIFY2(row->text(QAccessible::Name).contains(tagged->productCp->text()),
                 qPrintable(row->text(QAccessible::Name)));
        QStringList texts;
        // Walks what a screen reader meets inside the row. "what" holds the role's number and the
        // name, so that a failing check says which element broke the rule.
        for (const testsupport::reader::Read& read : testsupport::reader::walk(tagged)) {
            const QString what = QStringLiteral("%1 \"%2\"").arg(read.role).arg(read.name);
            QVERIFY2(read.role != QAccessible::Button, qPrintable(what));
            // rows() expects the badge widgets to be disabled, yet a reader must not hear them as
            // unavailable. The widget's state and the state it exposes therefore differ on
            // purpose.
            QVERIFY2(!read.state.disabled, qPrintable(what));
            if (read.role == QAccessible::StaticText) {
                texts << read.name;
            }
        }
        // std::as_const keeps the range-for on the const iterators, so the list is not detached.
        for (const QString& tag : std::as_const(tags)) {
            QVERIFY2(texts.contains(tag), qPrintable(tag));
        }
    }

    // The catalogue refreshed with the sandbox's hostile texts in every product (names,
    // companies, rates' captions, tags; each kind of text in turn): every text and tag badge
    // stays inside its row, a long one cut with "…".
    void hostileRowsLayOut_data() { testsupport::hostilerows::addRoundRows(); }
    void hostileRowsLayOut() {
        QFETCH(int, round);
        open();
        testsupport::hostilerows::refresh(*f.server, screen->list(), "title", round);
        const QStringList findings = testsupport::layoutcheck::findings(screen);
        QVERIFY2(findings.isEmpty(), qPrintable(findings.join(u'\n')));
    }

    void loadMorePagesToTheEndUntilARefresh() {
        open();
        // 18 products: two more pages of six, then an empty one.
        for (int page = 2; page <= 4; ++page) {
            // The cursor is read before the pull, because once the page is in the last row is a
            // different one. In the round with page 4 all 18 rows are in, and row 18's cursor
            // still goes out.
            const QString last =
                core::Pager::rowCursor(screen->list()->row(screen->list()->count() - 1));
            screen->dataList()->triggerLoadMore();
            // The page number doubles as the total of list requests: the opening sent one, so the
            // pull for page 2 makes two and the one that comes back empty makes four.
            QTRY_COMPARE(f.server->requestCount(kList), page);
            QCOMPARE(f.query(lastList(), "cursor"), last);
            QCOMPARE(f.query(lastList(), "action"), QStringLiteral("history"));
            QCOMPARE(f.query(lastList(), "isrecommend"), QStringLiteral("0"));
            // The next round takes its cursor from the last row, so this reply has to be in first.
            QTRY_VERIFY(!screen->list()->pager().isPending());
        }
        QCOMPARE(screen->list()->count(), 18);
        platform::RefreshFooter* footer = screen->list()->refreshFooter();
        QCOMPARE(footer->state(), platform::RefreshFooter::State::NoMoreData);
        QVERIFY(f.showsText(QStringLiteral("全部加载完成")));
        // Further pulls ask for nothing.
        screen->dataList()->triggerLoadMore();
        // A count that must stay the same cannot be awaited, as QTRY_COMPARE would succeed at
        // once. Requests get time to go out before the count is read.
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kList), 4);
        // A refresh of the rows asks for "new" from the start and ends the end.
        screen->list()->beginRefreshing();
        QTRY_COMPARE(f.server->requestCount(kList), 5);
        QCOMPARE(f.query(lastList(), "action"), QStringLiteral("new"));
        QCOMPARE(f.query(lastList(), "cursor"), QString());
        // The refreshed page replaces the rows instead of joining them: the count falls from 18 to
        // 6.
        QTRY_COMPARE(screen->list()->count(), 6);
        QVERIFY(footer->state() != platform::RefreshFooter::State::NoMoreData);
    }

    void amountAndTermChoices_data() {
        QTest::addColumn<int>("menu");
        QTest::addColumn<int>("first");   // a row chosen first (-1: none)
        QTest::addColumn<int>("second");  // the row chosen then
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("label");
        // In the amount menu the row's index is the value sent: row 3 sends "3" and row 4 sends
        // "4".
        QTest::newRow("50-500万") << 1 << -1 << 3 << "moneytype"
                                  << "3"
                                  << "50-500万";
        QTest::newRow("500万以上") << 1 << -1 << 4 << "moneytype"
                                   << "4"
                                   << "500万以上";
        // In the term menu index and value part: row 1 sends "5" and row 5 sends "4". Sending the
        // index would pass for the amounts and fail here.
        QTest::newRow("1-30天 is 5") << 2 << -1 << 1 << "monthtype"
                                     << "5"
                                     << "1-30天";
        QTest::newRow("3年以上") << 2 << -1 << 5 << "monthtype"
                                 << "4"
                                 << "3年以上";
        // Going back to row 0 sends "0", not the empty value of an untouched filter. Row 4 is
        // chosen first so that row 0 is a real change.
        QTest::newRow("全部期限 after 1-3年") << 2 << 4 << 0 << "monthtype"
                                              << "0"
                                              << "全部期限";
        QTest::newRow("全部金额 after 5-50万") << 1 << 2 << 0 << "moneytype"
                                               << "0"
                                               << "全部金额";
    }
    void amountAndTermChoices() {
        QFETCH(int, menu);
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, label);
        open();
        if (first >= 0) {
            choose(menu, {{0, first}});
            // The first choice's own requests must be over before the count is taken, or they
            // could be mistaken for those of the second.
            QTRY_VERIFY(!screen->list()->pager().isPending());
        }
        const int before = f.server->requestCount(kList);
        choose(menu, {{0, second}});
        QCOMPARE(screen->menuLabel(menu)->text(), label);
        // The refresh as a pull sends it, and the filter change's own first page.
        QTRY_COMPARE(f.server->requestCount(kList), before + 2);
        const QList<sandbox::RecordedRequest> sent = f.server->requests(kList);
        // One choice sends two requests that both carry the new value, and they are told apart by
        // isrecommend: the last one leaves the key out, the one before it sends "0". "own" refers
        // into "sent", so that list must outlive it.
        const sandbox::RecordedRequest& own = sent.last();
        QCOMPARE(f.query(own, key), value);
        QCOMPARE(f.query(own, "cursor"), QString());
        QCOMPARE(f.query(own, "action"), QStringLiteral("new"));
        QVERIFY(!f.hasQuery(own, "isrecommend"));
        QCOMPARE(f.query(sent.at(sent.size() - 2), key), value);
        QCOMPARE(f.query(sent.at(sent.size() - 2), "isrecommend"), QStringLiteral("0"));
        QTRY_VERIFY(!screen->list()->pager().isPending());
    }

    void theAmountShownAgainSendsNothing() {
        open();
        choose(1, {{0, 2}});
        QTRY_VERIFY(!screen->list()->pager().isPending());
        const int before = f.server->requestCount(kList);
        // The same row again: the picker closes as usual, but no reload follows. The type menu
        // differs, as typeChoices() expects two requests even when its choice changes nothing.
        choose(1, {{0, 2}});
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kList), before);
        QCOMPARE(screen->moneytype(), QStringLiteral("2"));
    }

    void typeChoices_data() {
        QTest::addColumn<Turns>("turns");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("catbigk");
        QTest::addColumn<QString>("catsmallk");
        // No turns at all: the picker is confirmed as it opens, and both category keys go out
        // empty.
        QTest::newRow("全部类型") << Turns{} << "全部类型"
                                  << ""
                                  << "";
        QTest::newRow("first wheel alone") << Turns{{0, 1}} << "房产抵押"
                                           << "fangdi"
                                           << "";
        // Row 0 of the second wheel stands for the whole category, so the label is the category's
        // name and catsmallk stays empty.
        QTest::newRow("a category's 全部类型") << Turns{{0, 2}, {1, 0}} << "信用贷款"
                                               << "xinyong"
                                               << "";
        // The one case that fills both keys. The label then names the sub-type instead of its
        // category.
        QTest::newRow("a sub-type") << Turns{{0, 1}, {1, 2}} << "二押"
                                    << "fangdi"
                                    << "fd_ez";
        // Moving the first wheel after a sub-type was picked must drop it: fd_ez belongs to fangdi
        // and may not be sent along with chedi.
        QTest::newRow("sub-type, then another category")
            << Turns{{0, 1}, {1, 2}, {0, 3}} << "车辆抵押"
            << "chedi"
            << "";
        // A category whose sub-type list is empty, and below it one without such a list, must
        // behave like a category chosen alone, with no sub-type to read.
        QTest::newRow("empty sub-type list") << Turns{{0, 4}} << "企业贷款"
                                             << "qiye"
                                             << "";
        QTest::newRow("no sub-type list") << Turns{{0, 5}} << "过桥垫资"
                                          << "guoqiao"
                                          << "";
    }
    void typeChoices() {
        QFETCH(Turns, turns);
        QFETCH(QString, label);
        QFETCH(QString, catbigk);
        QFETCH(QString, catsmallk);
        open();
        const int before = f.server->requestCount(kList);
        choose(0, turns);
        QCOMPARE(screen->menuLabel(0)->text(), label);
        // Any type reloads, even the one shown.
        QTRY_COMPARE(f.server->requestCount(kList), before + 2);
        QCOMPARE(f.query(lastList(), "catbigk"), catbigk);
        // catsmallk is expected empty in six of the seven rows, so its presence in the request is
        // checked apart from its value.
        QVERIFY(f.hasQuery(lastList(), "catsmallk"));
        QCOMPARE(f.query(lastList(), "catsmallk"), catsmallk);
        QTRY_VERIFY(!screen->list()->pager().isPending());
        // The rows are the type's.
        const QList<QJsonObject> expected =
            f.catalogue()->filtered(QString(), QString(), catbigk, catsmallk, false);
        // The expected number comes from the sandbox's own catalogue under the same filter, cut to
        // one page: nine matches would show 6 rows, two would show 2.
        QCOMPARE(screen->list()->count(), qMin(6, int(expected.size())));
    }

    // Types that failed are asked for again at the type menu's next tap, which opens the
    // picker only once they are in; its "全部类型" then sends both keys, empty.
    void typeMenuWithoutTypesAsksAgain() {
        // Set up without a screen, because the failing reply has to be in place before the
        // controller sends its first request for the types. open() would also wait for types that
        // do not come.
        f.setUpProducts();
        f.server->replyEnvelope(kTypes, 1, QJsonValue(), QStringLiteral("类型加载失败"));
        screen = new ProductListViewController;
        f.nav->pushViewController(screen, false);
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlert(), QStringLiteral("类型加载失败"));
        QTRY_VERIFY(f.overlaysClear());
        QVERIFY(screen->typeMenu().isEmpty());
        // The products load although the types failed; the two requests do not depend on each
        // other.
        QTRY_COMPARE(screen->list()->count(), 6);
        const int before = f.server->requestCount(kList);
        // With no types in, the tap sends their request again instead of opening the picker. It
        // fails a second time, so there is another alert, a second request and still no picker.
        f.tapView(screen->menuCell(0));
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlert(), QStringLiteral("类型加载失败"));
        QVERIFY(!screen->isPick());
        QCOMPARE(f.server->requestCount(kTypes), 2);
        QTRY_VERIFY(f.overlaysClear());

        f.demo->install();  // the types come now
        f.tapView(screen->menuCell(0));
        // Awaited, since the picker opens only after the reply. choose() checks right after its
        // tap and so cannot be used here.
        QTRY_VERIFY(screen->isPick());
        QCOMPARE(f.server->requestCount(kTypes), 3);
        productstest::Fixture::done(screen->picker().pickView());
        QVERIFY(!screen->isPick());
        QCOMPARE(screen->menuLabel(0)->text(), QStringLiteral("全部类型"));
        // "before" was taken ahead of both taps on the menu, so the rise of two also shows that
        // the failed tap did not reload the list.
        QTRY_COMPARE(f.server->requestCount(kList), before + 2);
        QVERIFY(f.hasQuery(lastList(), "catbigk"));
        QVERIFY(f.hasQuery(lastList(), "catsmallk"));
        QCOMPARE(f.query(lastList(), "catbigk"), QString());
        QCOMPARE(f.query(lastList(), "catsmallk"), QString());
    }

    void aFilterWithNoProductShowsAnEmptyTable() {
        open();
        // There is no wait between the two choices, so the second may come while the first one's
        // pages are still out. The count is read once nothing is pending.
        choose(1, {{0, 1}});  // 0.3-5万
        choose(2, {{0, 5}});  // 3年以上
        QTRY_VERIFY(!screen->list()->pager().isPending());
        QCOMPARE(screen->list()->count(), 0);
        // A filter without matches leaves the table bare: neither the list's empty state nor the
        // footer's pull text may appear.
        QVERIFY(!screen->list()->isShowingEmptyState());
        QVERIFY(!f.showsText(QStringLiteral("上拉加载数据")));
    }

    void aStaleFilterReplyIsDropped() {
        open();
        // Holding the replies keeps the requests of both choices open together, so the test
        // decides in which order they are answered.
        f.server->holdReplies(kList);
        choose(1, {{0, 4}});  // 500万以上
        // Each choice sends two requests, so two are held after the first and four after the
        // second. Waiting for these numbers fixes which reply belongs to which choice.
        QTRY_COMPARE(f.server->heldCount(kList), 2);
        choose(1, {{0, 1}});  // 0.3-5万, while the first choice's pages are on their way
        QTRY_COMPARE(f.server->heldCount(kList), 4);
        // The newer filter's answers come first, the older ones last.
        f.server->releaseHeld(kList, 3);
        // Positions 2 and 3 hold the newer choice's replies, 0 and 1 the older one's. Releasing
        // from the highest down leaves the lower positions as they were.
        f.server->releaseHeld(kList, 2);
        f.server->releaseHeld(kList, 1);
        f.server->releaseHeld(kList, 0);
        QTRY_COMPARE(f.server->heldCount(kList), 0);
        f.server->holdReplies(kList, false);
        // The late replies need time to be handled; reading the rows sooner would miss an old
        // reply overwriting them.
        f.settleRequests();
        QTRY_VERIFY(!screen->list()->pager().isPending());
        const QList<QJsonObject> expected =
            f.catalogue()->filtered(QStringLiteral("1"), QString(), QString(), QString(), false);
        QCOMPARE(screen->list()->count(), qMin(6, int(expected.size())));
        // The rows are compared one by one, because two filters can well yield the same number of
        // products.
        for (int i = 0; i < screen->list()->count(); ++i) {
            QCOMPARE(screen->list()->row(i).value(QLatin1String("productnum")),
                     expected.at(i).value(QLatin1String("productnum")));
        }
        QCOMPARE(screen->menuLabel(1)->text(), QStringLiteral("0.3-5万"));
    }

    void cancelOrTheDimmedAreaKeepsTheFilters_data() {
        QTest::addColumn<bool>("mask");
        QTest::newRow("取消") << false;
        QTest::newRow("dimmed area") << true;
    }
    void cancelOrTheDimmedAreaKeepsTheFilters() {
        QFETCH(bool, mask);
        open();
        const int before = f.server->requestCount(kList);
        f.tapView(screen->menuCell(1));
        QVERIFY(screen->isPick());
        // The cancel button gets a real click, while the dimmed area is represented by a direct
        // closePick(). Both must end in the same state: picker closed, nothing sent, label and
        // rows unchanged.
        if (mask) {
            screen->closePick();
        } else {
            QTest::mouseClick(screen->picker().pickView()->cancelButton(), Qt::LeftButton);
        }
        QTRY_VERIFY(!screen->isPick());
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kList), before);
        QCOMPARE(screen->menuLabel(1)->text(), QStringLiteral("全部金额"));
        QCOMPARE(screen->list()->count(), 6);
    }

    void aMenuTapWhileTheListIsDraggedOpensNothing() {
        open();
        platform::TableView* table = screen->dataList();
        QWidget* viewport = table->viewport();
        const QPoint from(viewport->width() / 2, viewport->height() / 2);
        testsupport::sendMouse(viewport, QEvent::MouseButtonPress, from);
        // The press alone is not the drag. Two moves take the pointer 60 pixels up, and the check
        // below makes sure the table took them as one before the menu is tried.
        testsupport::sendMouse(viewport, QEvent::MouseMove, from - QPoint(0, 30));
        testsupport::sendMouse(viewport, QEvent::MouseMove, from - QPoint(0, 60));
        QVERIFY(table->isDragging());
        screen->seleCtAction(ProductListViewController::AmountMenu);
        QVERIFY(!screen->isPick());
        testsupport::sendMouse(viewport, QEvent::MouseButtonRelease, from - QPoint(0, 60));
        QVERIFY(!table->isDragging());
        // The same call that did nothing during the drag opens the picker after the release, so
        // the drag was what held it back.
        screen->seleCtAction(ProductListViewController::AmountMenu);
        QVERIFY(screen->isPick());
        screen->closePick();
    }

    void aSessionEndTakesThePickerAway() {
        open();
        f.tapView(screen->menuCell(2));
        QVERIFY(screen->isPick());
        // Held weakly, so the test can see the sheet being destroyed.
        QPointer<ui::ZHPickView> sheet = screen->picker().pickView();
        // The overlays are taken from the window directly, past the picker's own closing. The
        // count of 2 is the mask and the sheet, so neither was missing or doubled.
        QCOMPARE(f.shownWindow()->removeOverlays(platform::OverlayKind::Mask |
                                                 platform::OverlayKind::Sheet),
                 2);
        QTRY_VERIFY(!sheet);
        QTRY_VERIFY(!screen->isPick());
        // The controller has to notice the loss by itself: the arrow of the term menu must not
        // stay turned with no picker open.
        QVERIFY(!screen->menuCell(2)
                     ->findChild<QLabel*>(QStringLiteral("termMenuArrow"))
                     ->property("turned")
                     .toBool());
        // The menus open again.
        f.tapView(screen->menuCell(1));
        QVERIFY(screen->isPick());
        screen->closePick();
    }

    void aRowOpensTheProduct() {
        open();
        const QString number = screen->list()->row(1).value(QLatin1String("productnum")).toString();
        // IndexPath(0, 1) is section 0, row 1, the row whose number was read above. Taking the
        // second row shows that the index is used and not just the first product opened.
        screen->rows()->didSelectRowAtIndexPath(screen->dataList(), platform::IndexPath(0, 1));
        // The stack grows after the product's detail request has gone out;
        // aRefusedProductLeavesTheList() shows that a refusal pushes nothing.
        QTRY_COMPARE(f.nav->viewControllers().size(), 2);
        platform::ViewController* detail = f.nav->topViewController();
        QCOMPARE(detail->objectName(), QStringLiteral("ProductInfoViewController"));
        QCOMPARE(detail->title(), QStringLiteral("产品详情"));
        QVERIFY(detail->hidesBottomBarWhenPushed());
        QCOMPARE(f.query(f.server->lastRequest(QStringLiteral("/product2/detail")), "productnum"),
                 number);
        // The title has to be a single space. A title that was not set reads as an empty string
        // here and fails.
        QCOMPARE(screen->navigationItem()->backBarButtonTitle().value_or(QString()),
                 QStringLiteral(" "));
        QVERIFY(f.overlaysClear());
    }

    void aRefusedProductLeavesTheList() {
        open();
        // The demo's withdrawn product, scripted into the first row.
        QJsonObject row = screen->list()->row(0);
        row.insert(QStringLiteral("productnum"), sandbox::DemoProducts::kRefusedProduct);
        // The row was edited in a local copy, so it must be put back before the tap for the list
        // to send the refused number.
        screen->list()->replaceRow(0, row);
        screen->rows()->didSelectRowAtIndexPath(screen->dataList(), platform::IndexPath(0, 0));
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlert(), sandbox::DemoProducts::kRefusedMessage);
        QVERIFY(f.overlaysClear());
        QCOMPARE(f.nav->viewControllers().size(), 1);
        QCOMPARE(screen->list()->count(), 6);
    }

    void rows_data() {
        QTest::addColumn<QJsonValue>("tags");
        QTest::addColumn<int>("badges");
        QTest::addColumn<int>("lineTop");
        QTest::addColumn<int>("height");
        const auto tags = [](int n) {
            QJsonArray list;
            for (int i = 0; i < n; ++i) {
                list.append(
                    QJsonObject{{QStringLiteral("title"), QStringLiteral("标签%1").arg(i)}});
            }
            return QJsonValue(list);
        };
        QTest::newRow("no tags key") << QJsonValue() << 0 << 117 << 118;
        QTest::newRow("empty tags") << tags(0) << 0 << 117 << 118;
        // Tags add a strip of 35 pixels: the line moves from 117 to 152 and the height from 118 to
        // 153. The height is the line's top plus its one pixel.
        QTest::newRow("one tag") << tags(1) << 1 << 152 << 153;
        // At most four badges are shown; further tags are left out and do not add a second strip.
        QTest::newRow("six tags") << tags(6) << 4 << 152 << 153;
    }
    void rows() {
        QFETCH(QJsonValue, tags);
        QFETCH(int, badges);
        QFETCH(int, lineTop);
        QFETCH(int, height);
        QJsonObject record{{QStringLiteral("title"), QStringLiteral("房抵贷-优享")},
                           {QStringLiteral("applytotal"), 12345},
                           {QStringLiteral("pv"), QStringLiteral("1234567")},
                           {QStringLiteral("product_cp"), QStringLiteral("1.2%")},
                           {QStringLiteral("cpname"), QStringLiteral("平安银行")},
                           {QStringLiteral("gongshi"), QStringLiteral("按放款金额返佣")}};
        if (!tags.isUndefined()) {
            record.insert(QStringLiteral("tags"), tags);
        }
        ProductTableViewCell cell;
        // A reused row: an earlier record's six badges go.
        QJsonArray six;
        for (int i = 0; i < 6; ++i) {
            six.append(QJsonObject{{QStringLiteral("title"), QStringLiteral("旧%1").arg(i)}});
        }
        cell.setInfo(QJsonObject{{QStringLiteral("title"), QStringLiteral("旧")},
                                 {QStringLiteral("tags"), six}});
        cell.setInfo(record);
        QCOMPARE(cell.badges().size(), badges);
        // Searches the cell's children as well as badges(): an old badge dropped from the list but
        // still a child would stay visible on the reused row.
        QCOMPARE(cell.findChildren<QPushButton*>(QStringLiteral("tagBadge")).size(), badges);
        QCOMPARE(cell.line->y(), lineTop);
        // heightFor() works from the record alone, without a cell, so it must agree with where the
        // laid-out cell puts its line.
        QCOMPARE(ProductTableViewCell::heightFor(record), height);
        // applytotal is a number in the record and pv a string; both must come out grouped by
        // thousands.
        QCOMPARE(cell.productPre->text(), QStringLiteral("12,345 人已申请"));
        QCOMPARE(cell.productMoney->text(), QStringLiteral("1,234,567 人已查看"));
        // "1.2%" is split into the number and its sign, so that the sign can take a smaller font.
        QCOMPARE(cell.productCp->runs().size(), 2);
        QCOMPARE(cell.productCp->runs().at(0).text, QStringLiteral("1.2"));
        QCOMPARE(cell.productCp->runs().at(1).text, QStringLiteral("%"));
        QVERIFY(QFontMetrics(cell.productCp->runs().at(1).font).height() <
                QFontMetrics(cell.productCp->runs().at(0).font).height());
        QCOMPARE(cell.productName->text(), QStringLiteral("房抵贷-优享"));
        // The cell is not shown in this test, so isVisible() would be false for any child.
        // isHidden() tells whether the button itself was hidden.
        QVERIFY(cell.selectBtn->isHidden());
        QVERIFY(!cell.productCpBG->isEnabled());
        for (int i = 0; i < badges; ++i) {
            QPushButton* badge = cell.badges().at(i);
            QCOMPARE(badge->text(), QStringLiteral("标签%1").arg(i));
            QCOMPARE(badge->y(), ProductTableViewCell::kBadgeTop);
            QCOMPARE(badge->height(), ProductTableViewCell::kBadgeHeight);
            QVERIFY(!badge->isEnabled());
            if (i == 0) {
                QCOMPARE(badge->x(), ProductTableViewCell::kFirstBadgeX);
            } else {
                // QRect::right() is the last pixel inside the badge, so + 1 gives the first one
                // after it and 6 is the gap. A badge at x 10 with width 40 has right() 49, and the
                // next starts at 56.
                QCOMPARE(badge->x(), cell.badges().at(i - 1)->geometry().right() + 1 + 6);
            }
        }
    }
};

BROKER_TEST_MAIN(ProductListTest)
#include "tst_productlist.moc"
