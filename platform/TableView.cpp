/*
 * Shows a vertical list through a small set of cell widgets that move from row to row. The data
 * source and delegate supply counts, heights and widgets. rebuildLayout() stores the geometry in
 * m_layout, and layoutVisible() compares the rows in view with m_visible, pools the cells that
 * left and asks the data source for those that are missing. Scroll position lives in the vertical
 * scroll bar, whose range must be updated after a change of height and before the next layout.
 * Between beginUpdates() and endUpdates() the geometry still changes, but placing widgets waits
 * for the outermost endUpdates().
 */
#include "platform/TableView.h"

#include <QScrollBar>
#include <QSet>
#include <algorithm>
#include <utility>

#include "platform/Clock.h"
#include "platform/FocusMark.h"
#include "platform/RefreshFooter.h"
#include "platform/RefreshHeader.h"
#include "platform/TableViewAccessible.h"

namespace platform {

namespace {
// Rows kept for reuse per identifier; the rest of a shrinking list is deleted.
constexpr int kMaxPooledPerIdentifier = 32;

// One shared instance stands in wherever a table has no usable delegate, so callers of
// effectiveDelegate() need no null check.
TableViewDelegate& defaultDelegate() {
    static TableViewDelegate d;
    return d;
}
}  // namespace

TableView::TableView(QWidget* parent, Style style) : QAbstractScrollArea(parent), m_style(style) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar is hidden but still in use: its value and range are the table's scroll position and
    // limit, read through scrollValue() and set through setScrollValue().
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(20);
    viewport()->setAutoFillBackground(true);
    setBackgroundColor(style == Style::Grouped ? QColor(0xEF, 0xEF, 0xF4) : QColor(Qt::white));
    installTableViewAccessibility();
    m_pullReset = new Timer(this);
    m_pullReset->setSingleShot(true);
    m_pullReset->setInterval(300);  // a wheel pull that stops short springs back
    connect(m_pullReset, &Timer::timeout, this, [this] { setPull(0); });
}

TableView::~TableView() {
    // Children go after this body; keep their signals from reaching a half-destroyed table.
    for (TableViewCell* cell : std::as_const(m_known)) {
        // The destroyed handler connected in takeCell() edits m_known, m_pool and m_visible, and
        // those members are gone by the time the base class deletes the child cells.
        disconnect(cell, nullptr, this, nullptr);
    }
    // The controls go with the table, often after their owner's members (a list or screen whose
    // child this table is): nothing they do while going may start a load or reach the owner.
    for (RefreshControl* control : {static_cast<RefreshControl*>(m_refreshHeader.data()),
                                    static_cast<RefreshControl*>(m_refreshFooter.data())}) {
        if (control) {
            control->attach(nullptr);
            control->setRefreshingBlock(nullptr, {});
            control->disconnect();
        }
    }
    m_dataSource = nullptr;
    m_delegate = nullptr;
}

void TableView::setDataSource(TableViewDataSource* dataSource) {
    m_dataSource = dataSource;
    // A source that is also a QObject can be watched for its deletion. For any other class the
    // cast gives null and the raw pointer is used as it is, so such a source must outlive the
    // table or be unset first.
    m_dataSourceGuard = dynamic_cast<QObject*>(dataSource);
    // Remembers whether there was a QObject to watch. A null guard alone could mean either "never
    // was one" or "deleted since", and source() must tell the two apart.
    m_dataSourceGuarded = !m_dataSourceGuard.isNull();
    reloadData();
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    m_delegate = delegate;
    m_delegateGuard = dynamic_cast<QObject*>(delegate);
    m_delegateGuarded = !m_delegateGuard.isNull();
    reloadData();
}

// Gives null once a watched source has been deleted, so callers must test the result on each use
// rather than keep the pointer.
TableViewDataSource* TableView::source() const {
    if (m_dataSourceGuarded && !m_dataSourceGuard) {
        return nullptr;
    }
    return m_dataSource;
}

// Unlike source(), this does not return null: a missing or deleted delegate is replaced by the
// default one.
TableViewDelegate* TableView::effectiveDelegate() const {
    if (!m_delegate || (m_delegateGuarded && !m_delegateGuard)) {
        return &defaultDelegate();
    }
    return m_delegate;
}

