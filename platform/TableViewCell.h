#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;

namespace platform {

// One row widget of a TableView. Subclasses put their views on contentView(), which moves aside
// for the delete button of a swipe and for the editing control. The table reuses rows by
// reuseIdentifier(); prepareForReuse() runs before a row is handed out again.
class TableViewCell : public QWidget {
    Q_OBJECT
public:
    enum class Style { Default, Value1, Subtitle };
    enum class SelectionStyle { None, Default };
    enum class AccessoryType { None, DisclosureIndicator, Checkmark };

    explicit TableViewCell(const QString& reuseIdentifier, QWidget* parent = nullptr);
    TableViewCell(Style style, const QString& reuseIdentifier, QWidget* parent = nullptr);
    ~TableViewCell() override;

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    QWidget* contentView() const { return m_contentView; }

    // The standard labels, created on first use (plain text).
    QLabel* textLabel();
    QLabel* detailTextLabel();

    SelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(SelectionStyle style);
    AccessoryType accessoryType() const { return m_accessoryType; }
    void setAccessoryType(AccessoryType type);
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);

    // Resets the row before the table hands it out again. Subclasses clear what they fill and
    // call the base.
    virtual void prepareForReuse();

    // The swipe's or the editing control's delete button, or nullptr while it is not shown.
    QPushButton* deleteConfirmationButton() const { return m_deleteButton; }
    bool isShowingDeleteConfirmation() const { return m_swipeOffset > 0; }

Q_SIGNALS:
    void deleteConfirmed();
    void editingControlClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TableView;
    // Driven by the table.
    void setSeparator(bool visible, const QColor& color, int leftInset);
    void setEditingControlVisible(bool visible);
    void setSwipeOffset(int offset);
    int swipeOffset() const { return m_swipeOffset; }
    void showDeleteConfirmation(const QString& title);
    void hideDeleteConfirmation();
    int deleteButtonWidth() const;
    void layoutParts();
    void layoutStandardLabels();

    QString m_reuseIdentifier;
    Style m_style = Style::Default;
    QWidget* m_contentView = nullptr;
    QLabel* m_textLabel = nullptr;
    QLabel* m_detailTextLabel = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QToolButton* m_editingControl = nullptr;
    SelectionStyle m_selectionStyle = SelectionStyle::Default;
    AccessoryType m_accessoryType = AccessoryType::None;
    QColor m_backgroundColor = Qt::white;
    QColor m_separatorColor;
    bool m_separatorVisible = false;
    int m_separatorInset = 15;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_editing = false;
    int m_swipeOffset = 0;
};

}  // namespace platform
