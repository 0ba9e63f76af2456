#include "platform/PickerWheel.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QScrollBar>

#include "platform/Device.h"
#include "platform/Timer.h"

namespace platform {

namespace {

// A wheel's list scrolls half a view past its first and last rows, so that every row, the
// ends too, can stand in the middle band where the selection is drawn.
class WheelColumn : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    void updateGeometries() override {
        QListWidget::updateGeometries();
        const int rowHeight = count() > 0 ? sizeHintForRow(0) : 0;
        const int pad = qMax(0, (viewport()->height() - rowHeight) / 2);
        QScrollBar* bar = verticalScrollBar();
        const int contentMax = qMax(0, bar->maximum());
        bar->setRange(-pad, contentMax + pad);
    }
    void resizeEvent(QResizeEvent* event) override {
        QListWidget::resizeEvent(event);
        if (QListWidgetItem* item = currentItem()) {
            scrollToItem(item, QAbstractItemView::PositionAtCenter);
        }
    }
};

}  // namespace

PickerWheel::PickerWheel(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setAutoFillBackground(true);
    setBackgroundColor(QColor(0xEF, 0xEF, 0xF4));  // the phone's light grey
    resize(Device::screenSize().width(), DefaultHeight);
}

QSize PickerWheel::sizeHint() const {
    return {Device::screenSize().width(), DefaultHeight};
}

QListWidget* PickerWheel::makeColumn(int component) {
    auto* column = new WheelColumn(this);
    column->setObjectName(QStringLiteral("component%1").arg(component));
    column->setAccessibleName(tr("wheel %1").arg(component + 1));
    column->setFrameShape(QFrame::NoFrame);
    column->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    column->setSelectionMode(QAbstractItemView::SingleSelection);
    column->setUniformItemSizes(true);
    column->setStyleSheet(
        QStringLiteral("QListWidget { background: transparent; }"
                       "QListWidget::item { color: #9b9b9b; }"
                       "QListWidget::item:selected { color: black; background: transparent;"
                       " border-top: 1px solid #cccccc; border-bottom: 1px solid #cccccc; }"));
    Column state;
    state.list = column;
    auto* rest = new Timer(column);
    rest->setSingleShot(true);
    rest->setInterval(RestMs);
    state.restTimer = rest;
    m_state.append(state);
    connect(rest, &Timer::timeout, this, [this, column] { cameToRest(indexOf(column)); });
    // Only a person's turn (a wheel, a drag of the list) waits for its rest; the list's own
    // scrolling and relayouts do not.
    connect(column->verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this, column](int) { scrolled(indexOf(column)); });
    connect(column, &QListWidget::currentRowChanged, this, [this, column](int row) {
        if (m_updating || row < 0) {
            return;
        }
        m_updating = true;
        column->scrollToItem(column->item(row), QAbstractItemView::PositionAtCenter);
        m_updating = false;
        setMiddle(indexOf(column), row);
        Q_EMIT didSelectRow(row, indexOf(column));
    });
    layout()->addWidget(column);
    column->show();
    return column;
}

int PickerWheel::indexOf(const QListWidget* column) const {
    for (int c = 0; c < m_columns.size(); ++c) {
        if (m_columns.at(c) == column) {
            return c;
        }
    }
    return -1;
}

void PickerWheel::fill(QListWidget* column, const QStringList& rows, int selected) {
    const int component = indexOf(column);
    if (component >= 0) {
        m_state[component].middle = -1;  // the old rows go, without a word
    }
    m_updating = true;
    column->clear();
    const int height = component >= 0 ? m_state.at(component).rowHeight : RowHeight;
    for (const QString& title : rows) {
        auto* item = new QListWidgetItem(title, column);
        item->setTextAlignment(Qt::AlignCenter);
        item->setSizeHint(QSize(0, height));
    }
    int row = -1;
    if (!rows.isEmpty()) {
        row = qBound(0, selected, int(rows.size()) - 1);
        column->setCurrentRow(row);
        column->scrollToItem(column->item(row), QAbstractItemView::PositionAtCenter);
    }
    m_updating = false;
    if (component >= 0) {
        makeRowViews(component);
        setMiddle(component, row);
    }
}

void PickerWheel::setRowViews(int component, int rowHeight, RowViewMaker make) {
    if (component < 0 || component >= m_state.size()) {
        return;
    }
    Column& state = m_state[component];
    state.rowHeight = rowHeight;
    state.make = std::move(make);
    QListWidget* column = state.list;
    m_updating = true;
    for (int r = 0; r < column->count(); ++r) {
        column->item(r)->setSizeHint(QSize(0, rowHeight));
    }
    column->scrollToItem(column->currentItem(), QAbstractItemView::PositionAtCenter);
    m_updating = false;
    makeRowViews(component);
    // The middle row hears it again, now that it is a view.
    const int middle = state.middle;
    state.middle = -1;
    setMiddle(component, middle);
}