// Drops selection, key row, swipe and press, then rebuilds from the data source. Cells go to the
// pool before layoutVisible() runs, so the same widgets can be dequeued for the new rows. Inside
// an update block the rows stay empty until endUpdates().
void TableView::reloadData() {
    m_selected = IndexPath();
    m_keyRow = IndexPath();
    // Taken out before anything else runs, so the request is used at most once: if the new data
    // does not reach that row, it is forgotten.
    const IndexPath afterMore = std::exchange(m_keyRowAfterMore, IndexPath());
    m_swiped = IndexPath();
    m_pressed = IndexPath();
    m_gesture = Gesture::None;
    clearVisible();
    clearSectionViews();
    rebuildLayout();
    updateScrollRange();
    layoutVisible();
    reloadSectionIndex();
    if (afterMore.isValid() && afterMore.section < numberOfSections() &&
        afterMore.row < numberOfRowsInSection(afterMore.section)) {
        // The page Down asked for came in: the ring goes on to its first row.
        m_keyRow = afterMore;
        scrollToRowAtIndexPath(m_keyRow, ScrollPosition::None);
        keyboardRowMoved(IndexPath());
    }
}

// Adds rows without a full reload, keeping the visible cells and the selection. The data source
// must already hold the new rows, and the paths are positions in the list as it is afterwards. If
// the counts do not agree, it falls back to reloadData().
void TableView::insertRowsAtIndexPaths(const QList<IndexPath>& indexPaths) {
    TableViewDataSource* ds = source();
    QMap<int, QList<int>> added;  // section: new row numbers, ascending
    for (const IndexPath& path : indexPaths) {
        if (path.isValid()) {
            added[path.section].append(path.row);
        }
    }
    bool matches = ds && ds->numberOfSectionsInTableView(this) == m_layout.sectionCount();
    for (auto it = added.begin(); matches && it != added.end(); ++it) {
        std::sort(it->begin(), it->end());
        // Duplicates would spoil the count check below and insert the same row twice.
        it->erase(std::unique(it->begin(), it->end()), it->end());
        const int section = it.key();
        const int rows =
            section < m_layout.sectionCount() ? ds->numberOfRowsInSection(this, section) : -1;
        // The new count must be the old one plus the rows named. With 10 rows known and rows 2, 3
        // and 7 added, the source has to report 13, and each named row must lie in 0 to 12.
        matches = rows == m_layout.rowCount(section) + it->size() && it->first() >= 0 &&
                  it->last() < rows;
    }
    if (!matches) {
        reloadData();
        return;
    }
    TableViewDelegate* d = effectiveDelegate();
    for (auto it = added.cbegin(); it != added.cend(); ++it) {
        // Runs of consecutive new rows go in at once; each run's place counts the runs before.
        const QList<int>& rows = *it;
        // With rows 2, 3 and 7, the first pass inserts two heights at row 2 and the second inserts
        // one at row 7. Ascending order makes this right, since everything before 7 is in its
        // final place by then.
        for (qsizetype i = 0; i < rows.size();) {
            qsizetype j = i;
            std::vector<int> heights;
            while (j < rows.size() && rows.at(j) == rows.at(i) + (j - i)) {
                heights.push_back(
                    d->heightForRowAtIndexPath(this, IndexPath(it.key(), rows.at(j))));
                ++j;
            }
            m_layout.insertRows(it.key(), rows.at(i), heights);
            i = j;
        }
    }
    // Gives an old path its place after the insertion. With rows 2, 3 and 7 added, old row 5 steps
    // to 6, then 7, then 8. Each comparison uses the row as moved so far, which is why the
    // inserted rows must be ascending.
    const auto moved = [&added](const IndexPath& path) {
        const auto rows = added.constFind(path.section);
        if (!path.isValid() || rows == added.cend()) {
            return path;
        }
        int row = path.row;
        for (int inserted : *rows) {
            if (inserted <= row) {
                ++row;
            }
        }
        return IndexPath(path.section, row);
    };
    // Built as a new map because changing keys in place could overwrite a neighbour: when row 2
    // becomes 3, the old row 3 may still be there.
    QMap<IndexPath, TableViewCell*> visible;
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it) {
        visible.insert(moved(it.key()), it.value());
    }
    m_visible = visible;
    m_selected = moved(m_selected);
    m_swiped = moved(m_swiped);
    m_pressed = moved(m_pressed);
    updateScrollRange();
    layoutVisible();
}
void TableView::beginUpdates() {
    ++m_updates;
}

void TableView::endUpdates() {
    // Nested blocks count down to the outermost one, and an endUpdates() without a matching begin
    // does nothing.
    if (m_updates > 0 && --m_updates == 0) {
        updateScrollRange();
        layoutVisible();
    }
}

