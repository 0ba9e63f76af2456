#include "ui/UICopyLabel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "platform/Color.h"
#include "platform/Timer.h"

namespace ui {

UICopyLabel::UICopyLabel(QWidget* parent)
    : platform::PlainLabel(parent), m_pressTimer(new platform::Timer(this)) {
    setObjectName(QStringLiteral("UICopyLabel"));
    setFocusPolicy(Qt::ClickFocus);
    m_pressTimer->setSingleShot(true);
    m_pressTimer->setInterval(kPressDurationMs);
    connect(m_pressTimer, &platform::Timer::timeout, this, &UICopyLabel::longPress);
}

UICopyLabel::~UICopyLabel() {
    delete m_menu.data();
}

QMenu* UICopyLabel::menu() const {
    return m_menu && m_menu->isVisible() ? m_menu.data() : nullptr;
}

void UICopyLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_pressPos = event->position().toPoint();
        m_pressTimer->start();
    }
    platform::PlainLabel::mousePressEvent(event);
}

void UICopyLabel::mouseMoveEvent(QMouseEvent* event) {
    if ((event->position().toPoint() - m_pressPos).manhattanLength() > kPressSlop) {
        m_pressTimer->stop();
    }
    platform::PlainLabel::mouseMoveEvent(event);
}

void UICopyLabel::mouseReleaseEvent(QMouseEvent* event) {
    m_pressTimer->stop();
    platform::PlainLabel::mouseReleaseEvent(event);
}

// Only the start of the press acts.
void UICopyLabel::longPress() {
    m_highlighted = true;
    update();
    setFocus(Qt::OtherFocusReason);
    if (!m_menu) {
        m_menu = new QMenu(this);
        m_menu->setObjectName(QStringLiteral("copyMenu"));
        QAction* copy = m_menu->addAction(QStringLiteral("复制"), this, &UICopyLabel::copys);
        copy->setObjectName(QStringLiteral("copyAction"));
        connect(m_menu, &QMenu::aboutToHide, this, &UICopyLabel::WillHideMenu);
    }
    // A screen reader names the menu by the text it acts on; its items read their titles.
    m_menu->setAccessibleName(text());
    m_menu->popup(mapToGlobal(QPoint(width() / 2, 0)));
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
