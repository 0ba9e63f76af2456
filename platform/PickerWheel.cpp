#include "platform/PickerWheel.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QScrollBar>

#include "platform/Device.h"

namespace platform {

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
    auto* column = new QListWidget(this);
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
    connect(column, &QListWidget::currentRowChanged, this, [this, column](int row) {
        if (m_updating || row < 0) {
            return;
        }
        column->scrollToItem(column->item(row), QAbstractItemView::PositionAtCenter);
        Q_EMIT didSelectRow(row, int(m_columns.indexOf(column)));
    });
    layout()->addWidget(column);
    column->show();
    return column;
}

void PickerWheel::fill(QListWidget* column, const QStringList& rows, int selected) {
    m_updating = true;
    column->clear();
    for (const QString& title : rows) {
        auto* item = new QListWidgetItem(title, column);
        item->setTextAlignment(Qt::AlignCenter);
        item->setSizeHint(QSize(0, RowHeight));
    }
    if (!rows.isEmpty()) {
        const int row = qBound(0, selected, int(rows.size()) - 1);
        column->setCurrentRow(row);
        column->scrollToItem(column->item(row), QAbstractItemView::PositionAtCenter);
    }
    m_updating = false;
}

void PickerWheel::setComponents(const QList<QStringList>& components) {
    while (m_columns.size() > components.size()) {
        delete m_columns.takeLast();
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
    return item ? item->text() : QString();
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
