#pragma once

#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>

class QListWidget;

namespace platform {

// Side-by-side wheels ("components") of text rows, one selected row each. A user's choice emits
// didSelectRow(row, component); selecting in code does not. An empty wheel has no selected row
// (-1).
class PickerWheel : public QWidget {
    Q_OBJECT
public:
    static constexpr int DefaultHeight = 216;
    static constexpr int RowHeight = 36;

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

    void setComponentAccessibleName(int component, const QString& name);
    void setBackgroundColor(const QColor& color);

    // The wheel's list (objectName "component<index>"), for tests and styling.
    QListWidget* componentView(int component) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void didSelectRow(int row, int component);

private:
    QListWidget* makeColumn(int component);
    void fill(QListWidget* column, const QStringList& rows, int selected);

    QList<QListWidget*> m_columns;
    bool m_updating = false;
};

}  // namespace platform
