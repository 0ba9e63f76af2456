#pragma once

#include "ui/MenuLabel.h"

namespace ui {

// A label whose text can be copied: a press held for a second greys the label and shows a menu
// with the one item "复制"; the grey goes when the menu hides. A shorter press does nothing.
class UICopyLabel : public MenuLabel {
    Q_OBJECT
public:
    static constexpr int kPressDurationMs = 1000;
    static constexpr quint32 kPressedBackground = 0xBEBEBE;

    explicit UICopyLabel(QWidget* parent = nullptr);

    bool isHighlighted() const { return m_highlighted; }

    // "复制": the text goes to the clipboard.
    void copys();

protected:
    void fillMenu(QMenu* menu) override;
    void openMenu() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void WillHideMenu();

    bool m_highlighted = false;
};

}  // namespace ui
