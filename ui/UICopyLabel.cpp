#include "ui/UICopyLabel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>

#include "platform/Color.h"

namespace ui {

UICopyLabel::UICopyLabel(QWidget* parent) : MenuLabel(kPressDurationMs, parent) {
    setObjectName(QStringLiteral("UICopyLabel"));
}

void UICopyLabel::fillMenu(QMenu* menu) {
    menu->setObjectName(QStringLiteral("copyMenu"));
    QAction* copy = menu->addAction(QStringLiteral("复制"), this, &UICopyLabel::copys);
    copy->setObjectName(QStringLiteral("copyAction"));
    connect(menu, &QMenu::aboutToHide, this, &UICopyLabel::WillHideMenu);
}

// Only the start of the press acts.
void UICopyLabel::openMenu() {
    m_highlighted = true;
    update();
    MenuLabel::openMenu();
}

void UICopyLabel::WillHideMenu() {
    m_highlighted = false;
    update();
}

void UICopyLabel::copys() {
    QGuiApplication::clipboard()->setText(text());
}

void UICopyLabel::paintEvent(QPaintEvent* event) {
    if (m_highlighted) {
        QPainter painter(this);
        painter.fillRect(rect(), platform::colorFromHex(kPressedBackground));
    }
    platform::PlainLabel::paintEvent(event);
}

}  // namespace ui
