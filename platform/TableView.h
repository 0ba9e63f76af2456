#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>

#include "platform/IndexPath.h"
#include "platform/RefreshFooter.h"
#include "platform/RefreshHeader.h"
#include "platform/TableLayout.h"
#include "platform/TableViewCell.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"

namespace platform {

class SectionIndexBar;
class Timer;

// The part of view a person sees, in view's coordinates: its rect clipped by each ancestor up to
// its window (a form slid up for the keyboard has its top cut off by the screen holding it).
QRect seenPart(const QWidget* view);
// How far to scroll down (negative: up) so that r comes into seen, its top first.
int stepIntoSight(const QRect& r, const QRect& seen);

// A scrolling list of sections of rows. Only the rows in sight exist as widgets: rows that
// scroll out are kept per reuse identifier and handed back through
// dequeueReusableCellWithIdentifier, so a list of 10,000 rows costs as much as one screenful.
//
// The user scrolls by dragging the list or with the wheel, taps a row to select it, swipes a
// row left to reveal its delete button; a pull-to-refresh header and a load-more footer can be
// attached.
class TableView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class Style { Plain, Grouped };  // plain: section headers stay on top while in view
    enum class SeparatorStyle { None, SingleLine };
    enum class ScrollPosition { None, Top, Middle, Bottom };

    explicit TableView(QWidget* parent = nullptr, Style style = Style::Plain);
    ~TableView() override;

    Style style() const { return m_style; }

    TableViewDataSource* dataSource() const { return m_dataSource; }
    void setDataSource(TableViewDataSource* dataSource);
    TableViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(TableViewDelegate* delegate);

    // Asks the data source again for everything; visible rows go back to the reuse pool first.
    void reloadData();
    // Rows the data source has just gained, at their new index paths: only their heights are
    // asked for, rows in sight keep their widgets and the content offset stays (the rows below
    // an insertion move down). A data source whose counts do not match gets a reload.
    void insertRowsAtIndexPaths(const QList<IndexPath>& indexPaths);
    // Without animations these reload the table; the data source must already reflect them.
    void deleteRowsAtIndexPaths(const QList<IndexPath>& indexPaths);
    void reloadRowsAtIndexPaths(const QList<IndexPath>& indexPaths);
    // Changes between these two (inserts, a new content offset) are laid out once, at the end.
    void beginUpdates();
    void endUpdates();

    // A row kept for reuse with that identifier, reset by prepareForReuse(), or nullptr.
    TableViewCell* dequeueReusableCellWithIdentifier(const QString& identifier);
    TableViewCell* dequeueReusableCell(const QString& identifier) {
        return dequeueReusableCellWithIdentifier(identifier);
    }

    int numberOfSections() const { return m_layout.sectionCount(); }
    int numberOfRowsInSection(int section) const { return m_layout.rowCount(section); }
    int totalNumberOfRows() const { return m_layout.totalRowCount(); }

    // Visible rows only; nullptr for a row out of sight.
    TableViewCell* cellForRowAtIndexPath(const IndexPath& indexPath) const;
    QList<TableViewCell*> visibleCells() const;
    QList<IndexPath> indexPathsForVisibleRows() const;
    IndexPath indexPathForCell(const TableViewCell* cell) const;
    // point in viewport coordinates.
    IndexPath indexPathForRowAtPoint(const QPoint& point) const;
    // In content coordinates (y 0 is the top of tableHeaderView).
    QRect rectForRowAtIndexPath(const IndexPath& indexPath) const;
    QWidget* headerViewForSection(int section) const;
    QWidget* footerViewForSection(int section) const;
    // Every row widget the table holds: visible plus kept for reuse.
    int rowWidgetCount() const;

    void scrollToRowAtIndexPath(const IndexPath& indexPath, ScrollPosition position,
                                bool animated = false);
    // Scrolls the least that brings control, a widget inside a row, wholly into sight (its top
    // when it is taller than the view): a row the edge cuts still hands its controls to Tab.
    void scrollToShow(const QWidget* control);
    // y of the content at the top edge of the view; negative while the refresh header shows.
    QPoint contentOffset() const;
    void setContentOffset(const QPoint& offset, bool animated = false);
    QSize contentSize() const;

    int rowHeight() const { return m_rowHeight; }
    void setRowHeight(int height);
    int sectionHeaderHeight() const { return m_sectionHeaderHeight; }
    void setSectionHeaderHeight(int height);
    int sectionFooterHeight() const { return m_sectionFooterHeight; }
    void setSectionFooterHeight(int height);
    SeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorStyle(SeparatorStyle style);
    QColor separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(const QColor& color);
    void setSeparatorInset(int left);
    void setBackgroundColor(const QColor& color);

