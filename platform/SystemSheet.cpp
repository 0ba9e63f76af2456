/*
 * Builds the frame of a sheet: a page with a fixed bar on top, to which subclasses add buttons,
 * titles and stretches from left to right and whose content layout they fill below. The order of
 * the buttons matters, since the first one added is what Escape presses. Once filled, the sheet is
 * laid over the key window at the size of the device's screen.
 */
#include "platform/SystemSheet.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Color.h"
#include "platform/Device.h"
#include "platform/Window.h"

namespace platform {

SystemSheet::SystemSheet(const QString& objectName, QWidget* parent) : QWidget(parent) {
    setObjectName(objectName);
    setAttribute(Qt::WA_StyledBackground);
    // The selector limits the white to the sheet itself; without it the children would take the
    // background too.
    setStyleSheet(QStringLiteral("#%1{background:white;}").arg(objectName));
    m_content = new QVBoxLayout(this);
    m_content->setContentsMargins(0, 0, 0, 0);
    m_bar = new QWidget(this);
    m_bar->setAttribute(Qt::WA_StyledBackground);
    m_bar->setStyleSheet(
        QStringLiteral("background:%1;").arg(colorFromHex(kTintColor).name(QColor::HexRgb)));
    m_bar->setFixedHeight(64);
    m_barLayout = new QHBoxLayout(m_bar);
    m_content->addWidget(m_bar);
}

// Flat white titles, as the system draws its bar items: no desktop button panel.
QPushButton* SystemSheet::addBarButton(const QString& text, const QString& objectName) {
    auto* button = new QPushButton(text, m_bar);
    button->setObjectName(objectName);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QPushButton{border:none;background:transparent;color:white;"
                       "font-size:16px;padding:0 4px;}"
                       "QPushButton:pressed{color:rgba(255,255,255,80);}"));
    m_barLayout->addWidget(button);
    m_barButtons.append(button);
    return button;
}

void SystemSheet::keyPressEvent(QKeyEvent* event) {
    // Enter on the number pad carries the keypad modifier, so that one is let through; with Shift,
    // Ctrl or the like the key goes to the base class.
    const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
    if (plain && event->key() == Qt::Key_Escape && !m_barButtons.isEmpty()) {
        // The handler of a click may close the sheet, so the method returns at once and touches
        // nothing of it afterwards.
        m_barButtons.first()->click();
        return;
    }
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // Only a focused bar button: Return in a field of the sheet sends nothing.
        for (QPushButton* button : std::as_const(m_barButtons)) {
            if (button->hasFocus()) {
                button->click();
                return;
            }
        }
    }
    QWidget::keyPressEvent(event);
}

QLabel* SystemSheet::addBarTitle(const QString& text, const QColor& colour) {
    auto* title = new QLabel(text, m_bar);
    // A title with markup characters, such as a name, is shown as typed.
    title->setTextFormat(Qt::PlainText);
    title->setStyleSheet(
        QStringLiteral("color:%1;font-size:17px;").arg(colour.name(QColor::HexRgb)));
    m_barLayout->addWidget(title);
    return title;
}

void SystemSheet::addBarStretch() {
    m_barLayout->addStretch();
}

void SystemSheet::showOverWindow() {
    // Without a key window the sheet is not shown at all.
    if (Window* window = Window::keyWindow()) {
        window->addOverlay(this, OverlayKind::Sheet);
        setGeometry(QRect(QPoint(0, 0), Device::screenSize()));
        show();
        raise();
    }
}

}  // namespace platform
