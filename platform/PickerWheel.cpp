#include "platform/PickerWheel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QWheelEvent>
#include <cmath>

#include "platform/Device.h"
#include "platform/RetireWidget.h"
#include "platform/Timer.h"

namespace platform {

namespace {

constexpr int kNotch = 120;  // a mouse wheel's step, in eighths of a degree
const QColor kRowColour(0x9B, 0x9B, 0x9B);
const QColor kBandLine(0xCC, 0xCC, 0xCC);
// Set on a wheel its screen has named.
constexpr char kNamedByScreen[] = "namedByScreen";

// A row's title, grey, or black in the band; nothing else (no selection, hover or focus box:
// the band is the wheel's one mark of the chosen row).
class WheelRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QString text = index.data(Qt::DisplayRole).toString();
        if (text.isEmpty()) {
            return;
        }
        const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        const bool inBand = view && view->currentIndex() == index;
        painter->save();
        painter->setFont(option.font);
        painter->setPen(inBand ? QColor(Qt::black) : kRowColour);
        painter->drawText(option.rect, Qt::AlignCenter,
                          option.fontMetrics.elidedText(text, Qt::ElideRight, option.rect.width()));
        painter->restore();
    }
};

// One wheel: a list that scrolls half a view past its first and last rows, so that every row,
// the ends too, can stand in the band across its middle. The row in the band is the list's
// current row, and the band is drawn by the wheel itself: one mark, on the row that is chosen.
// A tap on a row brings it into the band; a drag moves the rows with the pointer and, let go,
// brings the row nearest the band into it; a mouse wheel's step and the arrow keys move one row.
class WheelColumn : public QListWidget {
public:
    std::function<void(int row)> chooseRow;    // a tap, a wheel step
    std::function<void()> cameToRest;          // a drag let go
    std::function<void(int step)> moveAcross;  // Left (-1) or Right (1): the next wheel

    explicit WheelColumn(QWidget* parent) : QListWidget(parent) {
        setItemDelegate(new WheelRowDelegate(this));
        setSelectionMode(QAbstractItemView::NoSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setMouseTracking(false);
        viewport()->setAttribute(Qt::WA_Hover, false);
        setAttribute(Qt::WA_Hover, false);
        setDragEnabled(false);
    }

    int rowHeight = PickerWheel::RowHeight;

    // The scroll value that puts row in the middle of the band.
    int centredValue(int row) const {
        return row * rowHeight + rowHeight / 2 - viewport()->height() / 2;
    }
    void centre(int row) {
        if (row >= 0) {
            verticalScrollBar()->setValue(centredValue(row));
        }
    }
    // The row whose middle lies nearest the band's.
    int rowNearestBand() const {
        if (count() == 0) {
            return -1;
        }
        const int middle = verticalScrollBar()->value() + viewport()->height() / 2;
        return qBound(0, int(std::floor(double(middle) / rowHeight)), count() - 1);
    }
    bool isDragging() const { return m_dragging; }

protected:
    void updateGeometries() override {
        QListWidget::updateGeometries();
        const int pad = qMax(0, (viewport()->height() - rowHeight) / 2);
        QScrollBar* bar = verticalScrollBar();
        const int contentMax = qMax(0, count() * rowHeight - viewport()->height());
        bar->setRange(-pad, contentMax + pad);
        bar->setSingleStep(rowHeight);
        // The list's own relayout clamps the offset to its content; the band keeps its row.
        if (!m_dragging && currentRow() >= 0) {
            centre(currentRow());
        }
    }
    void resizeEvent(QResizeEvent* event) override {
        QListWidget::resizeEvent(event);
        centre(currentRow());
    }
    void paintEvent(QPaintEvent* event) override {
        QListWidget::paintEvent(event);
        // The band: two hairlines across the middle, one row apart.
        QPainter painter(viewport());
        painter.setPen(kBandLine);
        const int top = viewport()->height() / 2 - rowHeight / 2;
        painter.drawLine(0, top, viewport()->width(), top);
        painter.drawLine(0, top + rowHeight, viewport()->width(), top + rowHeight);
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) {
            event->ignore();
            return;
        }
        m_pressed = true;
        m_dragging = false;
        m_pressY = event->position().y();
        m_pressValue = verticalScrollBar()->value();
        event->accept();
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!m_pressed) {
            event->ignore();
            return;
        }
        const qreal moved = event->position().y() - m_pressY;
        if (!m_dragging && qAbs(moved) < QApplication::startDragDistance()) {
            return;
        }
        m_dragging = true;
        verticalScrollBar()->setValue(m_pressValue - int(moved));
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (!m_pressed || event->button() != Qt::LeftButton) {
            event->ignore();
            return;
        }
        m_pressed = false;
        if (m_dragging) {
            m_dragging = false;
            if (cameToRest) {
                cameToRest();
            }
            return;
        }
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid() && chooseRow) {
            chooseRow(index.row());
        }
    }
    void wheelEvent(QWheelEvent* event) override {
        event->accept();
        m_wheel += event->angleDelta().y();
        const int steps = m_wheel / kNotch;
        m_wheel -= steps * kNotch;
        if (steps != 0 && count() > 0 && chooseRow) {
            chooseRow(qBound(0, currentRow() - steps, count() - 1));
        }
    }
    void keyPressEvent(QKeyEvent* event) override {
        const int rows = count();
        const int page = qMax(1, viewport()->height() / rowHeight - 1);
        int row = currentRow();
        bool moves = true;
        switch (event->key()) {
            case Qt::Key_Up:
                row -= 1;
                break;
            case Qt::Key_Down:
                row += 1;
                break;
            case Qt::Key_PageUp:
                row -= page;
                break;
            case Qt::Key_PageDown:
                row += page;
                break;
            case Qt::Key_Home:
                row = 0;
                break;
            case Qt::Key_End:
                row = rows - 1;
                break;
            default:
                moves = false;
        }
        if (moves) {
            if (rows > 0 && chooseRow) {
                chooseRow(qBound(0, row, rows - 1));
            }
            return;
        }
        switch (event->key()) {
            case Qt::Key_Left:
            case Qt::Key_Right:
                if (moveAcross) {
                    moveAcross(event->key() == Qt::Key_Left ? -1 : 1);
                }
                return;
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Escape:
                event->ignore();  // the sheet answers them
                return;
            default:
                QListWidget::keyPressEvent(event);
        }
    }