// Reloads everything whatever the paths say, so the selection is lost and the data source must
// have removed its rows before the call.
void TableView::deleteRowsAtIndexPaths(const QList<IndexPath>&) {
    reloadData();
}
void TableView::reloadRowsAtIndexPaths(const QList<IndexPath>&) {
    // The rows stay where they are, and so do the keys on them.
    const IndexPath keyRow = m_keyRow;
    // Both are saved first because reloadData() clears them, and they are put back only if the row
    // still exists. The selection is not restored.
    const IndexPath afterMore = m_keyRowAfterMore;
    reloadData();
    if (keyRow.isValid() && keyRow.section < numberOfSections() &&
        keyRow.row < numberOfRowsInSection(keyRow.section)) {
        m_keyRow = keyRow;
        m_keyRowAfterMore = afterMore;
        FocusMark::refresh();
    }
}

void TableView::rebuildLayout() {
    m_layout.clear();
    TableViewDataSource* ds = source();
    if (!ds) {
        return;
    }
    TableViewDelegate* d = effectiveDelegate();
    // A negative count is treated as none, here and for the rows; otherwise it would turn into a
    // huge size in resize().
    const int sections = std::max(0, ds->numberOfSectionsInTableView(this));
    std::vector<int> heights;
    for (int s = 0; s < sections; ++s) {
        const int rows = std::max(0, ds->numberOfRowsInSection(this, s));
        heights.resize(size_t(rows));
        for (int r = 0; r < rows; ++r) {
            heights[size_t(r)] = d->heightForRowAtIndexPath(this, IndexPath(s, r));
        }
        m_layout.addSection(d->heightForHeaderInSection(this, s), heights,
                            d->heightForFooterInSection(this, s));
    }
}

// Returns null when no cell of this kind is waiting, and the caller then makes one. The cell
// leaves the pool but stays in m_known, so takeCell() will not connect it again.
TableViewCell* TableView::dequeueReusableCellWithIdentifier(const QString& identifier) {
    auto it = m_pool.find(identifier);
    if (it == m_pool.end() || it->isEmpty()) {
        return nullptr;
    }
    TableViewCell* cell = it->takeLast();
    cell->prepareForReuse();
    return cell;
}

void TableView::takeCell(TableViewCell* cell) {
    if (cell->parentWidget() != viewport()) {
        cell->setParent(viewport());
    }
    // The data source may hand back a cell it kept a pointer to instead of dequeuing it. Left in
    // the pool, that cell could later be given to a second row.
    auto pooled = m_pool.find(cell->reuseIdentifier());
    if (pooled != m_pool.end()) {
        pooled->removeOne(cell);
    }
    // Signals are connected once per widget, not once per row shown; a second connection would
    // commit a delete twice.
    if (m_known.contains(cell)) {
        return;
    }
    m_known.append(cell);
    // The handlers capture the cell, not its path: reuse and insertion change the row a cell
    // shows, so the path is looked up when the signal comes.
    connect(cell, &TableViewCell::deleteConfirmed, this, [this, cell] { commitDelete(cell); });
    connect(cell, &TableViewCell::editingControlClicked, this, [this, cell] {
        const IndexPath path = indexPathForCell(cell);
        if (path.isValid()) {
            showDeleteConfirmationForRowAtIndexPath(path);
        }
    });
    // Covers a cell deleted from outside, which would otherwise leave dangling pointers in the
    // three containers.
    connect(cell, &QObject::destroyed, this, [this](QObject* gone) {
        auto* dead = static_cast<TableViewCell*>(gone);  // address only, never dereferenced
        m_known.removeOne(dead);
        for (auto& list : m_pool) {
            list.removeOne(dead);
        }
        for (auto it = m_visible.begin(); it != m_visible.end();) {
            it = it.value() == dead ? m_visible.erase(it) : std::next(it);
        }
    });
}

// Retires a cell that the caller has already taken out of m_visible. Its state is reset here so
// that nothing of the old row shows when the widget is used again.
void TableView::enqueue(TableViewCell* cell) {
    cell->hide();
    cell->setHighlighted(false);
    cell->setSelected(false);
    cell->hideDeleteConfirmation();
    QList<TableViewCell*>& list = m_pool[cell->reuseIdentifier()];
    // A cell without an identifier is not pooled. Otherwise 32 cells of a kind are kept, and the
    // next one is deleted.
    if (cell->reuseIdentifier().isEmpty() || list.size() >= kMaxPooledPerIdentifier) {
        // Forgotten at once, so rowWidgetCount() is right before the deferred deletion happens.
        m_known.removeOne(cell);
        disconnect(cell, nullptr, this, nullptr);
        cell->deleteLater();  // it may be running the click that led here
        return;
    }
    if (!list.contains(cell)) {
        list.append(cell);
    }
}

