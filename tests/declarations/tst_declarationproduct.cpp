/*
 * Exercises the screen on which a declaration's products are chosen, from the sorted list to the
 * hand-over to the photo form. open sets up the fixture and pushes the screen over a given list;
 * the tests then choose through each row's mark, by tap, keyboard or screen reader. The screen
 * keeps the chosen numbers in the order chosen, and its count, band and button follow from them.
 * Row numbers refer to the list as sorted by the screen, not as passed in, so expected values are
 * read back from dataSource. Tapping a row outside its mark opens the product's detail instead.
 */
#include <QLabel>
#include <QPushButton>

#include "core/AppConfig.h"
#include "declarations/DeclarationApplyViewController.h"
#include "declarations/DeclarationProductInfoViewController.h"
#include "declarations/DeclarationProductViewController.h"
#include "declarations/DeclarationsTestSupport.h"
#include "platform/AttributedLabel.h"
#include "platform/GradientView.h"
#include "platform/ImageNamed.h"
#include "platform/PlainLabel.h"
#include "platform/TableView.h"
#include "products/ProductTableViewCell.h"
#include "support/Reader.h"
#include "support/TestEnvironment.h"
#include "ui/EmptyStateView.h"
#include "ui/PhotoSection.h"
#include "ui/ProductHeader.h"
#include "ui/ScreenPush.h"
#include "ui/web/PlainWebView.h"

using declarations::DeclarationApplyViewController;
using declarations::DeclarationProductInfoViewController;
using declarations::DeclarationProductViewController;

namespace {

const QString kDetail = QStringLiteral("/product2/detail");

// An undefined rate leaves its key out, whereas a default QJsonValue is null, not undefined, and
// goes in as a null value.
QJsonObject product(const char* num, const QJsonValue& cp, const QJsonValue& scp) {
    QJsonObject p{{"productnum", num}, {"title", QStringLiteral("产品") + num}};
    if (!cp.isUndefined()) {
        p.insert("cp", cp);
    }
    if (!scp.isUndefined()) {
        p.insert("scp", scp);
    }
    return p;
}

// Reduces a list to its product numbers in order, so that two orders can be compared and a failure
// prints readable values.
QStringList numbers(const QJsonArray& products) {
    QStringList out;
    for (const QJsonValue& v : products) {
        out.append(v.toObject().value("productnum").toString());
    }
    return out;
}

// The form's values that this screen only passes on. Index 3 is the big category and the last is
// the rate, both checked again on the next screen.
const QStringList kInfo{"60.00", "12月", "2", "fangdi", "fd_yz", "1.20"};

}  // namespace

// Each test opens its own screen on the shared fixture, and cleanup takes it down again, so no
// choice carries over between tests.
class DeclarationProductTest : public QObject {
    Q_OBJECT
    declarationstest::Fixture f;
    QPointer<DeclarationProductViewController> screen;

    // The choice over list, as the form pushes it.
    void open(const QJsonArray& list, const QString& cptype = QStringLiteral("cp")) {
        // In open(proposals()) the argument is evaluated before this line, so proposals may use
        // only what the fixture offers without this setup.
        f.setUpDeclarations();
        screen = new DeclarationProductViewController;
        screen->setDaikuanInfo(kInfo);
        screen->setCptype(cptype);
        screen->setDataSource(list);
        screen->setImgverify(sandbox::DemoProducts::photoGroups());
        screen->setTitle(QStringLiteral("推荐产品"));
        QVERIFY(ui::ScreenPush::push(f.nav->topViewController(), screen));
        QTRY_VERIFY(screen->isVisible());
    }

    // The catalogue's entries of the need "房产抵押", 60万 (as the product search answers).
    QJsonArray proposals() {
        // Copies the keys this screen works with from the first five products. A key missing from
        // the catalogue stays missing here, because QJsonObject drops undefined values.
        QJsonArray list;
        for (const QJsonObject& p : f.initialCatalogue().products()) {
            list.append(QJsonObject{{"productnum", p.value("productnum")},
                                    {"title", p.value("title")},
                                    {"cp", p.value("cp")},
                                    {"scp", p.value("scp")},
                                    {"cpname", p.value("cpname")},
                                    {"product_cp", p.value("product_cp")},
                                    {"tags", p.value("tags")}});
            if (list.size() == 5) {
                break;
            }
        }
        return list;
    }

