#pragma once

#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>

class QListWidget;

namespace platform {

// Side-by-side wheels ("components") of text rows, one selected row each. A user's choice emits
// didSelectRow(row, component); selecting in code does not. An empty wheel has no selected row
// (-1). The selected row stands in the middle; a wheel may show its rows as views (an image
// and a label) that hear when they come to the middle and leave it.
//
// The band across the middle is the one mark of the selected row: hovering marks nothing, a
// tap on a row brings it into the band, a drag moves the rows and, let go, brings the row
// nearest the band into it; a mouse wheel's step, Up and Down move one row, Left and Right go to
// the next wheel. A scroll of the list (its scroll bar) comes to rest after RestMs.
class PickerWheel : public QWidget {
    Q_OBJECT
public:
    static constexpr int DefaultHeight = 216;
    static constexpr int RowHeight = 36;
    static constexpr int RestMs = 150;  // no scrolling for this long: the wheel has come to rest

    // Makes the view of one row; the wheel owns it.
    using RowViewMaker = std::function<QWidget*(int row)>;

    explicit PickerWheel(QWidget* parent = nullptr);

    // One list of row titles per wheel; every selection goes back to row 0.
    void setComponents(const QList<QStringList>& components);
    int numberOfComponents() const { return int(m_columns.size()); }
    int numberOfRowsInComponent(int component) const;
    QString titleForRow(int row, int component) const;
    QStringList rowsInComponent(int component) const;

    // New rows for one wheel; its selection is kept where it still exists, else clamped.
    void reloadComponent(int component, const QStringList& rows);

    int selectedRowInComponent(int component) const;
    void selectRow(int row, int component, bool animated = false);

    // The rows of a wheel shown as views of rowHeight made by make (the titles stay, for
    // titleForRow and the result); rows given later to reloadComponent are made the same way.
    void setRowViews(int component, int rowHeight, RowViewMaker make);
    // The view of a row; null for a text row.
    QWidget* viewForRow(int row, int component) const;
    // The row in the middle of a wheel (the selected one), -1 when empty.
    int middleRow(int component) const;

    void setComponentAccessibleName(int component, const QString& name);
    void setBackgroundColor(const QColor& color);

    // The wheel's list (objectName "component<index>"), for tests and styling.
    QListWidget* componentView(int component) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void didSelectRow(int row, int component);
    // The row now in the middle of the wheel (also after selecting in code), and the one that
    // left it.
    void rowDidComeToMiddle(int row, int component);
    void rowDidLeaveMiddle(int row, int component);
    // A drag or a wheel turn came to rest on row.
    void didEndDragAtRow(int row, int component);

private:
    struct Column {
        QListWidget* list = nullptr;
        int middle = -1;
        int rowHeight = RowHeight;
        RowViewMaker make;
        QObject* restTimer = nullptr;
    };
    QListWidget* makeColumn(int component);
    void fill(QListWidget* column, const QStringList& rows, int selected);
    void makeRowViews(int component);
    void setMiddle(int component, int row);
    void scrolled(int component);
    void cameToRest(int component);
    int indexOf(const QListWidget* column) const;

    QList<QListWidget*> m_columns;
    QList<Column> m_state;
    bool m_updating = false;
};

}  // namespace platform