void TableView::clearVisible() {
    // Copied and cleared first, so m_visible holds no cell that is on its way to the pool or to
    // deletion.
    const QList<TableViewCell*> cells = m_visible.values();
    m_visible.clear();
    for (TableViewCell* cell : cells) {
        enqueue(cell);
    }
}

void TableView::clearSectionViews() {
    for (auto* map : {&m_headerViews, &m_footerViews}) {
        for (const QPointer<QWidget>& view : std::as_const(*map)) {
            if (view) {
                // Hidden now because deleteLater() waits for the event loop, and the old view
                // would stay on screen beside its replacement.
                view->hide();
                view->deleteLater();
            }
        }
        map->clear();
    }
}

// Null for a row that is out of view, even if the row exists; callers rely on styleCell() to apply
// state when the row is next shown.
TableViewCell* TableView::cellForRowAtIndexPath(const IndexPath& indexPath) const {
    return m_visible.value(indexPath, nullptr);
}

QList<TableViewCell*> TableView::visibleCells() const {
    return m_visible.values();
}

QList<IndexPath> TableView::indexPathsForVisibleRows() const {
    return m_visible.keys();
}

IndexPath TableView::indexPathForCell(const TableViewCell* cell) const {
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it) {
        if (it.value() == cell) {
            return it.key();
        }
    }
    return IndexPath();
}

int TableView::rowWidgetCount() const {
    return int(m_known.size());
}

QWidget* TableView::headerViewForSection(int section) const {
    return m_headerViews.value(section);
}

QWidget* TableView::footerViewForSection(int section) const {
    return m_footerViews.value(section);
}

// Extra room above the content while a refresh runs. Scroll value 0 then shows the refresh header,
// and the content starts below it.
int TableView::topInset() const {
    return m_refreshHeader && m_refreshHeader->isRefreshing() ? RefreshHeader::kHeight : 0;
}

// m_layout measures from the top of the first section, so this is added to its results to get
// content coordinates and subtracted before asking it for rows.
int TableView::sectionsTop() const {
    return m_tableHeaderView ? m_tableHeaderView->height() : 0;
}

// An empty table has no load-more control, and so no space is reserved for one.
bool TableView::footerAvailable() const {
    return m_refreshFooter && m_layout.totalRowCount() > 0;
}

int TableView::footerControlHeight() const {
    return footerAvailable() ? RefreshFooter::kHeight : 0;
}

// Adds up the same stack that layoutChrome() draws: header view, sections, footer view, refresh
// footer. A change to one needs the other, or the end of the list cannot be scrolled to.
int TableView::contentHeight() const {
    return sectionsTop() + m_layout.height() +
           (m_tableFooterView ? m_tableFooterView->height() : 0) + footerControlHeight();
}

// Content shorter than the viewport gives 0, and atEnd() is then true without any scrolling.
int TableView::maxScroll() const {
    return std::max(0, topInset() + contentHeight() - viewport()->height());
}

int TableView::scrollValue() const {
    return verticalScrollBar()->value();
}

void TableView::setScrollValue(int value) {
    verticalScrollBar()->setValue(value);
}

bool TableView::atEnd() const {
    return scrollValue() >= maxScroll();
}

QSize TableView::contentSize() const {
    return QSize(viewport()->width(), contentHeight());
}

// Counted from the top of the content, so it is negative while the refresh header or a pull shows
// above it.
QPoint TableView::contentOffset() const {
    return QPoint(0, scrollValue() - topInset() - m_pull);
}

void TableView::setContentOffset(const QPoint& offset, bool) {
    // Reverses contentOffset() apart from the pull, which is not set here. Out-of-range offsets
    // stop at the nearest end.
    setScrollValue(std::clamp(offset.y() + topInset(), 0, maxScroll()));
}

void TableView::updateScrollRange() {
    // setRange() may clamp the value and so make the bar report a scroll. The flag is up
    // meanwhile, and its earlier value is restored so that a nested call does not lower it too
    // soon.
    const bool was = m_adjusting;
    m_adjusting = true;
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(std::max(1, viewport()->height()));
    bar->setRange(0, maxScroll());
    m_adjusting = was;
}

