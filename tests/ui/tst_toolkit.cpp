// The shared toolkit's small views and helpers: the copy label, the label text size, the enlarged
// button area, the column flow layout, the segmented container and the image cell.
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "platform/Clock.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/RemoteImageView.h"
#include "platform/SegmentedControl.h"
#include "platform/Window.h"
#include "support/RecordingViewController.h"
#include "support/TestEnvironment.h"
#include "ui/EMCCButton.h"
#include "ui/ImagesCollectionViewCell.h"
#include "ui/MyFlowLayout.h"
#include "ui/POGSegmentedViewController.h"
#include "ui/StringFrame.h"
#include "ui/UICopyLabel.h"

using platform::Clock;

namespace {

// Presses, lets ms pass on the test clock and releases at the same point, so the length of the
// press is exact and costs no real waiting.
void hold(QWidget* label, int ms) {
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(10, 10));
    Clock::advance(ms);
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(10, 10));
}

// Records what the segmented container tells its delegate.
class SegmentLog : public QObject, public ui::POGSegmentedViewControllerDelegate {
public:
    // One entry per call in the order received, such as "hide 全部"; a missing child is written as
    // "-".
    QStringList calls;
    void willHideViewController(ui::POGSegmentedViewController*,
                                platform::ViewController* child) override {
        calls.append("hide " + (child ? child->title() : QString("-")));
    }
    void willShowViewController(ui::POGSegmentedViewController*,
                                platform::ViewController* child) override {
        calls.append("show " + child->title());
    }
};

}  // namespace

