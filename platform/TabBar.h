#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

class QToolButton;

namespace platform {

class TabBarItem;

// The row of tab buttons at the bottom of a tab bar controller. A tap emits tapped(index); the
// controller decides whether the selection goes ahead.
class TabBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 49;

    explicit TabBar(QWidget* parent = nullptr);

    void setItems(const QList<TabBarItem*>& items);
    int count() const { return int(m_buttons.size()); }
    void setSelectedIndex(int index);
    int selectedIndex() const { return m_selected; }
    // Buttons are named "tabBarButton<index>".
    QToolButton* buttonAt(int index) const;
    void setSelectedTintColor(const QColor& color);
    // The tab at index lies under a control drawn over it (the centre button), which stands for
    // it: no Tab stop of its own and no item a screen reader finds (a click still reaches it).
    void setCoveredIndex(int index);
    int coveredIndex() const { return m_covered; }
    // Spreads the buttons over the width (also done on every resize).
    void layoutButtons();

Q_SIGNALS:
    void tapped(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();

    QList<QPointer<TabBarItem>> m_items;
    QList<QToolButton*> m_buttons;
    int m_selected = -1;
    int m_covered = -1;
    QColor m_tint = QColor(0x00, 0x7a, 0xff);
};

}  // namespace platform