// In content coordinates, not viewport ones: scrolling does not change the result. An unknown path
// gives a null rectangle.
QRect TableView::rectForRowAtIndexPath(const IndexPath& indexPath) const {
    if (!m_layout.contains(indexPath)) {
        return QRect();
    }
    return QRect(0, sectionsTop() + m_layout.rowTop(indexPath), viewport()->width(),
                 m_layout.rowHeight(indexPath));
}

IndexPath TableView::indexPathForRowAtPoint(const QPoint& point) const {
    // The shift layoutVisible() draws with, undone here. At scroll 100 with no refresh or pull, a
    // point at y 50 is content y 150.
    const int offset = topInset() - scrollValue() + m_pull;
    return m_layout.rowAt(point.y() - offset - sectionsTop());
}

void TableView::scrollToRowAtIndexPath(const IndexPath& indexPath, ScrollPosition position, bool) {
    const QRect r = rectForRowAtIndexPath(indexPath);
    if (r.isNull()) {
        return;
    }
    const int vh = viewport()->height();
    const int top = topInset() + r.top();
    // Uses top plus height because QRect::bottom() is one pixel less than the real end.
    const int bottom = topInset() + r.top() + r.height();
    // Moves as little as possible. With a viewport of 400 at scroll 100, a row from 480 to 530
    // ends past 500, so it is aligned to the bottom and the target is 130. A row fully in view
    // causes no scroll.
    if (position == ScrollPosition::None) {
        if (top < scrollValue()) {
            position = ScrollPosition::Top;
        } else if (bottom > scrollValue() + vh) {
            position = ScrollPosition::Bottom;
        } else {
            return;
        }
    }
    int target = top;
    if (position == ScrollPosition::Middle) {
        // Half of the spare height goes above the row: a 50 pixel row at 1000 in a 400 pixel
        // viewport gives 1000 - 175 = 825.
        target = top - (vh - r.height()) / 2;
    } else if (position == ScrollPosition::Bottom) {
        target = bottom - vh;
    }
    setScrollValue(std::clamp(target, 0, maxScroll()));
}

// Clips the view by each ancestor below the window and returns what is left in the view's own
// coordinates. If nothing is left it returns the whole view, so callers still have an area to
// scroll into.
QRect seenPart(const QWidget* view) {
    const QWidget* top = view->window();
    const QPoint origin = view->mapTo(top, QPoint());
    QRect seen(origin, view->size());
    for (const QWidget* a = view->parentWidget(); a && a != top; a = a->parentWidget()) {
        seen &= QRect(a->mapTo(top, QPoint()), a->size());
    }
    return seen.isEmpty() ? view->rect() : seen.translated(-origin);
}

// Returns how far to scroll, positive for down. With 0 to 399 seen, a control at 380 to 429 gives
// 30. One too tall to fit, at 100 to 599, first gives 200, which would push its top to -100, so
// the second test settles on 100 and the top wins.
int stepIntoSight(const QRect& r, const QRect& seen) {
    int delta = 0;
    if (r.bottom() > seen.bottom()) {
        delta = r.bottom() - seen.bottom();
    }
    if (r.top() - delta < seen.top()) {
        delta = r.top() - seen.top();
    }
    return delta;
}

void TableView::scrollToShow(const QWidget* control) {
    if (!control || !viewport()->isAncestorOf(control)) {
        return;
    }
    const QRect r(control->mapTo(viewport(), QPoint()), control->size());
    // Into the part of the list a person sees.
    const int delta = stepIntoSight(r, seenPart(viewport()));
    if (delta != 0) {
        setScrollValue(std::clamp(scrollValue() + delta, 0, maxScroll()));
    }
}

void TableView::setRowHeight(int height) {
    m_rowHeight = height;
    // Heights are stored in m_layout and not asked for again until a rebuild, so a new value needs
    // a full reload, which also clears the selection.
    reloadData();
}

void TableView::setSectionHeaderHeight(int height) {
    m_sectionHeaderHeight = height;
    reloadData();
}

void TableView::setSectionFooterHeight(int height) {
    m_sectionFooterHeight = height;
    reloadData();
}

void TableView::setSeparatorStyle(SeparatorStyle style) {
    m_separatorStyle = style;
    // Cells out of view need nothing, since styleCell() runs on each one as it is brought in.
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it) {
        styleCell(it.value(), it.key());
    }
}

