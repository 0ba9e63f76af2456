// The order detail: what a record shows, the steps, the breakdown, the photo groups and their
// viewer, the menu, editing and cancelling from it, and the support chat.
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

#include "kits/supportchat/SupportChatViewController.h"
#include "orders/OrderCancleViewController.h"
#include "orders/OrderEditViewController.h"
#include "orders/OrderInfoViewController.h"
#include "orders/OrdersTestSupport.h"
#include "platform/AttributedLabel.h"
#include "platform/BarButtonItem.h"
#include "platform/Device.h"
#include "platform/NavigationItem.h"
#include "platform/PagingScrollView.h"
#include "platform/Window.h"
#include "support/LayoutCheck.h"
#include "support/Reader.h"
#include "ui/PhotoGroupViewer.h"
#include "ui/ProductHeader.h"

using orders::OrderInfoViewController;
using Layout = OrderInfoViewController::RateLayout;

namespace {
// Builds photo addresses that differ by index: a count of 3 gives 0.jpg, 1.jpg and 2.jpg, and a
// count of 0 gives an empty array. They name a port on the local machine, so the tests depend on
// tags, counts and titles and not on any picture arriving.
QJsonArray addresses(int count) {
    QJsonArray a;
    for (int i = 0; i < count; ++i) {
        a.append(QStringLiteral("http://127.0.0.1:1/none/%1.jpg").arg(i));
    }
    return a;
}
}  // namespace

// Each test builds a record from the fixture's base record plus a few overrides, pushes a real
// detail page through open() and then reads the page's widgets, the fixture's sandbox server or
// the top of the navigation stack. Slots ending in _data feed rows to the test of the same name.
// Opening, closing and navigation are mostly awaited with the QTRY macros, while layout and text
// are compared at once.
class OrderInfoTest : public QObject {
    Q_OBJECT
    orderstest::Fixture f;

    // The title, record and flag are set before the push, so the page has them when it appears.
    // The returned pointer belongs to a page already on the stack, so callers do not delete it.
    // Calling it twice in one test stacks the second page over the first.
    OrderInfoViewController* open(const QJsonObject& record, bool flag = false) {
        auto* detail = new OrderInfoViewController;
        detail->setTitle("订单详情");
        detail->setOrderInfo(record);
        if (flag) {
            detail->setFlag("list");
        }
        ui::ScreenPush::push(f.nav->topViewController(), detail);
        // QTRY_VERIFY contains a bare return on failure, which does not compile in a function that
        // returns a pointer, hence the void lambda. A page that does not appear marks the test
        // failed, but control still comes back here and the caller goes on with the pointer.
        [&] { QTRY_VERIFY(detail->isVisible()); }();
        return detail;
    }
    // Counts lit step images wherever they stand, so the result alone does not show that they are
    // the first ones. An image without the "lit" property counts as unlit, because an invalid
    // QVariant converts to false.
    static int litSteps(OrderInfoViewController* d) {
        int lit = 0;
        for (int i = 0; i < OrderInfoViewController::kStepCount; ++i) {
            lit += d->stepImage(i)->property("lit").toBool() ? 1 : 0;
        }
        return lit;
    }

private Q_SLOTS:
    // Qt Test runs init and cleanup around each data row, not just around each test function, so
    // no row inherits pages, requests or alerts from the row before it.
    void init() { f.setUpOrders(); }
    void cleanup() { f.tearDown(); }