    // Views above the first and below the last section, owned by the table.
    QWidget* tableHeaderView() const { return m_tableHeaderView; }
    void setTableHeaderView(QWidget* view);
    QWidget* tableFooterView() const { return m_tableFooterView; }
    void setTableFooterView(QWidget* view);

    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool allows);
    IndexPath indexPathForSelectedRow() const { return m_selected; }
    void selectRowAtIndexPath(const IndexPath& indexPath, bool animated = false,
                              ScrollPosition position = ScrollPosition::None);
    void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated = false);

    // Editing mode: every row the data source lets edit shows a delete control.
    bool isEditing() const { return m_editing; }
    void setEditing(bool editing, bool animated = false);
    // The row whose delete button shows after a swipe or a tap on its delete control.
    IndexPath indexPathShowingDeleteConfirmation() const { return m_swiped; }
    // The swipe itself, for code and accessibility: reveals the row's delete button.
    void showDeleteConfirmationForRowAtIndexPath(const IndexPath& indexPath);
    void hideDeleteConfirmation();

    // The section index the data source gives (sectionIndexTitlesForTableView), at the right
    // edge; a touched title scrolls to its section (sectionForSectionIndexTitle).
    QStringList sectionIndexTitles() const;
    SectionIndexBar* sectionIndexBar() const { return m_indexBar; }
    void setSectionIndexColor(const QColor& color);
    void setSectionIndexBackgroundColor(const QColor& color);
    // What a touch on index title number index does.
    void touchSectionIndex(int index);
    // Scrolls so that the section's header is at the top.
    void scrollToSection(int section);

    // Pull-to-refresh and load-more; the table owns them (nullptr removes).
    RefreshHeader* refreshHeader() const { return m_refreshHeader; }
    void setRefreshHeader(RefreshHeader* header);
    RefreshFooter* refreshFooter() const { return m_refreshFooter; }
    void setRefreshFooter(RefreshFooter* footer);
    // What the user's pull past the top and scroll to the end do.
    void triggerRefresh();
    void triggerLoadMore();
    // A finger is scrolling the list (pressed and moved past the threshold, not yet lifted).
    bool isDragging() const { return m_gesture == Gesture::Scroll; }
    // The row the keyboard is on (Up and Down move it, Return, Enter or Space select it as a
    // tap does); invalid until the list has the focus with rows in it.
    IndexPath keyboardRow() const { return m_keyRow; }
    // Puts the keyboard's row on indexPath and into sight: an owner that knows its rows by id
    // keeps the row across a reload, which forgets it.
    void setKeyboardRow(const IndexPath& indexPath);
    // Its row's widget while in sight: the focus ring stands around it.
    TableViewCell* keyboardRowCell() const;
    // Tab stops on the list only while it has rows to walk or content to scroll: an empty list
    // is no stop (the controls of its header and footer still are).
    bool takesTabStop() const;

Q_SIGNALS:
    void didScroll();
    // The user has started to drag the list (a search bar above hides its keyboard).
    void willBeginDragging();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class RefreshControl;
    void refreshControlStateChanged(RefreshControl* control);

    enum class Gesture { None, Undecided, Scroll, Swipe };

    // Moves the keyboard's row by step rows across the sections, into sight.
    void moveKeyboardRow(int step);
    // The keyboard's pull past the end (Down on the last row, End, Page Down at the end).
    void loadMoreByKeys();
    // The ring follows the keyboard's row; a row other than before is told to a screen reader.
    void keyboardRowMoved(const IndexPath& before);
    // While the list has the focus, its keyboard's row takes the reader's focus: on the next
    // turn, after Qt has told the list's own focus, and once for moves made in one turn.
    void announceKeyboardRow();
    void rebuildLayout();
    void updateScrollRange();
    void layoutVisible();
    // The controls in the rows in sight come right after the list in the Tab order, row by row.
    void orderRowsForTab();
    void layoutSectionViews(int first, int last, int top, int bottom);
    void layoutChrome();
    void reloadSectionIndex();
    SectionIndexBar* ensureSectionIndexBar();
    void layoutSectionIndex();
    void enqueue(TableViewCell* cell);
    void takeCell(TableViewCell* cell);
    void clearVisible();
    void clearSectionViews();
    void styleCell(TableViewCell* cell, const IndexPath& indexPath);
    bool canEditRow(const IndexPath& indexPath);
    void commitDelete(TableViewCell* cell);
    void setPull(int pull);
    int topInset() const;
    int sectionsTop() const;  // content y of the first section
    int footerControlHeight() const;
    int contentHeight() const;
    int maxScroll() const;
    int scrollValue() const;
    void setScrollValue(int value);
    bool atEnd() const;
    bool footerAvailable() const;
    TableViewDataSource* source() const;
    TableViewDelegate* effectiveDelegate() const;

    Style m_style;
    TableViewDataSource* m_dataSource = nullptr;
    QPointer<QObject> m_dataSourceGuard;
    bool m_dataSourceGuarded = false;
    TableViewDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateGuard;
    bool m_delegateGuarded = false;

    TableLayout m_layout;
    QMap<IndexPath, TableViewCell*> m_visible;
    QHash<QString, QList<TableViewCell*>> m_pool;
    QList<TableViewCell*> m_known;  // rows connected to the table
    QMap<int, QPointer<QWidget>> m_headerViews;
    QMap<int, QPointer<QWidget>> m_footerViews;
    QPointer<QWidget> m_tableHeaderView;
    QPointer<QWidget> m_tableFooterView;
    QPointer<RefreshHeader> m_refreshHeader;
    SectionIndexBar* m_indexBar = nullptr;
    QPointer<RefreshFooter> m_refreshFooter;

    int m_rowHeight = 44;
    int m_sectionHeaderHeight = 0;
    int m_sectionFooterHeight = 0;
    SeparatorStyle m_separatorStyle = SeparatorStyle::SingleLine;
    QColor m_separatorColor = QColor(0xC8, 0xC7, 0xCC);
    int m_separatorInset = 15;
    bool m_allowsSelection = true;
    bool m_editing = false;
    IndexPath m_selected;
    IndexPath m_keyRow;
    IndexPath m_keyRowAfterMore;  // where Down past the end goes once the next page is in
    IndexPath m_swiped;
    bool m_announcing = false;  // the keyboard's row is to be told on the next turn

    int m_pull = 0;            // how far the content is pulled down past its top
    bool m_adjusting = false;  // scroll changes made by the table itself
    bool m_layingOut = false;
    int m_updates = 0;  // beginUpdates depth
    Timer* m_pullReset = nullptr;

    Gesture m_gesture = Gesture::None;
    QPoint m_pressPos;
    QPoint m_lastPos;
    IndexPath m_pressed;
    int m_swipeStart = 0;
};

}  // namespace platform