void TableView::setSeparatorColor(const QColor& color) {
    m_separatorColor = color;
    setSeparatorStyle(m_separatorStyle);
}

void TableView::setSeparatorInset(int left) {
    m_separatorInset = left;
    setSeparatorStyle(m_separatorStyle);
}

void TableView::setBackgroundColor(const QColor& color) {
    // The viewport of a scroll area fills with Base: both roles, so the colour shows.
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Window, color);
    pal.setColor(QPalette::Base, color);
    viewport()->setPalette(pal);
}

void TableView::setTableHeaderView(QWidget* view) {
    // The table deletes the view it replaces. Passing the same view again must not delete it,
    // hence the comparison.
    if (m_tableHeaderView && m_tableHeaderView != view) {
        m_tableHeaderView->deleteLater();
        m_tableHeaderView->hide();
    }
    m_tableHeaderView = view;
    if (view) {
        // The view becomes the table's child and keeps its own height, which sectionsTop() reads,
        // so it should have its size before it is given here.
        view->setParent(viewport());
        view->show();
    }
    updateScrollRange();
    layoutVisible();
    // Called directly because layoutVisible() renews the Tab order only when it has taken in a new
    // cell.
    orderRowsForTab();
}

void TableView::setTableFooterView(QWidget* view) {
    if (m_tableFooterView && m_tableFooterView != view) {
        m_tableFooterView->deleteLater();
        m_tableFooterView->hide();
    }
    m_tableFooterView = view;
    if (view) {
        view->setParent(viewport());
        view->show();
    }
    updateScrollRange();
    layoutVisible();
    orderRowsForTab();
}

void TableView::setAllowsSelection(bool allows) {
    m_allowsSelection = allows;
    if (!allows) {
        deselectRowAtIndexPath(m_selected);
    }
}

void TableView::selectRowAtIndexPath(const IndexPath& indexPath, bool, ScrollPosition position) {
    if (!m_layout.contains(indexPath)) {
        return;
    }
    deselectRowAtIndexPath(m_selected);
    m_selected = indexPath;
    if (TableViewCell* cell = cellForRowAtIndexPath(indexPath)) {
        cell->setSelected(true);
    }
    if (position != ScrollPosition::None) {
        scrollToRowAtIndexPath(indexPath, position);
    }
}

void TableView::deselectRowAtIndexPath(const IndexPath& indexPath, bool) {
    if (!indexPath.isValid() || indexPath != m_selected) {
        return;
    }
    if (TableViewCell* cell = cellForRowAtIndexPath(indexPath)) {
        cell->setSelected(false);
    }
    // Cleared last: callers pass m_selected itself by reference, so indexPath would become invalid
    // along with it.
    m_selected = IndexPath();
}

bool TableView::canEditRow(const IndexPath& indexPath) {
    TableViewDataSource* ds = source();
    // The path is checked before the data source is asked, so it never gets a row the layout does
    // not know.
    return ds && m_layout.contains(indexPath) && ds->canEditRowAtIndexPath(this, indexPath);
}

void TableView::setEditing(bool editing, bool) {
    if (m_editing == editing) {
        return;
    }
    m_editing = editing;
    hideDeleteConfirmation();
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it) {
        styleCell(it.value(), it.key());
    }
    orderRowsForTab();  // the rows' editing controls are made now
}

void TableView::showDeleteConfirmationForRowAtIndexPath(const IndexPath& indexPath) {
    // One row at a time shows its delete button. The button of another row is closed first, even
    // if this row then turns out not to be editable.
    if (m_swiped != indexPath) {
        hideDeleteConfirmation();
    }
    TableViewCell* cell = cellForRowAtIndexPath(indexPath);
    if (!cell || !canEditRow(indexPath)) {
        return;
    }
    m_swiped = indexPath;
    cell->showDeleteConfirmation(
        effectiveDelegate()->titleForDeleteConfirmationButtonForRowAtIndexPath(this, indexPath));
    orderRowsForTab();  // its button is made now
}

void TableView::hideDeleteConfirmation() {
    if (TableViewCell* cell = cellForRowAtIndexPath(m_swiped)) {
        cell->hideDeleteConfirmation();
    }
    m_swiped = IndexPath();
}

void TableView::commitDelete(TableViewCell* cell) {
    // Looked up while the cell is still in m_visible. The row is not removed here; that is up to
    // the data source, which must change its data and tell the table.
    const IndexPath path = indexPathForCell(cell);
    TableViewDataSource* ds = source();
    hideDeleteConfirmation();
    if (path.isValid() && ds) {
        ds->commitEditingStyle(this, TableViewCellEditingStyle::Delete, path);
    }
}