    // Amounts in 万 with separators, terms with their unit, the commission.
    void texts_data() {
        QTest::addColumn<QJsonObject>("overrides");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("term");
        QTest::addColumn<QString>("commission");
        // With no overrides this row pins what the base record shows. The other rows repeat these
        // texts for whatever they leave alone.
        QTest::newRow("500 万") << QJsonObject{} << "贷款金额  500.00 万"
                                << "贷款期限  12 月"
                                << "￥ 6000.00";
        // The amount is the raw value divided by 1000000: 1234500000 becomes 1,234.50. The
        // commission comes from a separate field, so it stays at 6000.00 here.
        QTest::newRow("thousands")
            << QJsonObject{{"i_money", "1234500000"}} << "贷款金额  1,234.50 万"
            << "贷款期限  12 月"
            << "￥ 6000.00";
        // The loan type picks the unit and the deadline gives the number: "1" means 日, so a
        // deadline of "30" reads 30 日. The base record yields 月.
        QTest::newRow("days") << QJsonObject{{"loantype", "1"}, {"i_deadline", "30"}}
                              << "贷款金额  500.00 万"
                              << "贷款期限  30 日"
                              << "￥ 6000.00";
        QTest::newRow("years") << QJsonObject{{"loantype", "3"}} << "贷款金额  500.00 万"
                               << "贷款期限  12 年"
                               << "￥ 6000.00";
        // An empty type falls to 年, the same unit as "3", and not to the 月 of the base record.
        QTest::newRow("empty loantype") << QJsonObject{{"loantype", ""}} << "贷款金额  500.00 万"
                                        << "贷款期限  12 年"
                                        << "￥ 6000.00";
        // JSON nulls must neither break the page nor leave blanks: both sums read 0.00, and a null
        // type gives 年 like the empty one.
        QTest::newRow("missing") << QJsonObject{{"loantype", QJsonValue()},
                                                {"i_money", QJsonValue()},
                                                {"money", QJsonValue()}}
                                 << "贷款金额  0.00 万"
                                 << "贷款期限  12 年"
                                 << "￥ 0.00";
        // The same fields as JSON numbers instead of strings. 12345000000 / 1000000 gives
        // 12,345.00, and the raw value does not fit in 32 bits, so a conversion through int would
        // spoil it. The commission is not scaled: 12.5 becomes 12.50.
        QTest::newRow("numbers") << QJsonObject{{"i_money", 12345000000.0}, {"money", 12.5}}
                                 << "贷款金额  12,345.00 万"
                                 << "贷款期限  12 月"
                                 << "￥ 12.50";
    }
    void texts() {
        QFETCH(QJsonObject, overrides);
        QFETCH(QString, amount);
        QFETCH(QString, term);
        QFETCH(QString, commission);
        OrderInfoViewController* d = open(orderstest::Fixture::record(overrides));
        QCOMPARE(d->dkmoney()->text(), amount);
        QCOMPARE(d->dkmouth()->text(), term);
        QCOMPARE(d->yongjin()->text(), commission);
        // The figure is purple, the unit "万" is not.
        const auto runs = d->dkmoney()->runs();
        // Text equality says nothing about colour, so the coloured runs are checked one by one:
        // the label first, the purple figure second, the unit last.
        QCOMPARE(runs.first().text, QString("贷款金额"));
        QCOMPARE(runs.at(1).color, QColor(123, 26, 217));
        QCOMPARE(runs.last().text, QString("万"));
        // No row overrides the two rates, so both lines must read the same whatever happens to the
        // amount, the term or the commission.
        QCOMPARE(d->kdcp()->text(), QString("成单利率  1.2 %"));
        QCOMPARE(d->kdscp()->text(), QString("手续费率  0.5 %"));
        // Drawn whole, and every figure (amount, steps) named for a screen reader.
        const QStringList findings = testsupport::layoutcheck::findings(d);
        QVERIFY2(findings.isEmpty(), qPrintable(findings.join(u'\n')));
    }

    // The four rate layouts.
    void rates_data() {
        // In both fields "0" shows a rate and "1" hides it: iscp governs the deal rate and
        // isservice the service fee. The expected layout travels as an int and is cast back to the
        // enum in the test.
        QTest::addColumn<QString>("iscp");
        QTest::addColumn<QString>("isservice");
        QTest::addColumn<int>("layout");
        QTest::newRow("both") << "0"
                              << "0" << int(Layout::Both);
        QTest::newRow("deal only") << "0"
                                   << "1" << int(Layout::DealOnly);
        QTest::newRow("fee only") << "1"
                                  << "0" << int(Layout::FeeOnly);
        QTest::newRow("none") << "1"
                              << "1" << int(Layout::None);
    }
    void rates() {
        QFETCH(QString, iscp);
        QFETCH(QString, isservice);
        QFETCH(int, layout);
        const QJsonObject record =
            orderstest::Fixture::record({{"iscp", iscp}, {"isservice", isservice}});
        // The static function is checked on the record first, without a page. A wrong choice of
        // layout then fails here, apart from a wrong placing of the labels further down.
        QCOMPARE(int(OrderInfoViewController::rateLayout(record)), layout);
        // A page from the base record, which shows both rates, serves as the yardstick. Its height
        // is measured rather than written down, and it stays on the stack under the page being
        // tested.
        OrderInfoViewController* both = open(orderstest::Fixture::record());
        const int fullHeight = both->productView()->height();
        OrderInfoViewController* d = open(record);
        switch (Layout(layout)) {
            case Layout::Both:
                QVERIFY(d->kdcp()->isVisible() && d->kdscp()->isVisible());
                // Two rates share one row: the same y, with the fee starting at the x of the term
                // so that it sits in the right column.
                QCOMPARE(d->kdscp()->y(), d->kdcp()->y());
                QCOMPARE(d->kdscp()->x(), d->dkmouth()->x());
                QVERIFY(d->kdscp()->alignment() & Qt::AlignRight);
                break;
            case Layout::DealOnly:
                QVERIFY(d->kdcp()->isVisible());
                QVERIFY(!d->kdscp()->isVisible());
                break;
            case Layout::FeeOnly:
                QVERIFY(!d->kdcp()->isVisible());
                QVERIFY(d->kdscp()->isVisible());
                // Alone, the fee takes over the place of the hidden deal rate, so its geometry
                // must match exactly and its text turns from right to left alignment.
                QCOMPARE(d->kdscp()->geometry(), d->kdcp()->geometry());
                QVERIFY(d->kdscp()->alignment() & Qt::AlignLeft);
                break;
            case Layout::None:
                QVERIFY(!d->kdcp()->isVisible() && !d->kdscp()->isVisible());
                // With neither rate the empty row is taken out, which makes the product view
                // shorter by one row height.
                QCOMPARE(d->productView()->height(),
                         fullHeight - OrderInfoViewController::kRowHeight);
                // The dividing line has to move up with the shorter view. QRect::bottom() is y +
                // height - 1, so a line on the last pixel row of the view ends at height - 1.
                QCOMPARE(d->productViewLine()->geometry().bottom(), d->productView()->height() - 1);
                break;
        }
        // One rate still needs the row, so the other three layouts keep the full height.
        if (Layout(layout) != Layout::None) {
            QCOMPARE(d->productView()->height(), fullHeight);
        }
    }