void PickerWheel::makeRowViews(int component) {
    const Column& state = m_state.at(component);
    if (!state.make) {
        return;
    }
    QListWidget* column = state.list;
    for (int r = 0; r < column->count(); ++r) {
        QListWidgetItem* item = column->item(r);
        // The view draws the row; the item's own text would show through it, so the title
        // is kept aside.
        if (!item->data(Qt::UserRole).isValid()) {
            item->setData(Qt::UserRole, item->text());
            // A screen reader still reads the title the view draws.
            item->setData(Qt::AccessibleTextRole, item->text());
            item->setText(QString());
        }
        if (!column->itemWidget(item)) {
            if (QWidget* view = state.make(r)) {
                column->setItemWidget(item, view);
            }
        }
    }
}

QWidget* PickerWheel::viewForRow(int row, int component) const {
    const QListWidget* column = componentView(component);
    const QListWidgetItem* item = column ? column->item(row) : nullptr;
    return item ? column->itemWidget(const_cast<QListWidgetItem*>(item)) : nullptr;
}

int PickerWheel::middleRow(int component) const {
    return component >= 0 && component < m_state.size() ? m_state.at(component).middle : -1;
}

void PickerWheel::setMiddle(int component, int row) {
    if (component < 0 || component >= m_state.size()) {
        return;
    }
    const int old = m_state.at(component).middle;
    if (old == row) {
        return;
    }
    m_state[component].middle = row;
    if (old >= 0 && old < numberOfRowsInComponent(component)) {
        Q_EMIT rowDidLeaveMiddle(old, component);
    }
    if (row >= 0) {
        Q_EMIT rowDidComeToMiddle(row, component);
    }
}

void PickerWheel::scrolled(int component) {
    if (m_updating || component < 0) {
        return;
    }
    // A finger or a wheel turned it: wait until it stops.
    static_cast<Timer*>(m_state.at(component).restTimer)->start();
}

void PickerWheel::cameToRest(int component) {
    QListWidget* column = componentView(component);
    if (!column || column->count() == 0) {
        return;
    }
    const QPoint middle = column->viewport()->rect().center();
    QModelIndex index = column->indexAt(middle);
    int row = index.isValid() ? index.row() : -1;
    if (row < 0) {
        // Past either end: the nearest row.
        row = column->verticalScrollBar()->value() <= column->verticalScrollBar()->minimum()
                  ? 0
                  : column->count() - 1;
    }
    m_updating = true;
    column->setCurrentRow(row);
    column->scrollToItem(column->item(row), QAbstractItemView::PositionAtCenter);
    m_updating = false;
    setMiddle(component, row);
    Q_EMIT didEndDragAtRow(row, component);
    Q_EMIT didSelectRow(row, component);
}

void PickerWheel::setComponents(const QList<QStringList>& components) {
    while (m_columns.size() > components.size()) {
        delete m_columns.takeLast();
        m_state.removeLast();
    }
    while (m_columns.size() < components.size()) {
        m_columns.append(makeColumn(int(m_columns.size())));
    }
    for (int c = 0; c < components.size(); ++c) {
        fill(m_columns.at(c), components.at(c), 0);
    }
}

int PickerWheel::numberOfRowsInComponent(int component) const {
    const QListWidget* column = componentView(component);
    return column ? column->count() : 0;
}

QString PickerWheel::titleForRow(int row, int component) const {
    const QListWidget* column = componentView(component);
    const QListWidgetItem* item = column ? column->item(row) : nullptr;
    if (!item) {
        return QString();
    }
    const QVariant kept = item->data(Qt::UserRole);  // a row shown as a view
    return kept.isValid() ? kept.toString() : item->text();
}

QStringList PickerWheel::rowsInComponent(int component) const {
    QStringList rows;
    for (int r = 0; r < numberOfRowsInComponent(component); ++r) {
        rows.append(titleForRow(r, component));
    }
    return rows;
}

void PickerWheel::reloadComponent(int component, const QStringList& rows) {
    if (QListWidget* column = componentView(component)) {
        fill(column, rows, column->currentRow());
    }
}

int PickerWheel::selectedRowInComponent(int component) const {
    const QListWidget* column = componentView(component);
    return column && column->count() > 0 ? column->currentRow() : -1;
}

void PickerWheel::selectRow(int row, int component, bool animated) {
    Q_UNUSED(animated);  // the list scrolls to the row either way
    QListWidget* column = componentView(component);
    if (!column || row < 0 || row >= column->count()) {
        return;
    }
    m_updating = true;
    column->setCurrentRow(row);
    column->scrollToItem(column->item(row), QAbstractItemView::PositionAtCenter);
    m_updating = false;
    setMiddle(component, row);
}

void PickerWheel::setComponentAccessibleName(int component, const QString& name) {
    if (QListWidget* column = componentView(component)) {
        column->setAccessibleName(name);
    }
}

void PickerWheel::setBackgroundColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
}

QListWidget* PickerWheel::componentView(int component) const {
    return component >= 0 && component < m_columns.size() ? m_columns.at(component) : nullptr;
}

}  // namespace platform