// Sets each property outright, on or off, because a reused cell may carry the look of its former
// row.
void TableView::styleCell(TableViewCell* cell, const IndexPath& indexPath) {
    cell->setSeparator(m_separatorStyle == SeparatorStyle::SingleLine, m_separatorColor,
                       m_separatorInset);
    cell->setSelected(indexPath == m_selected);
    cell->setEditingControlVisible(m_editing && canEditRow(indexPath));
    if (indexPath == m_swiped) {
        cell->showDeleteConfirmation(
            effectiveDelegate()->titleForDeleteConfirmationButtonForRowAtIndexPath(this,
                                                                                   indexPath));
    } else if (cell->isShowingDeleteConfirmation()) {
        cell->hideDeleteConfirmation();
    }
}

void TableView::layoutVisible() {
    // Data source and delegate calls made below can scroll or relayout the table; the flag turns
    // such a nested pass into nothing while m_visible is being changed.
    if (m_layingOut || m_updates > 0) {
        return;
    }
    m_layingOut = true;
    const int width = viewport()->width();
    const int offset = topInset() - scrollValue() + m_pull;  // viewport y of content y 0
    // The span of content in view. At scroll 100 with no refresh or pull, offset is -100, so a
    // viewport of 400 covers 100 to 500 and content y 250 is drawn at 150.
    const int top = -offset;
    const int bottom = viewport()->height() - offset;
    const int secTop = sectionsTop();

    const QList<IndexPath> rows = m_layout.rowsIn(top - secTop, bottom - secTop);
    const QSet<IndexPath> wanted(rows.begin(), rows.end());
    // Cells that left are pooled before new ones are requested, so one pass of scrolling can reuse
    // them instead of creating widgets.
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        if (wanted.contains(it.key())) {
            ++it;
        } else {
            TableViewCell* cell = it.value();
            it = m_visible.erase(it);
            enqueue(cell);
        }
    }
    TableViewDataSource* ds = source();
    bool taken = false;
    for (const IndexPath& path : rows) {
        TableViewCell* cell = m_visible.value(path, nullptr);
        if (!cell && ds) {
            cell = ds->cellForRowAtIndexPath(this, path);
            // A row without a cell stays blank and is asked for again on the next pass.
            if (!cell) {
                continue;
            }
            taken = true;
            // A data source that hands out one widget for two rows keeps the last one.
            for (auto it = m_visible.begin(); it != m_visible.end();) {
                it = it.value() == cell ? m_visible.erase(it) : std::next(it);
            }
            takeCell(cell);
            m_visible.insert(path, cell);
            // Placed before styling and willDisplayCell(), so the delegate sees the cell at its
            // final size. The call further down moves cells that were already visible.
            cell->setGeometry(0, secTop + m_layout.rowTop(path) + offset, width,
                              m_layout.rowHeight(path));
            styleCell(cell, path);
            effectiveDelegate()->willDisplayCell(this, cell, path);
            cell->show();
        }
        if (cell) {
            cell->setGeometry(0, secTop + m_layout.rowTop(path) + offset, width,
                              m_layout.rowHeight(path));
        }
    }
    const auto [first, last] = m_layout.sectionsIn(top - secTop, bottom - secTop);
    layoutSectionViews(first, last, top, bottom);
    layoutChrome();
    if (taken) {
        orderRowsForTab();
    }
    m_layingOut = false;
}

// Cells are made as rows scroll into sight, and a new widget joins the end of the window's Tab
// chain: a field in a row would come after the controls drawn below the list. So would the
// controls of a header given late; drawn above the rows, they come before the list.
void TableView::orderRowsForTab() {
    if (!(focusPolicy() & Qt::TabFocus)) {
        return;  // Qt orders only widgets that take the focus
    }
    QWidget* previous = this;
    // Strings view and the controls inside it after previous.
    const auto chain = [&previous](QWidget* view) {
        QList<QWidget*> controls = view->findChildren<QWidget*>();
        controls.prepend(view);
        for (QWidget* control : std::as_const(controls)) {
            if (control->focusPolicy() & Qt::TabFocus) {
                QWidget::setTabOrder(previous, control);
                previous = control;
            }
        }
    };
    if (m_tableHeaderView) {
        // Strung after the list, then the list moved after the last of them.
        chain(m_tableHeaderView);
        if (previous != this) {
            QWidget::setTabOrder(previous, this);
        }
        previous = this;
    }
    for (TableViewCell* cell : std::as_const(m_visible)) {  // by index path: as drawn
        chain(cell);
    }
    if (m_tableFooterView) {
        chain(m_tableFooterView);
    }
}