    // "proccess" ÷ 10 − 1 lights the steps up to it.
    void steps_data() {
        QTest::addColumn<QJsonValue>("proccess");
        QTest::addColumn<int>("lit");
        QTest::newRow("10") << QJsonValue("10") << 1;
        // The division drops the remainder: 35 / 10 = 3, minus 1 gives index 2, so steps 0, 1 and
        // 2 are lit, three in all.
        QTest::newRow("35") << QJsonValue("35") << 3;
        QTest::newRow("60") << QJsonValue("60") << 6;
        // 0 / 10 - 1 gives -1, an index before the first step, so nothing is lit. A missing value
        // ends the same way.
        QTest::newRow("0") << QJsonValue("0") << 0;
        QTest::newRow("missing") << QJsonValue() << 0;
        QTest::newRow("a number") << QJsonValue(40) << 4;
    }
    void steps() {
        QFETCH(QJsonValue, proccess);
        QFETCH(int, lit);
        OrderInfoViewController* d = open(orderstest::Fixture::record({{"proccess", proccess}}));
        QCOMPARE(litSteps(d), lit);
        // The count covers the images, this loop the labels by position: the first ones up to the
        // count are white and the rest brown. With "35", labels 0 to 2 are white and label 3
        // onwards is brown.
        for (int i = 0; i < OrderInfoViewController::kStepCount; ++i) {
            const QColor colour = d->stepLabel(i)->palette().color(QPalette::WindowText);
            QCOMPARE(colour, i < lit ? QColor(Qt::white) : QColor(0xBF, 0x88, 0x55));
        }
    }

    // The breakdown: the order number, one row per entry; it opens and closes.
    void breakdown_data() {
        QTest::addColumn<QJsonObject>("overrides");
        QTest::addColumn<int>("height");
        // The order number alone takes 30. The single entry of the base record adds 50 and makes
        // 80.
        QTest::newRow("one entry") << QJsonObject{} << 80;
        QTest::newRow("empty") << QJsonObject{{"show", QJsonObject{{"moneydetail", QJsonArray()}}}}
                               << 30;
        // A null "show" object must give the same height as an empty list of entries inside it.
        QTest::newRow("missing") << QJsonObject{{"show", QJsonValue()}} << 30;
    }
    void breakdown() {
        QFETCH(QJsonObject, overrides);
        QFETCH(int, height);
        OrderInfoViewController* d = open(orderstest::Fixture::record(overrides));
        // The height is already final while the panel is closed, so it can be compared before the
        // first tap.
        QCOMPARE(d->itemGp()->height(), height);
        QVERIFY(!d->yongjinPanel()->isVisible());
        QVERIFY(f.showsText("订单编号1001") || !d->itemGp()->isVisible());
        f.tap("yongjinButton");
        QTRY_VERIFY(d->isShowPanel());
        // Once open, the group of rows must rest at the top of its parent.
        QCOMPARE(d->itemGp()->y(), 0);
        QVERIFY(f.showsText("订单编号1001"));
        f.tap("yongjinButton");
        QTRY_VERIFY(!d->isShowPanel());
        // This check does not wait, so the panel must already be hidden when isShowPanel() turns
        // false.
        QVERIFY(!d->yongjinPanel()->isVisible());
    }

