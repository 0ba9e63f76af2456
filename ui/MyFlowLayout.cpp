/*
 * Places items in a grid whose cell size is derived from the width on offer. prepareLayout stores
 * the cell size, and frameOfItem and contentHeight only read it, so it has to run before them.
 * setGeometry does this for the real layout, heightForWidth for a temporary one.
 */
#include "ui/MyFlowLayout.h"

#include <QWidget>
#include <QtMath>

namespace ui {

MyFlowLayout::MyFlowLayout(QWidget* parent) : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
}

MyFlowLayout::~MyFlowLayout() {
    // The layout owns its items, and takeAt hands each one over for deletion; deleting a widget's
    // item does not delete the widget.
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

bool MyFlowLayout::usable() const {
    return numberOfColumns >= 1 && scal.width() != 0;
}

void MyFlowLayout::prepareLayout(double width) {
    if (!usable()) {
        m_itemWidth = m_itemHeight = 0;
        return;
    }
    // With width 320, side insets of 10, a column space of 10 and 2 columns, an item is (320 - 20
    // - 10) / 2 = 145 wide; a scal of 2:1 then makes it 72.5 high.
    m_itemWidth = (width - sectionInsert.left() - sectionInsert.right() -
                   columnsSpace * (numberOfColumns - 1)) /
                  numberOfColumns;
    m_itemHeight = m_itemWidth * scal.height() / scal.width();
}

QRectF MyFlowLayout::frameOfItem(int index) const {
    if (!usable() || index < 0) {
        return {};
    }
    const int row = index / numberOfColumns;
    const int column = index % numberOfColumns;
    return {sectionInsert.left() + column * (m_itemWidth + columnsSpace),
            sectionInsert.top() + row * (m_itemHeight + lineSpace), m_itemWidth, m_itemHeight};
}

double MyFlowLayout::contentHeight(int items) const {
    if (!usable() || items == 0) {
        return sectionInsert.top() + sectionInsert.bottom();
    }
    // Rounds up so a part-filled row counts: 5 items in 2 columns give (5 + 1) / 2 = 3 rows with 2
    // line spaces between them.
    const int rows = (items + numberOfColumns - 1) / numberOfColumns;
    return sectionInsert.top() + rows * m_itemHeight + (rows - 1) * lineSpace +
           sectionInsert.bottom();
}

void MyFlowLayout::addItem(QLayoutItem* item) {
    m_items.append(item);
}

int MyFlowLayout::count() const {
    return int(m_items.size());
}

QLayoutItem* MyFlowLayout::itemAt(int index) const {
    return m_items.value(index);
}

QLayoutItem* MyFlowLayout::takeAt(int index) {
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

QSize MyFlowLayout::sizeHint() const {
    return minimumSize();
}

QSize MyFlowLayout::minimumSize() const {
    return {sectionInsert.left() + sectionInsert.right(), 0};
}

int MyFlowLayout::heightForWidth(int width) const {
    // Qt may ask about widths other than the current one, so a probe does the sum and the stored
    // item size stays as it is. Each setting that affects the size has to be copied to it.
    MyFlowLayout probe;
    probe.numberOfColumns = numberOfColumns;
    probe.lineSpace = lineSpace;
    probe.columnsSpace = columnsSpace;
    probe.sectionInsert = sectionInsert;
    probe.scal = scal;
    probe.prepareLayout(width);
    return qCeil(probe.contentHeight(count()));
}

void MyFlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    prepareLayout(rect.width());
    for (int i = 0; i < m_items.size(); ++i) {
        const QRectF frame = frameOfItem(i).translated(rect.topLeft());
        // Each frame is rounded from its exact position, so fractions do not add up along a row.
        m_items.at(i)->setGeometry(frame.toRect());
    }
}

}  // namespace ui
