/*
 * Drives a shown TableView through small in-memory data sources and checks row layout, cell reuse,
 * scrolling, editing, keyboard focus, the section index and the refresh controls. Most tests call
 * makeTable, set the plain fields of Source, and then attach, so the table finds the right data
 * when it first loads. Input arrives as mouse, wheel and key events, and results are read back
 * through the table's own queries and from what the source logged. Window, table and source are
 * members shared by the helpers. After each test cleanup drops them and checks that no CountedCell
 * is left, so a leaked cell fails the test that leaked it.
 */
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>

#include "platform/Clock.h"
#include "platform/FocusMark.h"
#include "platform/SearchBar.h"
#include "platform/SectionIndexBar.h"
#include "platform/TableView.h"
#include "support/Gestures.h"
#include "support/TestEnvironment.h"

using namespace platform;
using testsupport::drag;
using testsupport::sendMouse;

namespace {

// A row with a title and a badge, counting its instances.
class CountedCell : public TableViewCell {
public:
    // Both labels are children of the content view and go with the cell, so nothing here needs
    // deleting by hand. The increment pairs with the one decrement in the destructor.
    explicit CountedCell(const QString& id) : TableViewCell(id) {
        ++alive;
        title = new QLabel(contentView());
        title->setObjectName(QStringLiteral("title"));
        title->setGeometry(10, 0, 200, 40);
        badge = new QLabel(QStringLiteral("new"), contentView());
        badge->setObjectName(QStringLiteral("badge"));
        badge->setGeometry(250, 0, 40, 40);
    }
    ~CountedCell() override { --alive; }
    // Counts the reuse and then lets the base class reset its own state. The labels are left as
    // they were, so whoever dequeues the cell has to set them again.
    void prepareForReuse() override {
        ++reuses;
        TableViewCell::prepareForReuse();
    }
    // Shared by all the tests in the run. This one has to be back at 0 after each test, while the
    // reuse counter just grows, so a test compares it with an earlier reading.
    static inline int alive = 0;
    static inline int reuses = 0;
    QLabel* title;
    QLabel* badge;
};

// Data source and delegate in one, answering from public fields that a test sets. The table does
// not watch these fields: after changing one, a test calls reloadData or a row method.
class Source : public QObject, public TableViewDataSource, public TableViewDelegate {
public:
    // One entry per section, holding its number of rows: {3, 0, 30} is three sections with an
    // empty one in the middle. The default of 20 rows of 44 makes 880 pixels, so a view 667 high
    // can scroll by 213.
    QList<int> sections{20};
    int rowH = 44;
    int headerH = 0;
    int footerH = 0;
    bool editable = false;
    // Both lists are logs in call order. Selecting the same row twice adds it twice, which
    // aTappedRowIsTheKeyboardsRow relies on.
    QList<IndexPath> selected;
    QList<IndexPath> deleted;
    // Cells made with new because nothing could be dequeued, counted over the whole life of the
    // source.
    int created = 0;

    int numberOfSectionsInTableView(TableView*) override { return int(sections.size()); }
    // value() gives 0 for a section outside the list, where at() would assert.
    int numberOfRowsInSection(TableView*, int section) override { return sections.value(section); }
    TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath& path) override {
        // The static cast holds because the sources here create nothing but CountedCell under the
        // identifier "row". A second cell class would need an identifier of its own.
        auto* cell = static_cast<CountedCell*>(table->dequeueReusableCellWithIdentifier("row"));
        if (!cell) {
            cell = new CountedCell(QStringLiteral("row"));
            ++created;
        }
        // The text spells out the path, "0-7" for row 7 of section 0, so checkVisibleRowsMatch can
        // tell whether a widget shows the right data.
        cell->title->setText(QStringLiteral("%1-%2").arg(path.section).arg(path.row));
        // Set both ways on every call, because a reused cell still has the badge state of its last
        // row. A cell that goes from row 3 (3 % 3 = 0, shown) to row 4 (4 % 3 = 1, hidden) has to
        // lose its badge.
        cell->badge->setVisible(path.row % 3 == 0);
        return cell;
    }
    // With editing on, even rows can be edited and odd ones cannot, so each editing test has both
    // kinds in sight.
    bool canEditRowAtIndexPath(TableView*, const IndexPath& path) override {
        return editable && path.row % 2 == 0;
    }
    void commitEditingStyle(TableView* table, TableViewCellEditingStyle style,
                            const IndexPath& path) override {
        // On a mismatch QCOMPARE marks the test as failed and returns from this method, so the
        // lines below do not run.
        QCOMPARE(style, TableViewCellEditingStyle::Delete);
        deleted.append(path);
        // The count goes down before the table hears of the deletion, so a table that asks again
        // finds the 19 rows it expects and not the old 20.
        sections[path.section] -= 1;
        table->deleteRowsAtIndexPaths({path});
    }
    int heightForRowAtIndexPath(TableView*, const IndexPath&) override { return rowH; }
    int heightForHeaderInSection(TableView*, int) override { return headerH; }
    int heightForFooterInSection(TableView*, int) override { return footerH; }
    // A new label without a parent on each call: the table takes it over.
    // sectionsHeadersAndFooters checks that an old one is deleted once it scrolls away or the
    // table reloads.
    QWidget* viewForHeaderInSection(TableView*, int section) override {
        auto* label = new QLabel(QStringLiteral("header %1").arg(section));
        label->setObjectName(QStringLiteral("sectionHeader"));
        return label;
    }
    void didSelectRowAtIndexPath(TableView*, const IndexPath& path) override {
        selected.append(path);
    }
    QStringList indexTitles;
    QStringList sectionIndexTitlesForTableView(TableView*) override { return indexTitles; }
    // The search glass belongs to no section and gives -1, which takes the list to its top. It
    // also fills position 0 of the titles, so the others are one ahead of their sections: "B" at
    // position 2 leads to section 1.
    int sectionForSectionIndexTitle(TableView*, const QString& title, int index) override {
        return title == SectionIndexBar::kSearch ? -1 : index - 1;
    }
};

// Valid only for cells from Source or NamedRows. FieldRows hands out plain TableViewCell objects,
// for which this cast would be wrong.
QString titleOf(TableViewCell* cell) {
    return static_cast<CountedCell*>(cell)->title->text();
}

// One section of named rows of 44, counting what the table asks of it.
class NamedRows : public TableViewDataSource, public TableViewDelegate {
public:
    QStringList names;
    // insertingRows sets both counters back to 0 just before an insert, so that they then hold
    // what that insert alone asked for.
    int cellsAsked = 0;
    int heightsAsked = 0;
    int numberOfRowsInSection(TableView*, int) override { return int(names.size()); }
    TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath& path) override {
        ++cellsAsked;
        auto* cell = static_cast<CountedCell*>(table->dequeueReusableCellWithIdentifier("row"));
        if (!cell) {
            cell = new CountedCell(QStringLiteral("row"));
        }
        cell->title->setText(names.at(path.row));
        return cell;
    }
    int heightForRowAtIndexPath(TableView*, const IndexPath&) override {
        ++heightsAsked;
        return 44;
    }
};