void TableView::layoutSectionViews(int first, int last, int, int) {
    const int width = viewport()->width();
    const int offset = topInset() - scrollValue() + m_pull;
    const int secTop = sectionsTop();
    TableViewDelegate* d = effectiveDelegate();
    // Besides sections out of range, this removes entries whose widget is gone or was never
    // supplied, so a delegate that returned null is asked again on the next pass.
    auto drop = [](QMap<int, QPointer<QWidget>>& map, int first, int last) {
        for (auto it = map.begin(); it != map.end();) {
            if (it.key() < first || it.key() > last || !it.value()) {
                if (it.value()) {
                    it.value()->hide();
                    it.value()->deleteLater();
                }
                it = map.erase(it);
            } else {
                ++it;
            }
        }
    };
    drop(m_headerViews, first, last);
    drop(m_footerViews, first, last);
    // No section is in view. The range of -1 to -1 has just made drop() remove every view.
    if (first < 0) {
        return;
    }
    for (int s = first; s <= last; ++s) {
        const int hh = m_layout.headerHeight(s);
        if (hh > 0) {
            QPointer<QWidget>& view = m_headerViews[s];
            if (!view) {
                view = d->viewForHeaderInSection(this, s);
                if (view) {
                    view->setParent(viewport());
                    view->show();
                }
            }
            if (view) {
                int y = secTop + m_layout.sectionTop(s) + offset;
                if (m_style == Style::Plain) {
                    // Stays at the top while its section is in view, pushed up by the next one.
                    const int pinned =
                        std::min(std::max(y, 0), secTop + m_layout.sectionBottom(s) + offset - hh);
                    // For a 30 pixel header whose section runs from -200 to 20, the limit is 20 -
                    // 30 = -10, so the header sits at -10 and slides out with its section. A
                    // header still below the top edge keeps its own place.
                    y = std::max(y, pinned);
                }
                view->setGeometry(0, y, width, hh);
                view->raise();
            }
        }
        const int fh = m_layout.footerHeight(s);
        if (fh > 0) {
            QPointer<QWidget>& view = m_footerViews[s];
            if (!view) {
                view = d->viewForFooterInSection(this, s);
                if (view) {
                    view->setParent(viewport());
                    view->show();
                }
            }
            if (view) {
                view->setGeometry(0, secTop + m_layout.footerTop(s) + offset, width, fh);
            }
        }
    }
    // Views parented in the loop land on top of the stack, so a footer made after its header would
    // cover it where the two overlap. A last pass puts the headers above.
    for (const QPointer<QWidget>& view : std::as_const(m_headerViews)) {
        if (view) {
            view->raise();
        }
    }
}

void TableView::layoutChrome() {
    const int width = viewport()->width();
    const int offset = topInset() - scrollValue() + m_pull;
    if (m_tableHeaderView) {
        m_tableHeaderView->setGeometry(0, offset, width, m_tableHeaderView->height());
    }
    const int sectionsEnd = sectionsTop() + m_layout.height();
    int end = sectionsEnd;
    if (m_tableFooterView) {
        m_tableFooterView->setGeometry(0, sectionsEnd + offset, width, m_tableFooterView->height());
        end += m_tableFooterView->height();
    }
    if (m_refreshHeader) {
        // Sits just above the content. At rest at scroll 0 it is wholly above the viewport and
        // hidden; during a refresh topInset() moves the content down by its height, which brings
        // it to y 0.
        const int y = offset - RefreshHeader::kHeight;
        m_refreshHeader->setGeometry(0, y, width, RefreshHeader::kHeight);
        m_refreshHeader->setVisible(y + RefreshHeader::kHeight > 0);
        // A running refresh is not overwritten by the pull. Otherwise the fraction follows the
        // finger or wheel: half the control's height gives 0.5.
        if (!m_refreshHeader->isRefreshing()) {
            m_refreshHeader->setPullingPercent(qreal(m_pull) / RefreshHeader::kHeight);
        }
    }
    if (m_refreshFooter) {
        m_refreshFooter->setGeometry(0, end + offset, width, RefreshFooter::kHeight);
        m_refreshFooter->setVisible(footerAvailable());
    }
}

}  // namespace platform
