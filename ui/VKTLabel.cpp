#include "ui/VKTLabel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>

#include "platform/NotificationCenter.h"
#include "platform/Timer.h"

namespace ui {

VKTLabel::VKTLabel(QWidget* parent)
    : platform::PlainLabel(parent), m_pressTimer(new platform::Timer(this)) {
    setObjectName(QStringLiteral("VKTLabel"));
    setFocusPolicy(Qt::ClickFocus);
    m_pressTimer->setSingleShot(true);
    m_pressTimer->setInterval(kPressDurationMs);
    connect(m_pressTimer, &platform::Timer::timeout, this, &VKTLabel::handleTap);
}

VKTLabel::~VKTLabel() {
    delete m_menu.data();
}

QMenu* VKTLabel::menu() const {
    return m_menu && m_menu->isVisible() ? m_menu.data() : nullptr;
}

void VKTLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_pressPos = event->position().toPoint();
        m_pressTimer->start();
    }
    platform::PlainLabel::mousePressEvent(event);
}

void VKTLabel::mouseMoveEvent(QMouseEvent* event) {
    if ((event->position().toPoint() - m_pressPos).manhattanLength() > kPressSlop) {
        m_pressTimer->stop();
    }
    platform::PlainLabel::mouseMoveEvent(event);
}

void VKTLabel::mouseReleaseEvent(QMouseEvent* event) {
    m_pressTimer->stop();
    platform::PlainLabel::mouseReleaseEvent(event);
}

void VKTLabel::handleTap() {
    setFocus(Qt::OtherFocusReason);
    if (!m_menu) {
        m_menu = new QMenu(this);
        m_menu->setObjectName(QStringLiteral("editMenu"));
        QAction* copy = m_menu->addAction(QStringLiteral("复制"), this, &VKTLabel::copyAction);
        copy->setObjectName(QStringLiteral("copyAction"));
        QAction* remove = m_menu->addAction(QStringLiteral("删除"), this, &VKTLabel::deleteAction);
        remove->setObjectName(QStringLiteral("deleteAction"));
    }
    // A screen reader names the menu by the text it acts on; its items read their titles.
    m_menu->setAccessibleName(text());
    m_menu->popup(mapToGlobal(QPoint(width() / 2, 0)));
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
