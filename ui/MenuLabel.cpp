/*
 * Opens one lazily built menu from three inputs: a single-shot timer started by a left press, a
 * context menu event, and a key press. All of them end in openMenu, which subclasses may override,
 * while releasing or dragging stops the timer first.
 */
#include "ui/MenuLabel.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include "platform/Timer.h"

namespace ui {

MenuLabel::MenuLabel(int pressMs, QWidget* parent)
    : platform::PlainLabel(parent), m_pressTimer(new platform::Timer(this)) {
    // A keyboard user reaches the text's actions as a pointer user does.
    setFocusPolicy(Qt::StrongFocus);
    m_pressTimer->setSingleShot(true);
    m_pressTimer->setInterval(pressMs);
    connect(m_pressTimer, &platform::Timer::timeout, this, &MenuLabel::openMenu);
}

QMenu* MenuLabel::menu() const {
    return m_menu && m_menu->isVisible() ? m_menu.data() : nullptr;
}

QMenu* MenuLabel::madeMenu() {
    // Filling waits for the first opening because a constructor of this class could not reach a
    // subclass's fillMenu. If the menu has been destroyed, the QPointer is null and a new one is
    // made and filled.
    if (!m_menu) {
        m_menu = new QMenu(this);
        fillMenu(m_menu);
    }
    return m_menu;
}

void MenuLabel::openMenu() {
    // A right click or key may arrive while a press is still being timed; stopping the timer keeps
    // it from opening the menu again.
    m_pressTimer->stop();
    setFocus(Qt::OtherFocusReason);
    QMenu* shown = madeMenu();
    // A screen reader names the menu by the text it acts on; its items read their titles.
    shown->setAccessibleName(text());
    shown->popup(mapToGlobal(QPoint(width() / 2, 0)));
}

void MenuLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_pressPos = event->position().toPoint();
        m_pressTimer->start();
    }
    platform::PlainLabel::mousePressEvent(event);
}

void MenuLabel::mouseMoveEvent(QMouseEvent* event) {
    // The distance is the sum of both axes: 6 across and 5 down make 11 and cancel the press,
    // while 5 and 5 make 10 and do not.
    if ((event->position().toPoint() - m_pressPos).manhattanLength() > kPressSlop) {
        m_pressTimer->stop();
    }
    platform::PlainLabel::mouseMoveEvent(event);
}

void MenuLabel::mouseReleaseEvent(QMouseEvent* event) {
    m_pressTimer->stop();
    platform::PlainLabel::mouseReleaseEvent(event);
}

void MenuLabel::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    openMenu();
}

void MenuLabel::keyPressEvent(QKeyEvent* event) {
    const bool menuKey = event->key() == Qt::Key_Menu ||
                         (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (menuKey) {
        event->accept();
        // A held key is still consumed, but its repeats do not reopen the menu.
        if (!event->isAutoRepeat()) {
            openMenu();
        }
        return;
    }
    platform::PlainLabel::keyPressEvent(event);
}

}  // namespace ui