    // The breakdown's bar tells a reader whether it is open, as its drawn arrow (▼, ▲) shows,
    // and the arrow itself is not read.
    void aReaderHearsTheBreakdownOpenOrClosed() {
        OrderInfoViewController* d = open(orderstest::Fixture::record({}));
        auto* bar = d->findChild<QWidget*>(QStringLiteral("yongjinButton"));
        // Walks the names a screen reader would get from the whole page and looks for an arrow
        // anywhere inside them, so an arrow appended to a longer name counts too.
        const auto arrowRead = [d] {
            for (const QString& name : testsupport::reader::names(d)) {
                if (name.contains(QStringLiteral("▼")) || name.contains(QStringLiteral("▲"))) {
                    return true;
                }
            }
            return false;
        };
        // The bar needs the keyboard focus first, because the Return presses below go to whatever
        // holds it.
        QVERIFY(f.tabTo(bar));
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(bar);
        QCOMPARE(reader->role(), QAccessible::Button);
        QCOMPARE(reader->text(QAccessible::Name), QStringLiteral("佣金明细"));
        QVERIFY(reader->state().expandable);
        QVERIFY(!reader->state().expanded);
        QVERIFY(!arrowRead());
        // The listener is created after the closed state has been checked, so its count covers
        // just the two presses that follow.
        testsupport::reader::Heard heard;
        f.press(Qt::Key_Return);
        QTRY_VERIFY(d->isShowPanel());
        QVERIFY(QAccessible::queryAccessibleInterface(bar)->state().expanded);
        // One toggle must announce exactly one state change. A second event would make a reader
        // repeat itself, and none would leave the user unaware that the breakdown opened.
        QCOMPARE(heard.count(bar, QAccessible::StateChanged), 1);
        QVERIFY(!arrowRead());
        f.press(Qt::Key_Return);
        QTRY_VERIFY(!d->isShowPanel());
        QVERIFY(!QAccessible::queryAccessibleInterface(bar)->state().expanded);
        QCOMPARE(heard.count(bar, QAccessible::StateChanged), 2);
    }