    // Gives null when the table has no cell for the row or a cell of another type, so tests wait
    // for the cell before using it.
    products::ProductTableViewCell* cell(int row) const {
        return qobject_cast<products::ProductTableViewCell*>(
            screen->table()->cellForRowAtIndexPath(platform::IndexPath(0, row)));
    }
    void tapMark(int row) {
        // The mark is tapped, not the row, since a tap elsewhere on the row asks for the product's
        // detail.
        QTRY_VERIFY(cell(row));
        f.tapView(cell(row)->selectBtn);
    }
    QPushButton* startButton() const { return screen->findChild<QPushButton*>("startBtn"); }
    QString countText() const {
        return screen->findChild<platform::AttributedLabel*>("resultT")->text();
    }
    // The state and the colour are set apart from each other, so both are checked: a button that
    // is enabled but still grey counts as neither enabled nor grey.
    bool startLooksEnabled() const {
        return startButton()->isEnabled() &&
               startButton()->styleSheet().contains(QStringLiteral("#7b1ad9"));
    }
    bool startLooksGrey() const {
        return !startButton()->isEnabled() &&
               startButton()->styleSheet().contains(QStringLiteral("#cccccc"));
    }

private Q_SLOTS:
    void cleanup() { f.tearDown(); }

    // Lowest value first by the mode's key; equal values keep the reply's order.
    void sortOrder_data() {
        QTest::addColumn<QJsonArray>("list");
        QTest::addColumn<QString>("cptype");
        QTest::addColumn<QStringList>("order");
        // By scp, B comes first with 0.8, and A and C tie at 1.2 and keep their places. By cp the
        // same list gives C 0.1, A 0.5, B 0.9.
        const QJsonArray scpList{product("A", "0.5", "1.2"), product("B", "0.9", "0.8"),
                                 product("C", "0.1", "1.2")};
        QTest::newRow("scp 1.2, 0.8, 1.2") << scpList << "scp" << QStringList{"B", "A", "C"};
        QTest::newRow("cp for cp") << scpList << "cp" << QStringList{"C", "A", "B"};
        QTest::newRow("cp for no mode") << scpList << "" << QStringList{"C", "A", "B"};
        // B has a null cp and C has "abc"; both count as 0 and stay in the order B, C. D follows
        // with 0.5 and A with 1.0.
        QTest::newRow("missing and text read 0")
            << QJsonArray{product("A", "1.0", QJsonValue()), product("B", QJsonValue(), "x"),
                          product("C", "abc", "x"), product("D", 0.5, "x")}
            << "cp" << QStringList{"B", "C", "D", "A"};
        // Texts and numbers are mixed on purpose: 1.5, 2, "10" is the order by value, while
        // compared as text "10" would come before 2.
        QTest::newRow("numbers as numbers")
            << QJsonArray{product("A", 2, 0), product("B", "10", 0), product("C", 1.5, 0)} << "cp"
            << QStringList{"C", "A", "B"};
    }
    void sortOrder() {
        QFETCH(QJsonArray, list);
        QFETCH(QString, cptype);
        QFETCH(QStringList, order);
        QCOMPARE(numbers(DeclarationProductViewController::sorted(list, cptype)), order);
        // The screen lists them in that order.
        open(list, cptype);
        // dataSource returns the list as the screen sorted it, which is what the row numbers in
        // the other tests rely on.
        QCOMPARE(numbers(screen->dataSource()), order);
        QTRY_VERIFY(cell(0));
        QCOMPARE(cell(0)->productName->text(), QStringLiteral("产品") + order.first());
    }

    // Three at most; the limit only refuses adding; the band, the count and the button follow.
    void chooseUpToThree() {
        open(proposals());
        QVERIFY(startLooksGrey());
        QCOMPARE(countText(), QStringLiteral("已选 0 款"));
        auto* band = screen->findChild<platform::GradientView*>("titleBG");
        // With nothing chosen the band waits just above the visible area, moved up by its own
        // height.
        QCOMPARE(band->y(), -DeclarationProductViewController::kBandHeight);

        tapMark(0);
        QCOMPARE(screen->productTotal(), 1);
        QCOMPARE(countText(), QStringLiteral("已选 1 款"));
        QVERIFY(startLooksEnabled());
        // The band slides, so its final position is waited for.
        QTRY_COMPARE(band->y(), 0);
        // Down, the band covers the steps and no row.
        QVERIFY(band->geometry().bottom() < screen->table()->geometry().top());
        QVERIFY(screen->findChild<platform::PlainLabel*>("titleT")->isVisible());
        // The rows are chosen in the order 0, 2, 1, so the order of choice differs from the order
        // on screen.
        tapMark(2);
        tapMark(1);
        QCOMPARE(screen->productTotal(), 3);
        // A fourth product is refused with an alert, and the count, the label and the chosen
        // numbers must all stay as they were.
        tapMark(3);
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlert(), DeclarationProductViewController::kTooMany);
        QCOMPARE(screen->productTotal(), 3);
        QCOMPARE(countText(), QStringLiteral("已选 3 款"));
        QCOMPARE(screen->selectPro().size(), 3);
        QVERIFY(!screen->selectPro().contains(
            screen->dataSource().at(3).toObject().value("productnum").toString()));

