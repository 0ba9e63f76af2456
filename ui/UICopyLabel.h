#pragma once

#include <QPointer>

#include "platform/PlainLabel.h"

class QMenu;

namespace platform {
class Timer;
}

namespace ui {

// A label whose text can be copied: a press held for a second greys the label and shows a menu
// with the one item "复制"; the grey goes when the menu hides. A shorter press does nothing.
class UICopyLabel : public platform::PlainLabel {
    Q_OBJECT
public:
    static constexpr int kPressDurationMs = 1000;
    // A press that moves further is a drag, not a long press.
    static constexpr int kPressSlop = 10;
    static constexpr quint32 kPressedBackground = 0xBEBEBE;

    explicit UICopyLabel(QWidget* parent = nullptr);
    ~UICopyLabel() override;

    // The menu while it is shown, else null.
    QMenu* menu() const;
    bool isHighlighted() const { return m_highlighted; }

    // "复制": the text goes to the clipboard.
    void copys();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void longPress();
    void WillHideMenu();

    platform::Timer* m_pressTimer = nullptr;
    QPoint m_pressPos;
    QPointer<QMenu> m_menu;
    bool m_highlighted = false;
};

}  // namespace ui
