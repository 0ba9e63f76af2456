#pragma once

#include <QLayout>
#include <QList>
#include <QMargins>
#include <QSizeF>

namespace ui {

// A grid of equal items in columns, as a collection view's flow layout has it: the item width
// shares the width left after the section insets and the column spaces, the item height
// follows the scal ratio (width:height), and rows are lineSpace apart. prepareLayout works the
// size out for a width; the layout does it for its own width whenever it lays out.
// numberOfColumns must be at least 1 and scal's width not 0, or there is no usable size.
class MyFlowLayout : public QLayout {
    Q_OBJECT
public:
    explicit MyFlowLayout(QWidget* parent = nullptr);
    ~MyFlowLayout() override;

    int numberOfColumns = 1;
    double lineSpace = 0;     // points between rows
    double columnsSpace = 0;  // points between columns
    QMargins sectionInsert;   // the section's insets
    QSizeF scal{1, 1};        // width:height of an item

    // Works out itemWidth / itemHeight for a collection view width.
    void prepareLayout(double width);
    double itemWidth() const { return m_itemWidth; }
    double itemHeight() const { return m_itemHeight; }
    // The frame of item index once prepareLayout has run (row by row, left to right).
    QRectF frameOfItem(int index) const;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    bool usable() const;
    // The height the items need at the current item size.
    double contentHeight(int items) const;

    QList<QLayoutItem*> m_items;
    double m_itemWidth = 0;
    double m_itemHeight = 0;
};

}  // namespace ui