        // At three, a chosen one can still be unchosen, and another chosen then.
        tapMark(2);
        QCOMPARE(screen->productTotal(), 2);
        tapMark(3);
        QCOMPARE(screen->productTotal(), 3);
        QVERIFY(!f.topAlert());
        // The choice went 0, 2, 1, then 2 was taken out and 3 added at the end, which leaves 0, 1,
        // 3.
        const QStringList order{
            screen->dataSource().at(0).toObject().value("productnum").toString(),
            screen->dataSource().at(1).toObject().value("productnum").toString(),
            screen->dataSource().at(3).toObject().value("productnum").toString()};
        QCOMPARE(screen->selectPro(), order);

        // Unchoosing all three must undo everything the first choice set off: the label, the
        // button and the band.
        for (int row : {0, 1, 3}) {
            tapMark(row);
        }
        QCOMPARE(screen->productTotal(), 0);
        QCOMPARE(countText(), QStringLiteral("已选 0 款"));
        QVERIFY(startLooksGrey());
        QTRY_COMPARE(band->y(), -DeclarationProductViewController::kBandHeight);
        // The band's title is hidden only some time after the last product is unchosen, so this is
        // polled too.
        QTRY_VERIFY(screen->findChild<platform::PlainLabel*>("titleT")->isHidden());
        // A grey button does nothing.
        screen->start();
        // start() was called directly, past the disabled button, so it has to check for an empty
        // choice by itself.
        QCOMPARE(f.nav->topViewController(), screen.data());
    }

    // Tab reaches each row's mark, Space or Return chooses with it, and 下一步 goes on.
    void marksAnswerTheKeyboard() {
        open(proposals());
        QTRY_VERIFY(cell(1));
        // The accessible name joins 选择 with the product's name, so that the marks can be told
        // apart by ear.
        QVERIFY(f.tabTo(cell(0)->selectBtn));
        const QString first = cell(0)->productName->text();
        QCOMPARE(cell(0)->selectBtn->accessibleName(), QStringLiteral("选择") + first);
        f.press(Qt::Key_Space);
        QCOMPARE(screen->productTotal(), 1);
        QCOMPARE(cell(0)->selectBtn->accessibleDescription(), QStringLiteral("已选"));
        // A single Tab leads from one mark to the next, with no other stop between the two rows.
        f.press(Qt::Key_Tab);
        QCOMPARE(f.focused(), cell(1)->selectBtn);
        f.press(Qt::Key_Return);
        QCOMPARE(screen->productTotal(), 2);
        // Return toggles: the same key that chose the second product takes it out again, and the
        // description changes back to 未选.
        f.press(Qt::Key_Return);
        QCOMPARE(screen->productTotal(), 1);
        QCOMPARE(cell(1)->selectBtn->accessibleDescription(), QStringLiteral("未选"));
        QVERIFY(f.tabTo(startButton()));
        // Row 0 is still chosen at this point, so the button is enabled and can take the focus and
        // the key.
        f.press(Qt::Key_Return);
        QTRY_VERIFY(f.nav->topViewController() != screen.data());
    }

    // A row's mark is a check box to a screen reader, checked while its product is chosen, the
    // change told as the keyboard or the reader's own action makes it.
    void marksReadAsCheckBoxes() {
        open(proposals());
        QTRY_VERIFY(cell(1));
        QLabel* mark = cell(0)->selectBtn;
        QVERIFY(f.tabTo(mark));
        // The checks go through Qt's accessibility interface, which is what a screen reader would
        // be given for this mark.
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(mark);
        QCOMPARE(reader->role(), QAccessible::CheckBox);
        QCOMPARE(reader->text(QAccessible::Name),
                 QStringLiteral("选择") + cell(0)->productName->text());
        QVERIFY(reader->state().checkable);
        QVERIFY(!reader->state().checked);
        // Listening starts before the key press, so the change it causes is counted and nothing
        // earlier is.
        testsupport::reader::Heard heard;
        f.press(Qt::Key_Space);
        QCOMPARE(screen->productTotal(), 1);
        // The interface is asked for anew after the change, so that the state read is the current
        // one.
        reader = QAccessible::queryAccessibleInterface(mark);
        QVERIFY(reader->state().checked);
        QCOMPARE(heard.count(mark, QAccessible::StateChanged), 1);
        // The reader's own toggle unchooses it.
        QVERIFY(reader->actionInterface());
        QVERIFY(reader->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::toggleAction()));
        // The action must go through the same choice as a tap, so the product total falls along
        // with the checked state.
        reader->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(screen->productTotal(), 0);
        QVERIFY(!QAccessible::queryAccessibleInterface(mark)->state().checked);
        // The count runs on from the key press: one change for choosing and one for unchoosing,
        // with no doubled notice.
        QCOMPARE(heard.count(mark, QAccessible::StateChanged), 2);
    }

    // The marks show the choice, also on rows shown again.
    void marksShowTheChoice() {
        open(proposals());
        tapMark(1);
        QTRY_VERIFY(cell(1));
        // The two pictures are loaded by name and compared as images, so the test sees what the
        // mark really displays.
        const QImage chosen = platform::imageNamed("qx_icon_dis_k_over").toImage();
        const QImage free = platform::imageNamed("qx_icon_dis_k_02").toImage();
        QCOMPARE(cell(1)->selectBtn->pixmap().toImage(), chosen);
        QCOMPARE(cell(0)->selectBtn->pixmap().toImage(), free);
        QVERIFY(cell(0)->selectBtn->isVisible());
        // The mark has its own place beside the rate's badge, inside the row.
        QVERIFY(!cell(0)->selectBtn->geometry().intersects(cell(0)->productCpBG->geometry()));
        QVERIFY(cell(0)->contentView()->rect().contains(cell(0)->selectBtn->geometry()));
        QVERIFY(!cell(0)->productName->geometry().intersects(cell(0)->productCpBG->geometry()));
        // Reloading fills the rows afresh, and the mark must come back from the screen's choice,
        // not from what a cell happened to show before.
        screen->table()->reloadData();
        QTRY_VERIFY(cell(1));
        QCOMPARE(cell(1)->selectBtn->pixmap().toImage(), chosen);
        QCOMPARE(cell(2)->selectBtn->pixmap().toImage(), free);
    }

    // Rows are 153 high with tags and 118 without.
    void rowHeights() {
        // With cp "1" and "2" the sort keeps the tagged product in row 0 and the plain one in row
        // 1.
        QJsonObject tagged = product("A", "1", "1");
        tagged.insert("tags", QJsonArray{QJsonObject{{"title", "放款快"}}});
        open(QJsonArray{tagged, product("B", "2", "2")});
        QTRY_VERIFY(cell(1));
        QCOMPARE(cell(0)->height(), 153);
        QCOMPARE(cell(1)->height(), 118);
    }

    // Nothing proposed: the notice with the configured number; the button stays grey.
    void emptyNotice() {
        open(QJsonArray());
        ui::EmptyStateView* notice = screen->emptyNotice();
        QVERIFY(notice && notice->isVisible());
        // The expected text is put together from the configuration, so changing the hotline number
        // there doesn't break the test.
        const QString contact = QStringLiteral("请您联系Daxulo金融客服:") +
                                core::AppConfig::shared().hotlineDisplay() + QStringLiteral("。");
        QCOMPARE(DeclarationProductViewController::contactText(), contact);
        QVERIFY(f.showsText(DeclarationProductViewController::kEmptyText));
        QVERIFY(f.showsText(contact));
        // The notice's parts are also identified by fixed tag numbers, which have to stay as they
        // are.
        QCOMPARE(notice->imageView()->property("tag").toInt(), 6888);
        QCOMPARE(notice->textLabel()->property("tag").toInt(), 6999);
        QCOMPARE(notice->detailLabel()->property("tag").toInt(), 6777);
        QVERIFY(notice->detailLabel()->geometry().top() > notice->textLabel()->geometry().top());
        // An empty list gives a table without rows; the notice is a view of its own and not a
        // placeholder row.
        QCOMPARE(screen->table()->totalNumberOfRows(), 0);
        QVERIFY(startLooksGrey());
    }

    // A row opens the product's sheet after "/product2/detail"; a refusal only alerts.
    void rowOpensTheSheet() {
        QJsonArray list = proposals();
        // This product is the one the demo service refuses. Its rate of 9 is meant to sort it to
        // the end, which the second half of the test depends on.
        list.append(product("1018", "9", "9"));
        open(list);
        QTRY_VERIFY(cell(0));
        const QString num = screen->dataSource().at(0).toObject().value("productnum").toString();
        // The tap lands on the row away from its mark, so it asks for the detail and chooses
        // nothing.
        f.tapView(cell(0), QPoint(60, 20));
        QTRY_COMPARE(f.server->requestCount(kDetail), 1);
        QCOMPARE(f.server->lastRequest(kDetail).queryValue("productnum"), num);
        // The sheet is pushed only after the detail request has been answered, so seeing the
        // request isn't enough and the top screen is waited for.
        QTRY_VERIFY(
            qobject_cast<DeclarationProductInfoViewController*>(f.nav->topViewController()));
        auto* sheet =
            qobject_cast<DeclarationProductInfoViewController*>(f.nav->topViewController());
        QCOMPARE(sheet->title(), QStringLiteral("产品详情"));
        QCOMPARE(sheet->productInfo().value("productnum").toString(), num);
        // The header shows the title from the catalogue's detail, not merely something copied from
        // the row.
        QCOMPARE(sheet->header()->productName()->text(),
                 f.catalogue()->detail(num).value("title").toString());
        // The description page lies under the header.
        if (sheet->web()) {
            QVERIFY(sheet->web()->mapTo(sheet, QPoint(0, 0)).y() >
                    sheet->header()->geometry().bottom());
        }
        QVERIFY(declarationstest::Fixture::pagesBegun().contains(
            DeclarationProductInfoViewController::kPage));
        // The loading overlay has to be gone before going back, or it could catch the next tap.
        QTRY_VERIFY(f.overlaysClear());
        f.nav->popViewController(false);
        QTRY_COMPARE(f.nav->topViewController(), screen.data());

        // The refused product is last (its rate is the highest).
        const int last = int(screen->dataSource().size()) - 1;
        // The table may have no cell for a row that is out of view, so the last row is scrolled in
        // before it is looked up and tapped.
        screen->table()->scrollToRowAtIndexPath(platform::IndexPath(0, last),
                                                platform::TableView::ScrollPosition::Bottom);
        QTRY_VERIFY(cell(last));
        f.tapView(cell(last), QPoint(60, 20));
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlert(), sandbox::DemoProducts::kRefusedMessage);
        // After a refusal the choice itself is still on top: no empty sheet was pushed.
        QCOMPARE(f.nav->topViewController(), screen.data());
        QTRY_VERIFY(f.overlaysClear());
    }

    // The next step gets the products in the order chosen, and the form's values unchanged.
    void startHandsOver() {
        open(proposals(), QStringLiteral("scp"));
        // Row 2 is chosen before row 0, so a hand-over in screen order would be noticed.
        tapMark(2);
        tapMark(0);
        f.tap(startButton());
        QTRY_VERIFY(qobject_cast<DeclarationApplyViewController*>(f.nav->topViewController()));
        auto* next = qobject_cast<DeclarationApplyViewController*>(f.nav->topViewController());
        QCOMPARE(next->title(), QStringLiteral("上传材料"));
        QCOMPARE(next->productList().size(), 2);
        QCOMPARE(next->productList().at(0), screen->dataSource().at(2).toObject());
        QCOMPARE(next->productList().at(1), screen->dataSource().at(0).toObject());
        QCOMPARE(next->fixedParams().value("catbigk").toString(), kInfo.at(3));
        // The three photo groups given to this screen reach the form, which builds one slot for
        // each.
        QCOMPARE(next->photoSection()->photoSlots().size(), 3);
        const QString a = screen->dataSource().at(2).toObject().value("productnum").toString();
        const QString b = screen->dataSource().at(0).toObject().value("productnum").toString();
        // The form writes the last chosen first: b from row 0, then a from row 2. The mode "scp"
        // places the rate 1.20 in the third field and 0 in the second.
        QCOMPARE(next->orderinfo(), QStringLiteral("%1,0,1.20;%2,0,1.20;").arg(b, a));
        // Back on the choice, the choice is kept.
        f.nav->popViewController(false);
        QTRY_COMPARE(f.nav->topViewController(), screen.data());
        QCOMPARE(screen->productTotal(), 2);
    }
};

// As in the other test, the generated .moc file has to follow the class, because the class with
// Q_OBJECT is defined in this .cpp.
BROKER_TEST_MAIN(DeclarationProductTest)
#include "tst_declarationproduct.moc"