// Rows of 44 with a field each, named after its row.
class FieldRows : public TableViewDataSource, public TableViewDelegate {
public:
    int count = 0;
    int numberOfRowsInSection(TableView*, int) override { return count; }
    TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath& path) override {
        // These are plain cells without labels. The field is added once, when the cell is made,
        // and stays with it through every reuse.
        auto* cell = table->dequeueReusableCellWithIdentifier("field");
        if (!cell) {
            cell = new TableViewCell(QStringLiteral("field"));
            auto* field = new QLineEdit(cell->contentView());
            field->setGeometry(10, 4, 200, 36);
        }
        // Renamed on every call, since the field of a reused cell still has the name of its old
        // row. The Tab order test reads these names to learn which row the focus is in.
        cell->contentView()->findChild<QLineEdit*>()->setObjectName(
            QStringLiteral("field%1").arg(path.row));
        return cell;
    }
    int heightForRowAtIndexPath(TableView*, const IndexPath&) override { return 44; }
};

// Sends a wheel turn straight to the widget and returns once it has been handled, so the caller
// can check the result on the next line. Angles are in eighths of a degree: 120 is one notch of a
// common mouse wheel, positive turns up towards the top of the list, negative down. With no pixel
// delta and no scroll phase it looks like a plain mouse and not a touchpad.
void wheel(QWidget* target, int angle) {
    const QPoint pos(100, 100);
    QWheelEvent event(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

}  // namespace

// The test class also serves as the receiver for the refresh actions, which suits it because it
// outlives the controls made in each test.
class TestTableView : public QObject {
    Q_OBJECT

private:
    // Owns the table and, through it, the cells. Resetting it ends the life of everything a test
    // has put in the window.
    std::unique_ptr<QWidget> window;
    // Not owned here: it is a child of the window and may be used only between a test's setup and
    // its cleanup.
    TableView* table = nullptr;
    std::unique_ptr<Source> source;

    // Shows an empty table and leaves the source unattached, so that a test can still set the
    // source's fields. The height of 667 holds 15 whole rows of 44 (660 pixels) and 7 pixels of
    // the next one, which the expected numbers below build on.
    void makeTable(TableView::Style style = TableView::Style::Plain) {
        window = std::make_unique<QWidget>();
        window->resize(375, 667);
        table = new TableView(window.get(), style);
        table->setGeometry(0, 0, 375, 667);
        source = std::make_unique<Source>();
        window->show();
    }
    // The window active, the focus on a control just before the list in the Tab order.
    bool focusBeforeTheList() {
        // Made after the table, the button joins the end of the focus chain. The chain is a ring,
        // so the next Tab goes round to the start and reaches the list first.
        auto* other = new QPushButton(QStringLiteral("other"), window.get());
        other->setGeometry(0, 0, 1, 1);
        // A child added to a window that is already shown stays hidden until it is shown itself,
        // and a hidden widget cannot take the focus.
        other->show();
        QApplication::setActiveWindow(window.get());
        // Reports failure by return value, because QVERIFY would leave only this helper and not
        // the test. Callers therefore wrap the call in QVERIFY.
        if (!QTest::qWaitForWindowActive(window.get())) {
            return false;
        }
        other->setFocus(Qt::TabFocusReason);
        return true;
    }
    // The delegate goes first, so that row heights and headers can be asked for as soon as the
    // data source brings rows to lay out.
    void attach() {
        table->setDelegate(source.get());
        table->setDataSource(source.get());
    }
    // Checks both directions for each row in sight: path to cell to text, and cell back to path.
    // This catches a reused cell that was not filled again as well as one still filed under its
    // old row. A failed check returns from this helper only; the test goes on but counts as
    // failed.
    void checkVisibleRowsMatch() {
        for (const IndexPath& path : table->indexPathsForVisibleRows()) {
            TableViewCell* cell = table->cellForRowAtIndexPath(path);
            QVERIFY(cell->isVisible());
            QCOMPARE(titleOf(cell), QStringLiteral("%1-%2").arg(path.section).arg(path.row));
            QCOMPARE(table->indexPathForCell(cell), path);
        }
    }

private Q_SLOTS:
    void cleanup() {
        // The window goes first, so the table is destroyed while its source still exists.
        window.reset();
        source.reset();
        // Runs the deletions queued with deleteLater, which would otherwise wait for an event
        // loop. Cells still in that queue would be counted as alive on the next line.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(CountedCell::alive, 0);
    }

    // The background colour shows below the rows, and a coloured view inside a row keeps its
    // own colour (it does not take the viewport's role).
    void backgroundColour() {
        makeTable();
        // Two rows cover 88 pixels, so the pixel read at y 600 lies well below them.
        source->sections = {2};
        attach();
        table->setBackgroundColor(QColor(0xF1F1F1));
        QImage image = table->viewport()->grab().toImage();
        QCOMPARE(image.pixelColor(10, 600), QColor(0xF1F1F1));
        auto* band = new QWidget(table->cellForRowAtIndexPath(IndexPath(0, 0))->contentView());
        // A plain QWidget paints no background of its own unless this is set. The colour then
        // comes from its palette under the role given on the next line.
        band->setAutoFillBackground(true);
        band->setBackgroundRole(QPalette::Window);
        QPalette palette = band->palette();
        palette.setColor(QPalette::Window, QColor(0x7B1AD9));
        band->setPalette(palette);
        band->setGeometry(0, 0, 50, 20);
        band->show();
        image = table->viewport()->grab().toImage();
        // The pixel (5, 5) is inside the 50 by 20 band and left of the title label, which starts
        // at x 10.
        QCOMPARE(image.pixelColor(5, 5), QColor(0x7B1AD9));
    }

    void longListKeepsFewRowWidgets() {
        makeTable();
        source->sections = {10000};
        attach();
        QCOMPARE(table->totalNumberOfRows(), 10000);
        QCOMPARE(table->contentSize().height(), 10000 * 44);
        // 667 / 44 + 2 is 17: the 15 rows that fit whole and one cut row at either edge.
        QVERIFY(table->visibleCells().size() <= 667 / 44 + 2);

        // Page through the whole list, a screenful at a time, then back up by wheel.
        for (int y = 0; y < 10000 * 44; y += 600) {
            table->setContentOffset(QPoint(0, y));
            // This counter also takes in cells kept for reuse or waiting to be deleted, so the
            // limit is well above the 17 that can be in sight.
            QVERIFY(CountedCell::alive < 100);
        }
        checkVisibleRowsMatch();
        QVERIFY(table->cellForRowAtIndexPath(IndexPath(0, 9999)));
        for (int i = 0; i < 200; ++i) {
            wheel(table->viewport(), 120);
        }
        checkVisibleRowsMatch();
        // A jump to rows far from those in sight, so none of the cells can simply stay where it
        // is.
        table->scrollToRowAtIndexPath(IndexPath(0, 5000), TableView::ScrollPosition::Middle);
        checkVisibleRowsMatch();
        QVERIFY(table->cellForRowAtIndexPath(IndexPath(0, 5000)));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(CountedCell::alive < 100, qPrintable(QString::number(CountedCell::alive)));
        QVERIFY(table->rowWidgetCount() < 100);
        // Low numbers of living cells alone would not prove reuse, as a table that made and
        // deleted a cell for each row would pass too. This bounds the cells ever made, for
        // thousands of rows shown.
        QVERIFY(source->created < 60);
    }

    // Inserted rows: only their heights are asked for, the rows in sight keep their widgets and
    // move with their data; inside begin/endUpdates a new offset keeps them on the screen
    // without a single new row being asked for. Counts that do not match reload.
    void insertingRows_data() {
        QTest::addColumn<QList<int>>("inserted");  // new row numbers
        QTest::addColumn<bool>("keepOnScreen");
        QTest::newRow("above, offset kept") << QList<int>{0, 1, 2, 3, 4} << false;
        QTest::newRow("above, rows kept on screen") << QList<int>{0, 1, 2, 3, 4} << true;
        // The numbers are positions in the finished list, in ascending order. Inserting at 3 and 6
        // makes the 50 rows 52, so position 52 is then the end of the list.
        QTest::newRow("between and at the end") << QList<int>{3, 6, 52} << false;
    }
    void insertingRows() {
        QFETCH(QList<int>, inserted);
        QFETCH(bool, keepOnScreen);
        makeTable();
        NamedRows rows;
        for (int i = 0; i < 50; ++i) {
            rows.names << QStringLiteral("old %1").arg(i);
        }
        table->setDelegate(&rows);
        table->setDataSource(&rows);
        // Row 10 stands at the top edge, and the view reaches down to pixel 1107, so rows 10 to 25
        // are in sight.
        table->setContentOffset(QPoint(0, 10 * 44));
        // Keyed by title, because the title stays with the data while the row number changes with
        // the insert.
        QMap<QString, TableViewCell*> before;
        QMap<QString, int> shownAt;
        for (TableViewCell* cell : table->visibleCells()) {
            before.insert(titleOf(cell), cell);
            shownAt.insert(titleOf(cell), cell->y());
        }
        // Names go in one at a time at their final positions, which works only because the numbers
        // ascend.
        for (int row : inserted) {
            rows.names.insert(row, QStringLiteral("new %1").arg(row));
        }
        rows.cellsAsked = 0;
        rows.heightsAsked = 0;
        const QList<int> aboveFirst = inserted;
        // Counts the new rows that push the old top row down: 5 for {0, 1, 2, 3, 4}, and 2 for {3,
        // 6, 52}.
        const int above = int(
            std::count_if(aboveFirst.begin(), aboveFirst.end(), [](int row) { return row < 10; }));
        QList<IndexPath> paths;
        for (int row : inserted) {
            paths << IndexPath(0, row);
        }
        if (keepOnScreen) {
            table->beginUpdates();
        }
        table->insertRowsAtIndexPaths(paths);
        if (keepOnScreen) {
            // Has to come before endUpdates. At the old offset of 440 the table would need old
            // rows 5 to 20, five of which were not in sight before; at (10 + 5) * 44 = 660 it
            // needs old rows 10 to 25, which it already has.
            table->setContentOffset(QPoint(0, (10 + above) * 44));
            table->endUpdates();
            QCOMPARE(rows.cellsAsked, 0);
        }
        QCOMPARE(rows.heightsAsked, int(inserted.size()));
        QCOMPARE(table->totalNumberOfRows(), 50 + int(inserted.size()));
        QCOMPARE(table->contentSize().height(), (50 + int(inserted.size())) * 44);
        for (const IndexPath& path : table->indexPathsForVisibleRows()) {
            TableViewCell* cell = table->cellForRowAtIndexPath(path);
            QCOMPARE(titleOf(cell), rows.names.at(path.row));
            // The cell's y is measured in the viewport and the row's rectangle in the whole
            // content, so the two differ by the offset.
            QCOMPARE(cell->y(),
                     table->rectForRowAtIndexPath(path).y() - table->contentOffset().y());
            if (before.contains(titleOf(cell))) {
                // Compares pointers: an old row has to keep the very same widget, not get a new
                // one with the same text.
                QCOMPARE(cell, before.value(titleOf(cell)));
                if (keepOnScreen) {
                    QCOMPARE(cell->y(), shownAt.value(titleOf(cell)));
                }
            }
        }
        QCOMPARE(table->contentOffset().y(), (10 + (keepOnScreen ? above : 0)) * 44);

        // A count the inserts do not explain: the whole table again.
        rows.names << QStringLiteral("a") << QStringLiteral("b");
        rows.heightsAsked = 0;
        // One insert is announced while the list has grown by two, so the table cannot match the
        // counts and asks for each height again: 50 + 5 + 2 = 57 in the first two cases, 50 + 3 +
        // 2 = 55 in the last.
        table->insertRowsAtIndexPaths({IndexPath(0, 0)});
        QCOMPARE(rows.heightsAsked, int(rows.names.size()));
        QCOMPARE(table->totalNumberOfRows(), int(rows.names.size()));
        // The table lives until cleanup, but rows is a local that goes at the end of this method,
        // so the table has to let go of it first.
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }

    void scrollToRowPositions_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("expectedViewportY");
        // The expected value is the row's y in the view: 0 at the top, (667 - 44) / 2 = 311 in the
        // middle, rounded down, and 667 - 44 = 623 at the bottom.
        QTest::newRow("top") << int(TableView::ScrollPosition::Top) << 0;
        QTest::newRow("middle") << int(TableView::ScrollPosition::Middle) << (667 - 44) / 2;
        QTest::newRow("bottom") << int(TableView::ScrollPosition::Bottom) << 667 - 44;
    }
    void scrollToRowPositions() {
        QFETCH(int, position);
        QFETCH(int, expectedViewportY);
        makeTable();
        source->sections = {500};
        attach();
        table->scrollToRowAtIndexPath(IndexPath(0, 200), TableView::ScrollPosition(position));
        TableViewCell* cell = table->cellForRowAtIndexPath(IndexPath(0, 200));
        QVERIFY(cell);
        QCOMPARE(cell->y(), expectedViewportY);
        // Row 200 starts at 8800 in the content, so the offset is 8800 for the top, 8489 for the
        // middle and 8177 for the bottom.
        QCOMPARE(table->contentOffset().y(), 200 * 44 - expectedViewportY);
    }

    void reusedRowsAreReset() {
        makeTable();
        source->sections = {300};
        source->editable = true;
        attach();
        // Gives two rows a state of their own, selection on row 1 and an open delete button on row
        // 2. The scrolling below then shows whether that state leaks to other rows along with the
        // widgets.
        table->selectRowAtIndexPath(IndexPath(0, 1));
        table->showDeleteConfirmationForRowAtIndexPath(IndexPath(0, 2));
        auto* swiped = table->cellForRowAtIndexPath(IndexPath(0, 2));
        QVERIFY(swiped->isShowingDeleteConfirmation());

        const int reusesBefore = CountedCell::reuses;
        // 97 is no multiple of 44, so rows stop at changing places and two or three change at each
        // step. Row 2 covers pixels 88 to 131: it is still in sight at offset 97, where its delete
        // button must have stayed open, and gone at 194.
        for (int y = 0; y <= 3000; y += 97) {
            table->setContentOffset(QPoint(0, y));
            for (TableViewCell* cell : table->visibleCells()) {
                const IndexPath path = table->indexPathForCell(cell);
                auto* counted = static_cast<CountedCell*>(cell);
                // isVisibleTo asks whether the badge would show if the cell did, so the answer
                // does not depend on the window's own state.
                QCOMPARE(counted->badge->isVisibleTo(counted), path.row % 3 == 0);
                QCOMPARE(cell->isSelected(), path == IndexPath(0, 1));
                QCOMPARE(cell->isShowingDeleteConfirmation(), path == IndexPath(0, 2));
                QVERIFY(!cell->isHighlighted());
            }
        }
        QVERIFY(CountedCell::reuses > reusesBefore);
        checkVisibleRowsMatch();
        // Back at the top the selected row is shown selected again.
        table->setContentOffset(QPoint(0, 0));
        QVERIFY(table->cellForRowAtIndexPath(IndexPath(0, 1))->isSelected());
    }

    void sectionsHeadersAndFooters() {
        makeTable();
        source->sections = {3, 0, 30};
        source->headerH = 30;
        source->footerH = 10;
        attach();
        QCOMPARE(table->numberOfSections(), 3);
        QCOMPARE(table->numberOfRowsInSection(2), 30);
        QCOMPARE(table->rectForRowAtIndexPath(IndexPath(0, 0)).top(), 30);
        QCOMPARE(table->rectForRowAtIndexPath(IndexPath(0, 2)).top(), 30 + 2 * 44);
        // Section 1 is empty: its header and footer still take their place.
        const int section2 = 30 + 3 * 44 + 10 + 30 + 10;
        // Section 0 takes 30 + 132 + 10 = 172 pixels and the empty section 1 another 40. Section 2
        // therefore begins at 212, its first row at 242, and the content ends at 212 + 30 + 1320 +
        // 10 = 1572.
        QCOMPARE(table->rectForRowAtIndexPath(IndexPath(2, 0)).top(), section2 + 30);
        QCOMPARE(table->contentSize().height(), section2 + 30 + 30 * 44 + 10);
        auto* header = qobject_cast<QLabel*>(table->headerViewForSection(0));
        QVERIFY(header);
        QCOMPARE(header->text(), QStringLiteral("header 0"));
        QCOMPARE(header->geometry(), QRect(0, 0, 375, 30));
        QVERIFY(table->headerViewForSection(2));
        // Row 1 covers 74 to 117, so the point at y 77 is just inside it.
        QCOMPARE(table->indexPathForRowAtPoint(QPoint(5, 30 + 44 + 3)), IndexPath(0, 1));
        QVERIFY(!table->indexPathForRowAtPoint(QPoint(5, 10)).isValid());  // on a header
        checkVisibleRowsMatch();

        // Plain tables keep the current section's header on top while scrolling through it.
        table->setContentOffset(QPoint(0, section2 + 200));
        QVERIFY(!table->headerViewForSection(0));  // scrolled away, deleted
        // A QPointer turns null when its widget is deleted, which is how the check after the
        // reload can tell.
        QPointer<QWidget> pinned = table->headerViewForSection(2);
        QVERIFY(pinned);
        // Without pinning, the header would stand at -200, as the offset is 200 past the start of
        // its section.
        QCOMPARE(pinned->y(), 0);
        QCOMPARE(table->indexPathsForVisibleRows().first().section, 2);
        table->reloadData();
        // Lets a header that was queued for deletion really go before the pointer is looked at.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!pinned);  // a reload asks for new header views
        QVERIFY(table->headerViewForSection(2));
    }

    void groupedHeadersScrollAway() {
        makeTable(TableView::Style::Grouped);
        source->sections = {3, 30};
        source->headerH = 30;
        attach();
        // Section 1 starts at 30 + 132 = 162 and the offset is 262, so its header lies 100 pixels
        // above the view. In the plain style it would be held at 0.
        table->setContentOffset(QPoint(0, 30 + 3 * 44 + 100));
        QWidget* header = table->headerViewForSection(1);
        QVERIFY(header);
        QCOMPARE(header->y(), -100);
    }

    void tappingSelectsRow() {
        makeTable();
        attach();
        TableViewCell* cell = table->cellForRowAtIndexPath(IndexPath(0, 3));
        // A click on a label inside the row reaches the table like one on the row.
        auto* title = static_cast<CountedCell*>(cell)->title;
        // Press and release are sent separately, so the highlight can be seen while the button is
        // down and the selection after it is up.
        sendMouse(title, QEvent::MouseButtonPress, QPoint(5, 5));
        QVERIFY(cell->isHighlighted());
        sendMouse(title, QEvent::MouseButtonRelease, QPoint(5, 5));
        QCOMPARE(source->selected, QList<IndexPath>{IndexPath(0, 3)});
        QCOMPARE(table->indexPathForSelectedRow(), IndexPath(0, 3));
        QVERIFY(cell->isSelected());
        table->deselectRowAtIndexPath(IndexPath(0, 3));
        QVERIFY(!cell->isSelected());

        // A drag scrolls and selects nothing.
        drag(table->viewport(), QPoint(100, 400), QPoint(100, 200));
        QCOMPARE(source->selected.size(), 1);
        // The drag goes up by 200 pixels. The 20 rows allow an offset of up to 880 - 667 = 213, so
        // the end of the list does not cut it short.
        QCOMPARE(table->contentOffset().y(), 200);

        table->setAllowsSelection(false);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, QPoint(100, 300));
        QCOMPARE(source->selected.size(), 1);
    }

    // The keyboard walks the rows: Tab onto the list puts the ring on the first row in sight,
    // Up and Down move it (a row out of sight scrolls in), Return and Space select as a tap.
    void keyboardWalksTheRows() {
        makeTable();
        attach();
        platform::FocusMark::install();
        QVERIFY(focusBeforeTheList());
        // Keys go to the native window and not to a widget, so they take Qt's usual way to
        // whatever has the focus, and Tab moves it.
        const auto key = [this](Qt::Key k) { QTest::keyClick(window->windowHandle(), k); };
        // Looked up afresh each time, because scrolling can give a row another widget.
        const auto cell = [this](int row) {
            return table->cellForRowAtIndexPath(IndexPath(0, row));
        };

        key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), table);
        QCOMPARE(table->keyboardRow(), IndexPath(0, 0));
        QCOMPARE(platform::FocusMark::markedWidget(), cell(0));
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        QCOMPARE(platform::FocusMark::markedWidget(), cell(2));
        key(Qt::Key_Return);
        QCOMPARE(source->selected, QList<IndexPath>{IndexPath(0, 2)});
        // Five steps up from row 2 are more than there are rows above; the ring has to stop at row
        // 0 and not wrap round. The 30 steps down over 20 rows test the same at row 19.
        for (int i = 0; i < 5; ++i) {
            key(Qt::Key_Up);
        }
        QCOMPARE(table->keyboardRow(), IndexPath(0, 0));
        for (int i = 0; i < 30; ++i) {
            key(Qt::Key_Down);
        }
        QCOMPARE(table->keyboardRow(), IndexPath(0, 19));
        QVERIFY(table->contentOffset().y() > 0);
        QVERIFY(cell(19));
        QCOMPARE(platform::FocusMark::markedWidget(), cell(19));
        key(Qt::Key_Space);
        QCOMPARE(source->selected, (QList<IndexPath>{IndexPath(0, 2), IndexPath(0, 19)}));
        QCOMPARE(table->indexPathForSelectedRow(), IndexPath(0, 19));
    }

    // A row chosen with the mouse is where the keys go on from: Return after it (as when a
    // picker the row opened was closed with Return) rings that row, and Down the next one.
    void aTappedRowIsTheKeyboardsRow() {
        makeTable();
        attach();
        platform::FocusMark::install();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        const auto cell = [this](int row) {
            return table->cellForRowAtIndexPath(IndexPath(0, row));
        };
        QTest::mouseClick(cell(3), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(source->selected, QList<IndexPath>{IndexPath(0, 3)});
        // The focus comes back by code and not through Tab, as it does when a closed popup returns
        // it.
        table->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(window->windowHandle(), Qt::Key_Return);
        QCOMPARE(platform::FocusMark::markedWidget(), cell(3));
        // The second entry comes from Return, which selects the row again although it is already
        // selected.
        QCOMPARE(source->selected, (QList<IndexPath>{IndexPath(0, 3), IndexPath(0, 3)}));
        QTest::keyClick(window->windowHandle(), Qt::Key_Down);
        QCOMPARE(table->keyboardRow(), IndexPath(0, 4));
        QCOMPARE(platform::FocusMark::markedWidget(), cell(4));
    }

    // A field in a row comes right after the list in the Tab order, row by row as drawn, also
    // when the rows are made after a control drawn below the list (cells are made as the list
    // shows them, and a new widget joins the end of the chain), and after a scroll reuses them.
    void fieldsInRowsFollowTheListInTheTabOrder() {
        // Builds its own window without makeTable, because the button has to be made after the
        // table but before any row exists, and needs room below a shorter table.
        window = std::make_unique<QWidget>();
        window->resize(375, 667);
        table = new TableView(window.get());
        table->setObjectName(QStringLiteral("list"));
        table->setGeometry(0, 0, 375, 400);
        auto* below = new QPushButton(QStringLiteral("提交"), window.get());
        below->setObjectName(QStringLiteral("below"));
        below->setGeometry(0, 420, 375, 44);
        FieldRows rows;
        rows.count = 3;
        table->setDelegate(&rows);
        table->setDataSource(&rows);
        window->show();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // Starts at the button below the list and presses Tab until the focus is back there,
        // noting the name of each stop. The limit of 30 ends the loop if the focus never returns;
        // the longest walk expected here is well under that.
        const auto cycle = [&] {
            below->setFocus(Qt::TabFocusReason);
            QStringList names;
            for (int i = 0; i < 30; ++i) {
                QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
                if (QApplication::focusWidget() == below) {
                    break;
                }
                names << QApplication::focusWidget()->objectName();
            }
            return names;
        };
        QCOMPARE(cycle(), QStringList({"list", "field0", "field1", "field2"}));

        rows.count = 20;
        table->reloadData();
        // 880 - 400 = 480 is the very end of the list, so row 19 is in sight. The expected names
        // are then taken from the rows the table reports as visible.
        table->setContentOffset(QPoint(0, 20 * 44 - 400));
        QStringList expected{"list"};
        for (const IndexPath& path : table->indexPathsForVisibleRows()) {
            expected << QStringLiteral("field%1").arg(path.row);
        }
        QVERIFY(expected.contains(QStringLiteral("field19")));
        QCOMPARE(cycle(), expected);
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }

    void swipeRevealsDelete() {
        makeTable();
        source->editable = true;
        attach();
        // Odd rows cannot be edited: the swipe does nothing.
        drag(table->viewport(), QPoint(300, 44 + 20), QPoint(150, 44 + 20));
        QVERIFY(!table->indexPathShowingDeleteConfirmation().isValid());

        // y 108 falls in row 2, which covers 88 to 131 and is even, so the same movement now opens
        // the delete button.
        drag(table->viewport(), QPoint(300, 2 * 44 + 20), QPoint(150, 2 * 44 + 20));
        QCOMPARE(table->indexPathShowingDeleteConfirmation(), IndexPath(0, 2));
        TableViewCell* cell = table->cellForRowAtIndexPath(IndexPath(0, 2));
        QPushButton* button = cell->deleteConfirmationButton();
        QVERIFY(button && button->isVisible());
        QCOMPARE(button->text(), QStringLiteral("删除"));
        QVERIFY(cell->contentView()->x() < 0);

        // A tap elsewhere closes it without selecting.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, QPoint(100, 300));
        QVERIFY(!table->indexPathShowingDeleteConfirmation().isValid());
        QVERIFY(source->selected.isEmpty());
        QCOMPARE(cell->contentView()->x(), 0);

        drag(table->viewport(), QPoint(300, 2 * 44 + 20), QPoint(150, 2 * 44 + 20));
        // The click ends in the source's commitEditingStyle, which logs the path, lowers the count
        // and has the table remove the row.
        QTest::mouseClick(cell->deleteConfirmationButton(), Qt::LeftButton);
        QCOMPARE(source->deleted, QList<IndexPath>{IndexPath(0, 2)});
        QCOMPARE(table->numberOfRowsInSection(0), 19);
        QVERIFY(source->selected.isEmpty());
        // Titles bear the row number, so the rows under the deleted one must have been filled
        // again: the cell of old row 3 now has to read "0-2".
        checkVisibleRowsMatch();
    }

    void editingModeDeletes() {
        makeTable();
        source->editable = true;
        attach();
        table->setEditing(true);
        // The control is found by its object name. Row 4 can be edited and has one, while row 3
        // next to it must have none.
        auto* control = table->cellForRowAtIndexPath(IndexPath(0, 4))
                            ->findChild<QToolButton*>(QStringLiteral("editingControl"));
        QVERIFY(control && control->isVisible());
        QCOMPARE(control->accessibleName(), QStringLiteral("删除"));
        QVERIFY(!table->cellForRowAtIndexPath(IndexPath(0, 3))
                     ->findChild<QToolButton*>(QStringLiteral("editingControl")));
        // Taps on rows select nothing while editing.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, QPoint(200, 20));
        QVERIFY(source->selected.isEmpty());

        // The control does not delete by itself. It opens the row's delete button, and a second
        // click, on that button, does the deletion.
        QTest::mouseClick(control, Qt::LeftButton);
        TableViewCell* cell = table->cellForRowAtIndexPath(IndexPath(0, 4));
        QVERIFY(cell->isShowingDeleteConfirmation());
        QTest::mouseClick(cell->deleteConfirmationButton(), Qt::LeftButton);
        QCOMPARE(source->deleted, QList<IndexPath>{IndexPath(0, 4)});
        QCOMPARE(table->numberOfRowsInSection(0), 19);

        // Made late, the editing controls and the delete button still come right after the
        // list in the Tab order, before what is drawn below it.
        auto* below = new QPushButton(QStringLiteral("添加"), table->parentWidget());
        below->setObjectName(QStringLiteral("below"));
        table->setFocus(Qt::TabFocusReason);
        // Puts the button directly after the table, ahead of any widget in the rows. Turning
        // editing off and on again must then bring the editing controls in between.
        QWidget::setTabOrder(table, below);
        table->setEditing(false);
        table->setEditing(true);
        QTest::mouseClick(table->cellForRowAtIndexPath(IndexPath(0, 0))
                              ->findChild<QToolButton*>(QStringLiteral("editingControl")),
                          Qt::LeftButton);
        QStringList order;
        // Walks the focus chain itself and keeps the widgets that Tab would stop at: visible ones
        // whose policy accepts it. The button is never shown, but it is in the chain all the same
        // and ends the walk.
        for (QWidget* w = table->nextInFocusChain(); w && w != below; w = w->nextInFocusChain()) {
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible()) {
                order << w->objectName();
            }
        }
        QVERIFY2(order.startsWith(QStringLiteral("editingControl")) &&
                     order.contains(QStringLiteral("deleteConfirmationButton")),
                 qPrintable(order.join(u' ')));

        table->setEditing(false);
        for (TableViewCell* visible : table->visibleCells()) {
            auto* c = visible->findChild<QToolButton*>(QStringLiteral("editingControl"));
            // A row may keep its control for the next time, as long as it is hidden, so both no
            // control and a hidden one pass.
            QVERIFY(!c || !c->isVisible());
        }
    }

    void refreshHeaderStates() {
        makeTable();
        attach();
        int runs = 0;
        auto* header = new RefreshHeader(this, [&] { ++runs; });
        table->setRefreshHeader(header);
        QCOMPARE(header->stateText(), QStringLiteral("下拉刷新数据"));
        QCOMPARE(header->lastUpdatedTimeLabel()->text(), QStringLiteral("最后更新：无记录"));
        QVERIFY(!header->isVisible());

        // Starts the refresh from code, without a pull. The header opens at the top of the view,
        // the rows move down by its height, and the offset turns negative by the same amount.
        table->triggerRefresh();
        QCOMPARE(runs, 1);
        QVERIFY(header->isRefreshing());
        QCOMPARE(header->stateText(), QStringLiteral("刷新中..."));
        QVERIFY(header->isVisible());
        QCOMPARE(header->y(), 0);
        QCOMPARE(table->cellForRowAtIndexPath(IndexPath(0, 0))->y(), RefreshHeader::kHeight);
        QCOMPARE(table->contentOffset().y(), -RefreshHeader::kHeight);
        table->triggerRefresh();
        header->beginRefreshing();
        QCOMPARE(runs, 1);  // already refreshing

        // The refresh does not end with the action; its owner has to say so. This closes the
        // header, brings the rows back to 0 and sets the time of the last update.
        header->endRefreshing();
        QCOMPARE(header->state(), RefreshControl::State::Idle);
        QCOMPARE(header->stateText(), QStringLiteral("下拉刷新数据"));
        // Compares the beginning only, since the time of day that follows differs from run to run.
        QVERIFY(
            header->lastUpdatedTimeLabel()->text().startsWith(QStringLiteral("最后更新：今天 ")));
        QCOMPARE(table->cellForRowAtIndexPath(IndexPath(0, 0))->y(), 0);
        QVERIFY(!header->isVisible());
    }

    void pullingStartsRefresh_data() {
        QTest::addColumn<int>("distance");
        QTest::addColumn<bool>("refreshes");
        QTest::newRow("short pull") << 60 << false;
        QTest::newRow("past the header") << 200 << true;
    }
    void pullingStartsRefresh() {
        QFETCH(int, distance);
        QFETCH(bool, refreshes);
        makeTable();
        attach();
        int runs = 0;
        auto* header = new RefreshHeader(this, [&] { ++runs; });
        table->setRefreshHeader(header);
        table->setContentOffset(QPoint(0, 20));  // the drag first scrolls back to the top

        sendMouse(table->viewport(), QEvent::MouseButtonPress, QPoint(100, 100));
        // Moves in steps of 10, as a hand would. The first 20 pixels use up the offset, so of 60
        // and 200 only 40 and 180 are left to pull the header.
        for (int y = 100; y <= 100 + distance; y += 10) {
            sendMouse(table->viewport(), QEvent::MouseMove, QPoint(100, y));
        }
        QCOMPARE(header->isVisible(), distance > 20);
        QCOMPARE(header->stateText(),
                 refreshes ? QStringLiteral("释放立即刷新") : QStringLiteral("下拉刷新数据"));
        QCOMPARE(runs, 0);  // not before the release
        sendMouse(table->viewport(), QEvent::MouseButtonRelease, QPoint(100, 100 + distance));
        QCOMPARE(runs, refreshes ? 1 : 0);
        QCOMPARE(header->isRefreshing(), refreshes);
        // A pull that was long enough leaves the header open at its full height, while a short one
        // goes back to 0.
        QCOMPARE(table->contentOffset().y(), refreshes ? -RefreshHeader::kHeight : 0);
        QCOMPARE(source->selected.size(), 0);
    }

    void wheelAtTopStartsRefresh() {
        makeTable();
        attach();
        int runs = 0;
        auto* header = new RefreshHeader(this, [&] { ++runs; });
        header->setAutomaticallyChangeAlpha(true);
        table->setRefreshHeader(header);
        table->setContentOffset(QPoint(0, 100));
        wheel(table->viewport(), 120);  // scrolls up first
        QCOMPARE(runs, 0);
        table->setContentOffset(QPoint(0, 0));

        // One notch that springs back.
        wheel(table->viewport(), 120);
        QVERIFY(header->pullingPercent() > 0);
        QVERIFY(table->contentOffset().y() < 0);
        // Moves the platform clock on without waiting in real time. By then the pull of a single
        // notch must have sprung back.
        Clock::advance(1000);
        QCOMPARE(table->contentOffset().y(), 0);
        QCOMPARE(runs, 0);

        // Two notches with no time between them add up, and together they pull far enough where
        // one alone did not.
        wheel(table->viewport(), 120);
        wheel(table->viewport(), 120);
        QCOMPARE(runs, 1);
        QVERIFY(header->isRefreshing());
    }

    void loadMoreFooterStates() {
        makeTable();
        source->sections = {0};
        attach();
        int runs = 0;
        auto* footer = new RefreshFooter(this, [&] { ++runs; });
        table->setRefreshFooter(footer);
        QCOMPARE(footer->stateText(), QStringLiteral("上拉加载数据"));
        // No rows: the footer is hidden and never loads.
        QVERIFY(!footer->isVisible());
        table->triggerLoadMore();
        wheel(table->viewport(), -120);
        QCOMPARE(runs, 0);

        source->sections = {30};
        table->reloadData();
        QVERIFY(footer->isVisible());
        // The footer counts as part of the content once there are rows, so the list can scroll far
        // enough to show it.
        QCOMPARE(table->contentSize().height(), 30 * 44 + RefreshFooter::kHeight);
        QCOMPARE(runs, 0);  // a reload is no scroll to the end
        table->setContentOffset(QPoint(0, 300));
        QCOMPARE(runs, 0);
        // Scrolling to the end loads the next page.
        table->setContentOffset(QPoint(0, table->contentSize().height()));
        QCOMPARE(runs, 1);
        QVERIFY(footer->isRefreshing());
        QCOMPARE(footer->stateText(), QStringLiteral("加载中..."));
        QCOMPARE(footer->geometry().bottom(), 666);
        // A further turn at the end while a page is still loading must not ask for another.
        wheel(table->viewport(), -120);
        QCOMPARE(runs, 1);

        // The order a loading action follows: new data, reload, then the end of the refresh.
        source->sections = {36};
        table->reloadData();
        footer->endRefreshing();
        QCOMPARE(footer->stateText(), QStringLiteral("上拉加载数据"));
        // Aligns the bottom of the last row with that of the view, which leaves the footer just
        // out of sight. Loading starts with the wheel turn that brings it in.
        table->scrollToRowAtIndexPath(IndexPath(0, 35), TableView::ScrollPosition::Bottom);
        QCOMPARE(runs, 1);  // the footer is still below the view
        wheel(table->viewport(), -240);
        QCOMPARE(runs, 2);

        // From here on no wheel turn, drag or call loads anything until resetNoMoreData.
        footer->endRefreshingWithNoMoreData();
        QCOMPARE(footer->state(), RefreshControl::State::NoMoreData);
        QCOMPARE(footer->stateText(), QStringLiteral("全部加载完成"));
        wheel(table->viewport(), -120);
        drag(table->viewport(), QPoint(100, 500), QPoint(100, 100));
        table->triggerLoadMore();
        QCOMPARE(runs, 2);
        footer->endRefreshing();  // keeps the no-more-data state
        QCOMPARE(footer->state(), RefreshControl::State::NoMoreData);

        footer->resetNoMoreData();
        QCOMPARE(footer->stateText(), QStringLiteral("上拉加载数据"));
        table->triggerLoadMore();
        QCOMPARE(runs, 3);
    }

    void shortListLoadsMoreOnScrollGesture() {
        makeTable();
        source->sections = {3};
        attach();
        int runs = 0;
        table->setRefreshFooter(new RefreshFooter(this, [&] { ++runs; }));
        QCOMPARE(runs, 0);
        // Three rows take 132 pixels and cannot scroll, so the offset never reaches an end. The
        // upward drag itself has to count as asking for more.
        drag(table->viewport(), QPoint(100, 400), QPoint(100, 300));
        QCOMPARE(runs, 1);
    }

    // The keyboard asks for the next page as the wheel does: Down past the last row, or End
    // and Page Down at the end, also in a list too short to scroll. Each leaves the ring on the
    // last row, where it goes on to the next page's first row once that is in, or stays when
    // there is none; Down and Up carry on from there.
    void theKeyboardLoadsMore_data() {
        QTest::addColumn<int>("rows");
        // 0 stands for walking with Down; other values are the key to press.
        QTest::addColumn<int>("pageKey");
        QTest::addColumn<bool>("morePages");
        QTest::newRow("short, Down") << 3 << 0 << true;
        QTest::newRow("long, Down") << 30 << 0 << true;
        QTest::newRow("short, End") << 3 << int(Qt::Key_End) << true;
        QTest::newRow("short, Page Down") << 3 << int(Qt::Key_PageDown) << true;
        QTest::newRow("long, End") << 30 << int(Qt::Key_End) << true;
        QTest::newRow("long, Page Down") << 30 << int(Qt::Key_PageDown) << true;
        QTest::newRow("long, Down, no more pages") << 30 << 0 << false;
        QTest::newRow("long, End, no more pages") << 30 << int(Qt::Key_End) << false;
        QTest::newRow("long, Page Down, no more pages") << 30 << int(Qt::Key_PageDown) << false;
    }
    void theKeyboardLoadsMore() {
        QFETCH(int, rows);
        QFETCH(int, pageKey);
        QFETCH(bool, morePages);
        makeTable();
        source->sections = {rows};
        attach();
        platform::FocusMark::install();
        int runs = 0;
        auto* footer = new RefreshFooter(this, [&] { ++runs; });
        table->setRefreshFooter(footer);
        if (!morePages) {
            footer->endRefreshingWithNoMoreData();
        }
        QVERIFY(focusBeforeTheList());
        const auto key = [this](int k) { QTest::keyClick(window->windowHandle(), Qt::Key(k)); };
        // Looks for the ringed widget among the rows in sight, so an invalid path means that the
        // ring is on none of them.
        const auto ringedRow = [this] {
            for (const IndexPath& row : table->indexPathsForVisibleRows()) {
                if (platform::FocusMark::markedWidget() == table->cellForRowAtIndexPath(row)) {
                    return row;
                }
            }
            return IndexPath();
        };
        key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), table);
        const IndexPath last(0, rows - 1);
        if (pageKey) {
            // Page Down goes a page at a time, the ring on a row in sight, until the end.
            for (int i = 0; i < rows && table->keyboardRow() != last; ++i) {
                QCOMPARE(runs, 0);
                key(pageKey);
                QVERIFY(ringedRow().isValid());
                QCOMPARE(ringedRow(), table->keyboardRow());
            }
        } else {
            // Starts at row 0, so rows - 1 presses reach the last row: two presses for three rows.
            // The extra press after the checks is the one that goes past it.
            for (int i = 1; i < rows; ++i) {
                key(Qt::Key_Down);
            }
            QCOMPARE(table->keyboardRow(), last);
            QCOMPARE(runs, 0);  // on the last row, not past it
            key(Qt::Key_Down);
        }
        QCOMPARE(table->keyboardRow(), last);
        QCOMPARE(ringedRow(), last);
        // The footer has to be wholly in sight, so the user sees that loading has begun or that
        // there is no more.
        QVERIFY(table->viewport()->rect().contains(footer->geometry()));
        if (!morePages) {
            QCOMPARE(runs, 0);
            key(Qt::Key_Up);
            QCOMPARE(table->keyboardRow(), IndexPath(0, rows - 2));
            QCOMPARE(ringedRow(), IndexPath(0, rows - 2));
            key(Qt::Key_Home);
            QCOMPARE(table->contentOffset().y(), 0);
            QCOMPARE(ringedRow(), IndexPath(0, 0));
            return;
        }
        QCOMPARE(runs, 1);
        QVERIFY(footer->isRefreshing());
        // The same key again while the page is loading: no second load, and the ring stays.
        key(pageKey ? pageKey : int(Qt::Key_Down));
        QCOMPARE(runs, 1);  // one page at a time
        QCOMPARE(ringedRow(), last);

        // The next page comes in: the ring goes on to its first row, and Down on from there.
        source->sections = {rows + 6};
        table->reloadData();
        footer->endRefreshing();
        QCOMPARE(table->keyboardRow(), IndexPath(0, rows));
        QCOMPARE(ringedRow(), IndexPath(0, rows));
        key(Qt::Key_Down);
        QCOMPARE(table->keyboardRow(), IndexPath(0, rows + 1));
        QCOMPARE(ringedRow(), IndexPath(0, rows + 1));
        // A reload that no key asked for forgets the row, as before.
        table->reloadData();
        QCOMPARE(table->keyboardRow(), IndexPath());
    }

    void stopAllEndsRefreshingInWindow() {
        makeTable();
        source->sections = {30};
        attach();
        auto* header = new RefreshHeader(this, [] {});
        auto* footer = new RefreshFooter(this, [] {});
        table->setRefreshHeader(header);
        table->setRefreshFooter(footer);

        // A second window with a list of its own, sharing the same source. It is a local, so it
        // goes before cleanup destroys the source.
        QWidget otherWindow;
        auto* other = new TableView(&otherWindow);
        other->setDataSource(source.get());
        auto* otherHeader = new RefreshHeader(this, [] {});
        other->setRefreshHeader(otherHeader);

        header->beginRefreshing();
        footer->beginRefreshing();
        otherHeader->beginRefreshing();
        // Given a window, it stops the controls inside it, and the header in the other window has
        // to go on refreshing. Without an argument, as further down, it reaches both windows.
        RefreshControl::stopAll(window.get());
        QCOMPARE(header->state(), RefreshControl::State::Idle);
        QCOMPARE(footer->state(), RefreshControl::State::Idle);
        QVERIFY(otherHeader->isRefreshing());

        footer->endRefreshingWithNoMoreData();
        header->beginRefreshing();
        RefreshControl::stopAll();
        QVERIFY(!otherHeader->isRefreshing());
        QVERIFY(!header->isRefreshing());
        // Having no more data is a lasting state and not a running refresh, so stopping everything
        // leaves it as it is.
        QCOMPARE(footer->state(), RefreshControl::State::NoMoreData);
        QVERIFY(RefreshControl::allControls().contains(otherHeader));
    }

    void actionsNeedALiveReceiver() {
        makeTable();
        attach();
        int runs = 0;
        auto receiver = std::make_unique<QObject>();
        auto* header = new RefreshHeader(receiver.get(), [&] { ++runs; });
        table->setRefreshHeader(header);
        QSignalSpy started(header, &RefreshControl::refreshingStarted);
        // The receiver goes before the refresh starts. The action must then be left out, as it
        // belongs to an object that is gone, while the signal and the state change still happen.
        receiver.reset();
        table->triggerRefresh();
        QCOMPARE(runs, 0);
        QCOMPARE(started.size(), 1);
        QVERIFY(header->isRefreshing());
    }

    void goneDataSourceIsNotCalled() {
        makeTable();
        attach();
        // Destroys the source while the table is still attached to it. The table has to notice by
        // itself and act as an empty list from then on.
        source.reset();
        table->reloadData();
        table->setContentOffset(QPoint(0, 100));
        QCOMPARE(table->totalNumberOfRows(), 0);
        QVERIFY(table->visibleCells().isEmpty());
    }

    void tableHeaderViewShiftsRows() {
        makeTable();
        auto* top = new QLabel(QStringLiteral("top"));
        top->resize(375, 100);
        table->setTableHeaderView(top);
        attach();
        QCOMPARE(top->geometry(), QRect(0, 0, 375, 100));
        QCOMPARE(table->cellForRowAtIndexPath(IndexPath(0, 0))->y(), 100);
        QCOMPARE(table->contentSize().height(), 100 + 20 * 44);
        // The header view takes the first 100 pixels, so y 150 is 50 into the rows, inside row 1.
        QCOMPARE(table->indexPathForRowAtPoint(QPoint(10, 150)), IndexPath(0, 1));
    }

    // The data source's index titles at the right edge: a touched title scrolls its section to
    // the top; the glass (-1) scrolls back to the header, where a search bar reports its text.
    void sectionIndexAndSearchBar() {
        makeTable();
        source->sections = {10, 10, 10};
        source->headerH = 20;
        source->indexTitles = {SectionIndexBar::kSearch, "A", "B", "C"};
        auto* bar = new SearchBar;
        bar->resize(375, 45);
        table->setTableHeaderView(bar);
        attach();
        QCOMPARE(table->sectionIndexTitles(), source->indexTitles);
        SectionIndexBar* index = table->sectionIndexBar();
        QVERIFY(index->isVisible());
        QCOMPARE(index->geometry().right(), table->viewport()->geometry().right());
        // A touch on "B" (the third title) through the bar itself.
        const int top = (index->height() - 4 * SectionIndexBar::kTitleHeight) / 2;
        QTest::mouseClick(index, Qt::LeftButton, {},
                          QPoint(10, top + 2 * SectionIndexBar::kTitleHeight + 5));
        // Section 1 starts after the search bar of 45 and one whole section of 20 + 440, at 505.
        QCOMPARE(table->contentOffset().y(), 45 + (20 + 10 * 44));
        // Position 0 is the glass, for which the source answers -1.
        table->touchSectionIndex(0);
        QCOMPARE(table->contentOffset().y(), 0);
        // A screen reader reads the drawn titles, each where it is drawn.
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(index);
        QVERIFY(reader);
        QStringList read;
        for (int i = 0; i < reader->childCount(); ++i) {
            read << reader->child(i)->text(QAccessible::Name);
        }
        QCOMPARE(read, (QStringList{"搜索", "A", "B", "C"}));
        // childAt takes screen coordinates, so the point in the bar has to be mapped first.
        const QPoint b =
            index->mapToGlobal(QPoint(10, top + 2 * SectionIndexBar::kTitleHeight + 5));
        QCOMPARE(reader->childAt(b.x(), b.y())->text(QAccessible::Name), QStringLiteral("B"));

        QSignalSpy changed(bar, &SearchBar::textDidChange);
        QSignalSpy searched(bar, &SearchBar::searchButtonClicked);
        // Two typed letters give two change signals, the last with the whole text; Return gives
        // the one search signal.
        QTest::keyClicks(bar->textField(), "ab");
        QTest::keyClick(bar->textField(), Qt::Key_Return);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.last().at(0).toString(), QString("ab"));
        QCOMPARE(searched.count(), 1);

        // No titles: no index.
        source->indexTitles.clear();
        table->reloadData();
        QVERIFY(!index->isVisible());
    }

    // A drag (not a tap) tells the list's owner that dragging began.
    void dragReportsItsStart() {
        makeTable();
        attach();
        QSignalSpy began(table, &TableView::willBeginDragging);
        // A press and release without movement is a tap and must not be reported as a drag.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, QPoint(100, 100));
        QCOMPARE(began.count(), 0);
        drag(table->viewport(), QPoint(100, 400), QPoint(100, 200));
        QCOMPARE(began.count(), 1);
    }

    // A row reload (a name that came in) keeps the keyboard's row where it was, ringed, and
    // Down goes on from it; its owner can put it on a row it knows by id after a reload.
    void theKeyboardsRowOutlivesARowReload() {
        makeTable();
        source->sections = {5};
        attach();
        platform::FocusMark::install();
        QVERIFY(focusBeforeTheList());
        const auto key = [this](int k) { QTest::keyClick(window->windowHandle(), Qt::Key(k)); };
        key(Qt::Key_Tab);
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        QCOMPARE(table->keyboardRow(), IndexPath(0, 2));
        // Reloads row 0 while the ring is on row 2, so the keyboard's row is not among those
        // replaced.
        table->reloadRowsAtIndexPaths({IndexPath(0, 0)});
        QCOMPARE(table->keyboardRow(), IndexPath(0, 2));
        QCOMPARE(platform::FocusMark::markedWidget(),
                 table->cellForRowAtIndexPath(IndexPath(0, 2)));
        key(Qt::Key_Down);
        QCOMPARE(table->keyboardRow(), IndexPath(0, 3));
        table->reloadData();
        QCOMPARE(table->keyboardRow(), IndexPath());
        // A full reload has cleared the keyboard's row. Setting it again rings the row at once,
        // without a key press, and Up then goes on from there.
        table->setKeyboardRow(IndexPath(0, 1));
        QCOMPARE(platform::FocusMark::markedWidget(),
                 table->cellForRowAtIndexPath(IndexPath(0, 1)));
        key(Qt::Key_Up);
        QCOMPARE(table->keyboardRow(), IndexPath(0, 0));
    }
};

// Q_OBJECT is used in a .cpp here, so the moc output has to be included at the end, where the
// class is already declared.
BROKER_TEST_MAIN(TestTableView)
#include "tst_tableview.moc"