// Each test builds its own widgets and drives them with mouse events or direct calls. Those that
// depend on time move the clock themselves, and expected sizes are worked out from the numbers set
// in the test.
class TestToolkit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A press shorter than a second does nothing; a long one greys the label and offers
    // "复制", which copies; the grey goes with the menu.
    void copyLabel() {
        QWidget cell;
        cell.resize(300, 60);
        auto* label = new ui::UICopyLabel(&cell);
        label->setGeometry(10, 10, 200, 30);
        label->setText(QStringLiteral("<i>订单号</i> 20160301"));
        cell.show();
        // The clipboard belongs to the whole application; emptied here, it can only pass the later
        // check with text this label copied.
        QGuiApplication::clipboard()->clear();

        // One millisecond short of the threshold, which together with the 1000 below pins the
        // limit exactly.
        hold(label, 999);
        QVERIFY(!label->menu());
        QVERIFY(!label->isHighlighted());

        QTest::mousePress(label, Qt::LeftButton, {}, QPoint(10, 10));
        Clock::advance(1000);
        // The button is still down here: the menu comes from the time passing, not from the
        // release.
        QVERIFY(label->menu());
        QVERIFY(label->isHighlighted());
        QCOMPARE(label->menu()->actions().size(), 1);
        QCOMPARE(label->menu()->actions().first()->text(), QStringLiteral("复制"));
        QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(10, 10));
        label->menu()->actions().first()->trigger();
        // Triggering an action from code does not close its menu, so the menu is hidden by hand;
        // the highlight is expected to go only with that.
        label->menu()->hide();
        // The tags come back as typed. The label has to be plain text for that to match what is
        // seen, since a QLabel left to guess the format would render them as italics.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("<i>订单号</i> 20160301"));
        QVERIFY(!label->isHighlighted());
        QCOMPARE(label->textFormat(), Qt::PlainText);
    }

    // The text's size within a box: one line when it fits, wrapped lines otherwise, and never
    // more than the box.
    void stringFrame() {
        QLabel label;
        // A fixed point size keeps the wrapping below from depending on the default size of the
        // platform's font.
        label.setFont(QFont(label.font().family(), 10));
        label.setText(QStringLiteral("短"));
        const QSize one = ui::StringFrame::boundingRectWithSize(&label, QSize(300, 300));
        QVERIFY(one.width() > 0 && one.width() < 300);
        // The height of a single line is the unit for the two checks that follow, so no pixel
        // height of a font is written down.
        const int lineHeight = one.height();
        QVERIFY(lineHeight > 0);

        label.setText(QString(40, QChar(0x8D37)));  // forty "贷"
        const QSize wrapped = ui::StringFrame::boundingRectWithSize(&label, QSize(100, 1000));
        QVERIFY(wrapped.width() <= 100);
        // Two lines would need twenty characters in each 100 pixels, that is 5 pixels a character,
        // which is too narrow for this font; so at least three lines are expected.
        QVERIFY(wrapped.height() >= 3 * lineHeight);

        // The same text needs three lines or more, so a box two lines high has to limit the
        // result.
        const QSize cut = ui::StringFrame::boundingRectWithSize(&label, QSize(100, lineHeight * 2));
        QVERIFY(cut.height() <= lineHeight * 2);
        // A null label measures as 0 x 0.
        QCOMPARE(ui::StringFrame::boundingRectWithSize(nullptr, QSize(10, 10)), QSize(0, 0));
    }

    // Margins 10 all round on a 40 x 40 button take a press at (-5, -5); without margins only
    // the button itself does.
    void enlargedButton_data() {
        QTest::addColumn<bool>("margins");
        QTest::addColumn<QPoint>("at");  // in the button's coordinates
        QTest::addColumn<bool>("hit");
        QTest::newRow("margins, outside corner") << true << QPoint(-5, -5) << true;
        // With a margin of 10 the 40 pixel button reaches from -10 to 49 inclusive, so 49 is the
        // last column that hits and -11, in the next row, the first that misses.
        QTest::newRow("margins, right edge") << true << QPoint(49, 20) << true;
        QTest::newRow("margins, beyond") << true << QPoint(-11, 20) << false;
        QTest::newRow("none, outside") << false << QPoint(-5, -5) << false;
        QTest::newRow("none, inside") << false << QPoint(20, 20) << true;
    }
    void enlargedButton() {
        QFETCH(bool, margins);
        QFETCH(QPoint, at);
        QFETCH(bool, hit);
        QWidget parent;
        parent.resize(200, 200);
        auto* button = new QPushButton(QStringLiteral("x"), &parent);
        button->setGeometry(50, 50, 40, 40);
        parent.show();
        if (margins) {
            ui::EMCCButton::setEnlargeEdgeWithTop(button, 10, 10, 10, 10);
            // The rectangle is in the button's own coordinates: it starts at -10 and is 10 + 40 +
            // 10 = 60 on each side. The button's geometry stays as it was.
            QCOMPARE(ui::EMCCButton::enlargedRect(button), QRect(-10, -10, 60, 60));
        } else {
            QCOMPARE(ui::EMCCButton::enlargedRect(button), button->rect());
        }
        QCOMPARE(ui::EMCCButton::hitTest(button, at) == button, hit);

        // A real tap there reaches the button (or not).
        int clicks = 0;
        QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
        const QPoint onParent = button->mapToParent(at);
        // childAt() knows only the button's real geometry, 50 to 89 in the parent. The point (-5,
        // -5) maps to (45, 45), where no child is found, so the click is sent to the parent and
        // must still reach the button when margins are set. For (20, 20) the button is found and
        // clicked directly.
        QWidget* target =
            parent.childAt(onParent) == button ? static_cast<QWidget*>(button) : &parent;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&parent, onParent));
        QCOMPARE(clicks, hit ? 1 : 0);
    }

    // Width 320, insets 10 and 10, 10 between columns, 3 columns, ratio 4:3: items of 93 1/3
    // by 70, laid out row by row.
    void flowLayout() {
        ui::MyFlowLayout layout;
        layout.numberOfColumns = 3;
        layout.columnsSpace = 10;
        layout.lineSpace = 5;
        layout.sectionInsert = QMargins(10, 8, 10, 8);
        layout.scal = QSizeF(4, 3);
        layout.prepareLayout(320);
        // Two insets and two gaps of 10 leave 320 - 20 - 20 = 280 for three columns, 93 1/3 each;
        // the height follows from the 4:3 ratio, 93 1/3 * 3 / 4 = 70. The width is not a whole
        // number, so it is compared with a tolerance.
        QVERIFY(qAbs(layout.itemWidth() - 280.0 / 3) < 1e-9);
        QVERIFY(qAbs(layout.itemHeight() - 70.0) < 1e-9);
        // Indexes start at 0, so item 3 opens the second row: x is the left inset, and y is the
        // top inset plus one row plus one line space, 83.
        const QRectF fourth = layout.frameOfItem(3);
        QCOMPARE(fourth.x(), 10.0);
        QCOMPARE(fourth.y(), 8.0 + 70 + 5);

        QWidget collection;
        // The same arithmetic, now used as a real layout of a widget that places child cells.
        auto* flow = new ui::MyFlowLayout(&collection);
        flow->numberOfColumns = 3;
        flow->columnsSpace = 10;
        flow->sectionInsert = QMargins(10, 0, 10, 0);
        flow->scal = QSizeF(4, 3);
        QList<QWidget*> cells;
        for (int i = 0; i < 4; ++i) {
            cells.append(new QWidget(&collection));
            flow->addWidget(cells.last());
        }
        collection.resize(320, flow->heightForWidth(320));
        collection.show();
        // Four cells in three columns make two rows of 70. There is no top or bottom inset here
        // and lineSpace keeps its default, which must therefore add nothing.
        QCOMPARE(collection.height(), 140);
        // The second column starts at 10 + 93 1/3 + 10 = 113 1/3, which becomes 113 in whole
        // widget pixels.
        QCOMPARE(cells.at(1)->geometry().topLeft(), QPoint(113, 0));
        QCOMPARE(cells.at(3)->geometry().topLeft(), QPoint(10, 70));

        ui::MyFlowLayout unusable;
        // No columns would mean a division by zero; the layout gives items of width 0 instead.
        unusable.numberOfColumns = 0;
        unusable.prepareLayout(320);
        QCOMPARE(unusable.itemWidth(), 0.0);
    }

    // The segmented container: the children's titles in the title view, the first child shown,
    // a change tells the delegate and swaps the children.
    void segmentedContainer() {
        platform::Window window;
        QStringList log;
        auto* a = new testsupport::RecordingViewController(QStringLiteral("A"), &log);
        auto* b = new testsupport::RecordingViewController(QStringLiteral("B"), &log);
        a->setTitle(QStringLiteral("全部"));
        b->setTitle(QStringLiteral("进行中"));
        auto* segmented = new ui::POGSegmentedViewController;
        segmented->setViewControllers({a, b});
        SegmentLog delegate;
        segmented->setDelegate(&delegate);
        auto* nav = new platform::NavigationController(segmented);
        window.setRootViewController(nav);
        window.makeKeyAndVisible();

        platform::SegmentedControl* control = segmented->segmentedControl();
        QVERIFY(control);
        QCOMPARE(segmented->navigationItem()->titleView(), control);
        QCOMPARE(control->titles(), (QStringList{"全部", "进行中"}));
        QCOMPARE(control->selectedSegmentIndex(), 0);
        QCOMPARE(segmented->selectedViewController(), a);
        QVERIFY(a->isVisible());
        QCOMPARE(a->geometry(), segmented->rect());

        // Drops what the first appearance of A logged, so the entries checked below come from the
        // change of segment.
        log.clear();
        QTest::mouseClick(control->segmentButton(1), Qt::LeftButton);
        // Hiding is told before showing. The exact list also shows that the first child's
        // appearance on the window was not told to the delegate.
        QCOMPARE(delegate.calls, (QStringList{"hide 全部", "show 进行中"}));
        QCOMPARE(segmented->selectedViewController(), b);
        QVERIFY(b->isVisible());
        QVERIFY(!a->isVisible());
        // Only the shown child is a child controller. A has left the container but must stay
        // alive, because going back to index 0 shows the same object again.
        QCOMPARE(segmented->childViewControllers(), QList<platform::ViewController*>{b});
        QVERIFY(log.contains("B:didAppear"));
        QVERIFY(log.contains("A:didDisappear"));

        // Selecting from code has the same effect as a tap: the control follows, and the delegate
        // gets another hide and show, four calls in all.
        segmented->selectSegmentAtIndex(0);
        QCOMPARE(control->selectedSegmentIndex(), 0);
        QCOMPARE(segmented->selectedViewController(), a);
        QCOMPARE(delegate.calls.size(), 4);
    }

    void imageCell() {
        // applyForCell() hands over a cell without a parent, so the caller owns it.
        std::unique_ptr<ui::ImagesCollectionViewCell> cell(
            ui::ImagesCollectionViewCell::applyForCell());
        QVERIFY(cell->img);
        QCOMPARE(cell->img->objectName(), QStringLiteral("img"));
        cell->show();
        cell->resize(100, 120);
        // The image view follows the cell's size and fills it without margins.
        QCOMPARE(cell->img->geometry(), QRect(0, 0, 100, 120));
        QImage picture(10, 10, QImage::Format_RGB32);
        picture.fill(Qt::red);
        cell->img->setImage(picture);
        QCOMPARE(cell->img->image(), picture);
        const std::unique_ptr<ui::ImagesCollectionViewCell> another(
            ui::ImagesCollectionViewCell::applyForCell());
        // Every call builds a new cell; a shared one would also be deleted twice here.
        QVERIFY(another.get() != cell.get());
    }
};

BROKER_TEST_MAIN(TestToolkit)
#include "tst_toolkit.moc"
