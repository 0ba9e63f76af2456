#include "ui/VKTLabel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

#include "platform/NotificationCenter.h"

namespace ui {

VKTLabel::VKTLabel(QWidget* parent) : MenuLabel(kPressDurationMs, parent) {
    setObjectName(QStringLiteral("VKTLabel"));
}

void VKTLabel::fillMenu(QMenu* menu) {
    menu->setObjectName(QStringLiteral("editMenu"));
    QAction* copy = menu->addAction(QStringLiteral("复制"), this, &VKTLabel::copyAction);
    copy->setObjectName(QStringLiteral("copyAction"));
    QAction* remove = menu->addAction(QStringLiteral("删除"), this, &VKTLabel::deleteAction);
    remove->setObjectName(QStringLiteral("deleteAction"));
}

void VKTLabel::copyAction() {
    QGuiApplication::clipboard()->setText(text());
}

void VKTLabel::deleteAction() {
    if (m_tag == 0) {
        return;
    }
    platform::NotificationCenter::defaultCenter().postNotification(
        kDeleteNotification, QString::number(m_tag), {}, this);
}

}  // namespace ui