    // Opened from the keyboard, the breakdown keeps the keys with its bar: Tab and Backtab reach
    // no photo under its mask, Return closes it as a tap does, Escape too.
    void theOpenBreakdownKeepsTheKeys() {
        // The photos give Tab somewhere else to go. Without other places to land on, the focus
        // staying on the bar would prove little.
        const QJsonArray imgs{
            QJsonObject{{"key", "idcard"}, {"title", "身份证"}, {"data", addresses(3)}}};
        OrderInfoViewController* d = open(orderstest::Fixture::record({{"imgs", imgs}}));
        auto* bar = d->findChild<QWidget*>(QStringLiteral("yongjinButton"));
        // Each pass opens the breakdown with Return and closes it with a different key. The second
        // pass also shows that it can be opened again after the first close.
        for (const Qt::Key close : {Qt::Key_Return, Qt::Key_Escape}) {
            QVERIFY(f.tabTo(bar));
            f.press(Qt::Key_Return);
            QTRY_VERIFY(d->isShowPanel());
            // Forwards twice and then backwards: the focus must stay on the bar in both
            // directions, and not just for the first press.
            for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Backtab}) {
                f.press(key);
                QCOMPARE(f.focused(), bar);
            }
            f.press(close);
            QTRY_VERIFY(!d->isShowPanel());
            // Closing must leave the focus on the bar, so a keyboard user goes on from the same
            // place.
            QCOMPARE(f.focused(), bar);
        }
        // With the breakdown closed the keys are released, and an ordinary Tab moves on from the
        // bar.
        f.press(Qt::Key_Tab);
        QVERIFY(f.focused() != bar);
    }

    // Photo groups: four thumbnails a row, a group without photos 60 high; the viewer opens on
    // the tapped photo of its group, and never names a photo outside it.
    void photoGroups() {
        const QJsonArray imgs{
            QJsonObject{{"key", "idcard"}, {"title", "身份证"}, {"data", addresses(3)}},
            QJsonObject{{"key", "income"}, {"title", "收入证明"}, {"data", addresses(8)}},
            QJsonObject{{"key", "house"}, {"title", "房产证"}, {"data", QJsonArray()}}};
        OrderInfoViewController* d = open(orderstest::Fixture::record({{"imgs", imgs}}));
        QCOMPARE(d->groupHeaders().size(), 3);
        QCOMPARE(d->groupHeaders().at(2)->height(), 60);
        // The width and height of one grid cell, four to a row after 60 pixels of margin. A screen
        // 320 wide gives (320 - 60) / 4 = 65.
        const int p = (platform::Device::screenSize().width() - 60) / 4;
        // Three photos fill one row, so the height is 50 for the heading plus one cell: 115 on a
        // screen 320 wide.
        QCOMPARE(d->groupHeaders().at(0)->height(), 50 + p - 10 + 10);
        // Tags start at 500 for the first group and, after a group this small, at 600 for the
        // second, with the photo's index added. Three photos therefore end at 502, and 503 must
        // find nothing.
        QVERIFY(d->thumbnail(500) && d->thumbnail(502) && !d->thumbnail(503));
        QVERIFY(d->thumbnail(600) && d->thumbnail(607));
        // Tag 605 is index 5 of its group, which with four to a row means second row, second
        // column: one cell right of 35 and one cell below 50.
        QCOMPARE(d->thumbnail(605)->geometry().topLeft(), QPoint(35 + p, 50 + p));

        d->tappedWithObject(d->thumbnail(605));
        ui::PhotoGroupViewer* viewer = d->viewer();
        QVERIFY(viewer && viewer->isVisible());
        // The title counts from 1, so index 5 reads 6/8.
        QCOMPARE(viewer->titleLabel()->text(), QString("收入证明(6/8)"));
        QCOMPARE(viewer->count(), 8);
        viewer->myScrollView()->scrollToPage(7, false);
        // Pages run from 0 to 7 here, so page 9 does not exist. The title must stop at 8/8 instead
        // of naming a tenth photo.
        Q_EMIT viewer->myScrollView()->currentPageChanged(9);  // pulled past the last photo
        QCOMPARE(viewer->titleLabel()->text(), QString("收入证明(8/8)"));
        viewer->tapImageViewTappedWithObject(viewer->page(7));
        // Closing hides the viewer without destroying it. The same pointer is used again for the
        // openings below.
        QVERIFY(!viewer->isVisible());
        // From the keyboard: Left turns back a photo, Escape closes as a tap on it does.
        d->tappedWithObject(d->thumbnail(605));
        QVERIFY(viewer->isVisible());
        f.press(Qt::Key_Escape);  // the first key gives the viewer the focus and answers it
        QVERIFY(!viewer->isVisible());
        d->tappedWithObject(d->thumbnail(605));
        // Here the viewer gets the focus explicitly, so Left reaches it directly. The photo opened
        // is again 6/8, and one step back gives 5/8.
        viewer->setFocus(Qt::PopupFocusReason);
        f.press(Qt::Key_Left);
        QTRY_COMPARE(viewer->titleLabel()->text(), QString("收入证明(5/8)"));
        f.press(Qt::Key_Return);
        QVERIFY(!viewer->isVisible());
        // Hidden, it takes no touch; a tap on another group opens that group.
        d->tappedWithObject(d->thumbnail(501));
        // Tag 501 is index 1 of the first group. Title and total must both come from the new
        // group, with nothing left over from the eight photos shown before.
        QCOMPARE(viewer->titleLabel()->text(), QString("身份证(2/3)"));
        // The viewer leaves with the page.
        QPointer<ui::PhotoGroupViewer> guard(viewer);
        f.nav->popViewController(false);
        QTRY_VERIFY(!guard);
    }

    // A group of more than a hundred photos does not share tags with the next group.
    void largeGroupKeepsItsTags() {
        const QJsonArray imgs{
            QJsonObject{{"key", "a"}, {"title", "流水"}, {"data", addresses(120)}},
            QJsonObject{{"key", "b"}, {"title", "合同"}, {"data", addresses(2)}}};
        OrderInfoViewController* d = open(orderstest::Fixture::record({{"imgs", imgs}}));
        // 120 photos take the tags 500 to 619, beyond the first hundred. The next group therefore
        // starts at the next free hundred, 700. With a fixed hundred per group it would start at
        // 600 and clash with photos 101 to 120.
        QVERIFY(d->thumbnail(500 + 119));
        QVERIFY(d->thumbnail(700) && d->thumbnail(701));
        // The tag has to lead back to its group as well: 619 belongs to the long group as its last
        // photo, not to a second group that starts at 600.
        d->tappedWithObject(d->thumbnail(619));
        QCOMPARE(d->viewer()->titleLabel()->text(), QString("流水(120/120)"));
        d->tappedWithObject(d->thumbnail(701));
        QCOMPARE(d->viewer()->titleLabel()->text(), QString("合同(2/2)"));
    }

    // "修改" only for "isedit" "1"; "0" makes editing do nothing.
    void editButton_data() {
        QTest::addColumn<QJsonValue>("isedit");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("edits");
        QTest::newRow("1") << QJsonValue("1") << true << true;
        QTest::newRow("0") << QJsonValue("0") << false << false;
        // Showing the button and allowing the edit are separate rules. Any value but "1" hides the
        // button, yet "2" and a missing value still let orderEidt() go ahead.
        QTest::newRow("2") << QJsonValue("2") << false << true;
        QTest::newRow("missing") << QJsonValue() << false << true;
    }
    void editButton() {
        QFETCH(QJsonValue, isedit);
        QFETCH(bool, shown);
        QFETCH(bool, edits);
        f.signIn();
        OrderInfoViewController* d = open(orderstest::Fixture::record({{"isedit", isedit}}));
        platform::BarButtonItem* right = d->navigationItem()->rightBarButtonItem();
        QCOMPARE(right != nullptr, shown);
        if (right) {
            QCOMPARE(right->title(), QString("修改"));
        }
        // Called directly, because in two of the rows the edit is allowed although there is no
        // button to press.
        d->orderEidt();
        if (!edits) {
            QCOMPARE(f.server->requestCount("/product2/detail"), 0);
            return;
        }
        QTRY_VERIFY(f.top<orders::OrderEditViewController>());
        // The page asks the server for the product by its number, and the edit page opens on the
        // answer. Both ends are checked: the number sent and the number in the record handed over.
        QCOMPARE(f.server->lastRequest("/product2/detail").queryValue("productnum"),
                 QString("1001"));
        auto* edit = f.top<orders::OrderEditViewController>();
        QCOMPARE(edit->title(), QString("编辑订单"));
        QCOMPARE(core::jsonText(edit->productInfo(), "productnum"), QString("1001"));
        QVERIFY(f.overlaysClear());
    }

    // An order the service reports as refused, cancelled or done offers no editing, whatever
    // its "isedit": neither "修改" nor "修改订单" in the menu, and editing sends nothing. A
    // refused or cancelled one offers no cancel either: "订单操作" says there is nothing to do.
    void noEditingOnceClosed_data() {
        QTest::addColumn<QJsonObject>("overrides");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<bool>("menu");
        QTest::newRow("open") << QJsonObject{} << true << true;
        QTest::newRow("refused") << QJsonObject{{"status", "-3"}} << false << false;
        QTest::newRow("cancelled") << QJsonObject{{"status", "-2"}} << false << false;
        // At "60" editing ends but cancelling is still offered, so the menu opens without its edit
        // row. The next row, "50", marks the other side of that limit.
        QTest::newRow("done") << QJsonObject{{"proccess", "60"}} << false << true;
        QTest::newRow("fifth step") << QJsonObject{{"proccess", "50"}} << true << true;
    }
    void noEditingOnceClosed() {
        QFETCH(QJsonObject, overrides);
        QFETCH(bool, editable);
        QFETCH(bool, menu);
        f.signIn();
        // Forcing the flag to "1" makes sure that a missing edit button is due to the status or
        // the progress, not to the flag.
        overrides.insert("isedit", "1");
        OrderInfoViewController* d = open(orderstest::Fixture::record(overrides));
        QCOMPARE(d->navigationItem()->rightBarButtonItem() != nullptr, editable);
        f.tap("moreButton");
        if (menu) {
            QTRY_VERIFY(d->menuList() && d->menuList()->isVisible());
            // The menu must agree with the navigation bar: the edit row is there exactly when the
            // button is.
            QCOMPARE(f.visible<QPushButton>("editBtn") != nullptr, editable);
            if (editable) {
                f.tap("editBtn");
                QTRY_VERIFY(f.top<orders::OrderEditViewController>());
                return;
            }
            f.tap("closeBtn");
            QTRY_VERIFY(!d->menuList());
        } else {
            QTRY_COMPARE(f.alertMessages(), QStringList{OrderInfoViewController::kNoActionText});
            QVERIFY(!d->menuList());
            f.answerAlert();
        }
        // Hiding the buttons is not enough, so the edit is also called directly. The requests are
        // settled before counting, which lets a late one still show up.
        d->orderEidt();
        f.settleRequests();
        QCOMPARE(f.server->requestCount("/product2/detail"), 0);
    }

    // "订单操作" offers only what the order still allows, its rows at the bottom of the window;
    // an order that allows neither editing nor cancelling opens no menu and says so, sending
    // nothing.
    void theMenuOffersWhatTheOrderAllows_data() {
        QTest::addColumn<QJsonObject>("overrides");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("open") << QJsonObject{} << QStringList{"editBtn", "cancelBtn"};
        // Each of the two flags removes its own row and leaves the other, while the remaining rows
        // below remove both and expect the message instead of a menu.
        QTest::newRow("not editable") << QJsonObject{{"isedit", "0"}} << QStringList{"cancelBtn"};
        QTest::newRow("no longer cancellable")
            << QJsonObject{{"iscancel", "0"}} << QStringList{"editBtn"};
        QTest::newRow("已完成") << QJsonObject{{"proccess", "60"},
                                               {"isedit", "0"},
                                               {"iscancel", "0"}}
                                << QStringList{};
        QTest::newRow("cancelled here")
            << QJsonObject{{"status", "-2"}, {"isedit", "0"}, {"iscancel", "0"}} << QStringList{};
        // The status outweighs the flag: a refused order offers no cancel even though its record
        // says "1".
        QTest::newRow("refused, still flagged cancellable")
            << QJsonObject{{"status", "-3"}, {"iscancel", "1"}} << QStringList{};
    }
    void theMenuOffersWhatTheOrderAllows() {
        QFETCH(QJsonObject, overrides);
        QFETCH(QStringList, rows);
        f.signIn();
        OrderInfoViewController* d = open(orderstest::Fixture::record(overrides));
        f.click(d->findChild<QPushButton*>("moreButton"));
        if (rows.isEmpty()) {
            QTRY_COMPARE(f.alertMessages(), QStringList{OrderInfoViewController::kNoActionText});
            QVERIFY(!d->menuList());
            f.answerAlert();
            QVERIFY(f.overlaysClear());
            QCOMPARE(f.top<OrderInfoViewController>(), d);
            f.settleRequests();
            QCOMPARE(f.server->requestCount("/product2/detail"), 0);
            return;
        }
        QTRY_VERIFY(d->menuList() && d->menuList()->isVisible());
        QVERIFY(!f.topAlert());
        QStringList shown;
        // The names are tried in the same order as the data rows list them, because QCOMPARE on
        // string lists also compares the order.
        for (const char* name : {"editBtn", "cancelBtn"}) {
            if (f.visible<QPushButton>(name)) {
                shown.append(QString::fromLatin1(name));
            }
        }
        QCOMPARE(shown, rows);
        QVERIFY(f.visible<QPushButton>("closeBtn"));
        // Menus with one or two rows must both end on the window's last pixel row, which is height
        // - 1 because QRect::bottom() is inclusive.
        QCOMPARE(d->menuList()->geometry().bottom(), d->menuList()->parentWidget()->height() - 1);
        // A menu that offers cancelling is left through its cancel row, which has to open the
        // cancel page. Otherwise the close button must take the menu away.
        if (rows.contains("cancelBtn")) {
            f.click(f.visible<QPushButton>("cancelBtn"));
            QTRY_VERIFY(f.top<orders::OrderCancleViewController>());
        } else {
            f.click(f.visible<QPushButton>("closeBtn"));
            QTRY_VERIFY(!d->menuList());
        }
    }

    // A refused product leaves the page as it was.
    void editFails() {
        // The sandbox server refuses this product number, so the edit request comes back with an
        // error. The page must show the server's message, drop its overlays and stay on top.
        OrderInfoViewController* d = open(
            orderstest::Fixture::record({{"productnum", sandbox::DemoProducts::kRefusedProduct}}));
        d->orderEidt();
        QTRY_COMPARE(f.alertMessages(), QStringList({sandbox::DemoProducts::kRefusedMessage}));
        QVERIFY(f.overlaysClear());
        QCOMPARE(f.top<OrderInfoViewController>(), d);
    }

    // The menu over a mask: cancel opens "取消原因"; both leave the window when the menu
    // closes or the page goes.
    void menu() {
        OrderInfoViewController* d = open(orderstest::Fixture::record());
        f.tap("moreButton");
        QVERIFY(d->menuList() && d->menuList()->isVisible());
        QVERIFY(d->mask() && d->mask()->isVisible());
        // With both rows on offer the menu has its full height, so its top lies exactly that far
        // above the window's lower edge.
        QCOMPARE(d->menuList()->y(),
                 d->menuList()->parentWidget()->height() - OrderInfoViewController::kMenuHeight);
        f.tap("cancelBtn");
        QTRY_VERIFY(f.top<orders::OrderCancleViewController>());
        QCOMPARE(f.top<orders::OrderCancleViewController>()->title(), QString("取消原因"));
        QTRY_VERIFY(!d->mask() && !d->menuList());

        // A menu opened before the order could no longer be cancelled: its "取消订单" says
        // why, closes the menu and opens nothing.
        OrderInfoViewController* done = open(orderstest::Fixture::record());
        done->orderMore();
        // Swaps the record under the open menu, which still shows its cancel row. The tap
        // therefore has to check the current record, not the one the menu was built from.
        done->showRecord(orderstest::Fixture::record({{"iscancel", "0"}}));
        f.tap("cancelBtn");
        QTRY_COMPARE(f.alertMessages(), QStringList{OrderInfoViewController::kCannotCancelText});
        QCOMPARE(f.top<OrderInfoViewController>(), done);
        QTRY_VERIFY(!done->menuList());
        f.answerAlert();
        // The menu opens again although cancelling is now ruled out, because the record can still
        // be edited. With neither allowed, the message would appear in place of the menu.
        done->orderMore();
        QPointer<QWidget> menu(done->menuList());
        QVERIFY(menu);
        f.nav->popViewController(false);
        QTRY_VERIFY(!menu);
    }

    // Sign-out clears the window's masks and sheets: the menu, its mask and the viewer go,
    // and the page opens them afresh afterwards.
    void sessionEndClearsOverlays() {
        const QJsonArray imgs{
            QJsonObject{{"key", "idcard"}, {"title", "身份证"}, {"data", addresses(2)}}};
        OrderInfoViewController* d = open(orderstest::Fixture::record({{"imgs", imgs}}));
        d->tappedWithObject(d->thumbnail(500));
        d->orderMore();
        QVERIFY(d->viewer() && d->menuList() && d->mask());
        // Removes the overlays from the window itself, without going through the page that opened
        // them. The page has to notice that they are gone.
        f.shownWindow()->removeOverlays(platform::OverlayKind::Loading |
                                        platform::OverlayKind::Blocker |
                                        platform::OverlayKind::Mask | platform::OverlayKind::Sheet |
                                        platform::OverlayKind::Hud);
        // The page's accessors must become null. A pointer kept to a removed overlay would be used
        // again by the taps that follow.
        QTRY_VERIFY(!d->viewer() && !d->menuList() && !d->mask());
        d->tappedWithObject(d->thumbnail(501));
        QVERIFY(d->viewer() && d->viewer()->isVisible());
        QCOMPARE(d->viewer()->titleLabel()->text(), QString("身份证(2/2)"));
        d->orderMore();
        QVERIFY(d->menuList() && d->menuList()->isVisible());
    }

    // setJinDu: the banner for the consultant's cancel or the refusal, and no more "修改".
    void banner_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("cancelled") << "-2" << OrderInfoViewController::kCancelledText;
        QTest::newRow("refused") << "-3"
                                 << "征信不符";
    }
    void banner() {
        QFETCH(QString, status);
        QFETCH(QString, text);
        OrderInfoViewController* d = open(orderstest::Fixture::record());
        // The page starts with an open order and its edit button, so the check at the end shows
        // that the button was removed and not simply absent from the start.
        QVERIFY(d->navigationItem()->rightBarButtonItem());
        // Both rows carry a refusal reason, but it is the banner text for "-3" alone. For "-2" the
        // fixed cancellation text must win.
        d->setOrderInfo(orderstest::Fixture::record(
            {{"status", status}, {"iscancel", "0"}, {"refusereason", "征信不符"}}));
        d->setJinDu();
        QVERIFY(d->cancelView()->isVisible());
        QCOMPARE(d->cancelBanner()->text(), text);
        QCOMPARE(d->cancelBanner()->geometry().top(), 35);
        // The banner takes the place of the steps, so their markers have to be hidden.
        QVERIFY(!d->stepMarker(0)->isVisible());
        QVERIFY(!d->navigationItem()->rightBarButtonItem());
        QVERIFY(f.showsText(text));
    }

    // A record that lacks nearly everything still opens.
    void sparseRecord() {
        OrderInfoViewController* d = open(QJsonObject{{"orderid", "A"}});
        QCOMPARE(d->dkmoney()->text(), QString("贷款金额  0.00 万"));
        QCOMPARE(litSteps(d), 0);
        QVERIFY(!d->cancelView()->isVisible());
        // Fields that are present but empty or null are a different case from absent ones, and the
        // page must open with them too.
        OrderInfoViewController* e = open(orderstest::Fixture::record(
            {{"product_title", ""}, {"product_cp", ""}, {"status", QJsonValue()}}));
        QCOMPARE(e->header()->productName()->text(), QString());
    }

    // The chat takes the order's group, or none.
    void supportChat_data() {
        QTest::addColumn<QJsonValue>("kefu");
        QTest::addColumn<QString>("group");
        QTest::newRow("own group")
            << QJsonValue(QJsonObject{{"kf_team_code", "kf_fangdi"}}) << "kf_fangdi";
        // Without a "kefu" object the group is an empty string, and the chat page must open all
        // the same.
        QTest::newRow("none") << QJsonValue() << "";
    }
    void supportChat() {
        QFETCH(QJsonValue, kefu);
        QFETCH(QString, group);
        f.signIn();
        OrderInfoViewController* d = open(orderstest::Fixture::record({{"kefu", kefu}}));
        f.tap("askButton");
        auto* chat =
            qobject_cast<kits::supportchat::SupportChatViewController*>(f.nav->topViewController());
        QVERIFY(chat);
        QCOMPARE(chat->options().groupId, group);
        QCOMPARE(chat->options().goods->goodsType, QString("1"));
        QCOMPARE(chat->options().goods->clientGoodsType, QString("1"));
        QCOMPARE(chat->options().goods->id, QString("1001"));
        Q_UNUSED(d);
    }

    // With a flag, "返回" goes to the stack's second screen.
    void flagBack() {
        auto* second = new platform::ViewController;
        ui::ScreenPush::push(f.nav->topViewController(), second);
        // Puts a further screen between the second one and the detail. An ordinary step back would
        // land on it, so arriving at the second screen proves that the flag took effect.
        ui::ScreenPush::push(second, new platform::ViewController);
        OrderInfoViewController* d = open(orderstest::Fixture::record(), true);
        platform::BarButtonItem* back = d->navigationItem()->leftBarButtonItem();
        QVERIFY(back);
        QCOMPARE(back->title(), QString("返回"));
        Q_EMIT back->triggered();
        QTRY_COMPARE(f.nav->topViewController(), second);
    }

    // The registered route makes the real page, as notifications and the valuation records
    // open it.
    void route() {
        platform::ViewController* screen = ui::routes::orderInfo(orderstest::Fixture::record());
        QVERIFY(qobject_cast<OrderInfoViewController*>(screen));
        // This page was not pushed onto a stack, so the test still owns it and deletes it itself.
        delete screen;
    }
};

// Generates main() with a GUI application, which the widgets need. The .moc include below belongs
// to it, because the class with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(OrderInfoTest)
#include "tst_orderinfo.moc"
