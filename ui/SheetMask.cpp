/*
 * A widget that runs one callback for both a tap and Escape, and fades through a graphics effect
 * created on the first setAlpha() call. Until then alpha() reports 1.0, which matches how the mask
 * is drawn.
 */
#include "ui/SheetMask.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>

#include "platform/Window.h"

namespace ui {

SheetMask::SheetMask(const QString& accessibleName, std::function<void()> tapped, Shade shade)
    : m_tapped(std::move(tapped)) {
    setObjectName(QStringLiteral("mask"));
    setAccessibleName(accessibleName);
    if (shade == Shade::Dimmed) {
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        // The effect's opacity multiplies this alpha: setAlpha(0.5) leaves about a quarter black.
        palette.setColor(QPalette::Window, QColor(0, 0, 0, 128));
        setPalette(palette);
    }
    // Escape on its sheet, when the sheet does not answer it, is a tap here: the sheet closes.
    platform::Window::setEscapeAction(this, [this] {
        if (m_tapped) {
            m_tapped();
        }
    });
}

void SheetMask::setAlpha(qreal alpha) {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(effect);
    }
    effect->setOpacity(alpha);
}

qreal SheetMask::alpha() const {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

void SheetMask::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the mask, after dragging off it, does not count as a tap.
    if (rect().contains(event->position().toPoint()) && m_tapped) {
        m_tapped();
    }
}

}  // namespace ui
