#pragma once

#include <QPointer>

#include "platform/PlainLabel.h"

class QMenu;

namespace platform {
class Timer;
}

namespace ui {

// A label with a menu of actions on its text, as a phone opens it: a press held still for
// pressMs. On the desktop a right click opens it too, and from the keyboard (Tab reaches the
// label) the Menu key or Shift+F10. A press that moves further than kPressSlop is a drag.
class MenuLabel : public platform::PlainLabel {
    Q_OBJECT
public:
    static constexpr int kPressSlop = 10;

    MenuLabel(int pressMs, QWidget* parent);

    // The menu while it is shown, else null.
    QMenu* menu() const;

protected:
    // Called when the menu is first opened: adds its actions.
    virtual void fillMenu(QMenu* menu) = 0;
    // Opens the menu over the label (made at the first call).
    virtual void openMenu();

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QMenu* madeMenu();

    platform::Timer* m_pressTimer = nullptr;
    QPoint m_pressPos;
    QPointer<QMenu> m_menu;
};

}  // namespace ui