private:
    bool m_pressed = false;
    bool m_dragging = false;
    qreal m_pressY = 0;
    int m_pressValue = 0;
    int m_wheel = 0;
};

WheelColumn* wheelColumn(QListWidget* list) {
    return static_cast<WheelColumn*>(list);
}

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
    column->setFrameShape(QFrame::NoFrame);
    column->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    column->setUniformItemSizes(true);
    column->setAutoFillBackground(false);
    column->viewport()->setAutoFillBackground(false);
    column->chooseRow = [column](int row) {
        if (row == column->currentRow()) {
            column->centre(row);  // already chosen: back into the band
        } else {
            column->setCurrentRow(row);  // chosen as the keys choose (currentRowChanged)
        }
    };
    column->cameToRest = [this, column] { cameToRest(indexOf(column)); };
    column->moveAcross = [this, column](int step) {
        const int next = indexOf(column) + step;
        if (QListWidget* neighbour = componentView(next)) {
            neighbour->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        }
    };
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
        column->centre(row);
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
    wheelColumn(column)->rowHeight = height;
    for (const QString& title : rows) {
        auto* item = new QListWidgetItem(title, column);
        item->setTextAlignment(Qt::AlignCenter);
        item->setSizeHint(QSize(0, height));
    }
    int row = -1;
    if (!rows.isEmpty()) {
        row = qBound(0, selected, int(rows.size()) - 1);
        column->setCurrentRow(row);
        wheelColumn(column)->centre(row);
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
    wheelColumn(column)->rowHeight = rowHeight;
    for (int r = 0; r < column->count(); ++r) {
        column->item(r)->setSizeHint(QSize(0, rowHeight));
    }
    column->doItemsLayout();
    wheelColumn(column)->centre(column->currentRow());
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
    // The row nearest the band; past either end, the end's row.
    const int row = wheelColumn(column)->rowNearestBand();
    m_updating = true;
    column->setCurrentRow(row);
    wheelColumn(column)->centre(row);
    m_updating = false;
    setMiddle(component, row);
    Q_EMIT didEndDragAtRow(row, component);
    Q_EMIT didSelectRow(row, component);
}

void PickerWheel::setComponents(const QList<QStringList>& components) {
    // A wheel's own turn may set fewer wheels (a listener of its row), that wheel among them:
    // a dropped wheel lives on until the next turn, telling this picker nothing more.
    while (m_columns.size() > components.size()) {
        QListWidget* column = m_columns.takeLast();
        auto* rest = static_cast<Timer*>(m_state.takeLast().restTimer);
        rest->stop();
        rest->disconnect(this);
        column->verticalScrollBar()->disconnect(this);
        column->disconnect(this);
        retireWidget(column);
    }
    while (m_columns.size() < components.size()) {
        m_columns.append(makeColumn(int(m_columns.size())));
    }
    for (int c = 0; c < components.size(); ++c) {
        fill(m_columns.at(c), components.at(c), 0);
    }
    // Read aloud in the screen's language; a name its screen gave stays.
    for (int c = 0; c < int(m_columns.size()); ++c) {
        QListWidget* column = m_columns.at(c);
        if (!column->property(kNamedByScreen).toBool()) {
            column->setAccessibleName(m_columns.size() == 1 ? tr("选项") : tr("第%1列").arg(c + 1));
        }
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
    wheelColumn(column)->centre(row);
    m_updating = false;
    setMiddle(component, row);
}

void PickerWheel::setComponentAccessibleName(int component, const QString& name) {
    if (QListWidget* column = componentView(component)) {
        column->setProperty(kNamedByScreen, true);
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
