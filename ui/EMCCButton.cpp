/*
 * Lets a button be pressed from beyond its bounds without changing its size. The margins live as
 * dynamic properties on the button, so the free functions keep no state; enlargedRect turns them
 * into a rectangle and hitTest checks a point against it. Setting margins also puts an event
 * filter on the parent, which sees the presses that land beside the button and asks hitTest
 * whether to take them.
 */
#include "ui/EMCCButton.h"

#include <QAbstractButton>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QVariant>

namespace ui::EMCCButton {

namespace {

const char* const kAreaInstalled = "emccAreaInstalled";
const char* const kMargins[] = {"emccTopEdge", "emccRightEdge", "emccBottomEdge", "emccLeftEdge"};

// Sits on the button's parent and hands presses in the enlarged area over to the button.
class EnlargedArea : public QObject {
public:
    explicit EnlargedArea(QAbstractButton* button) : QObject(button), m_button(button) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!m_button || watched != m_button->parentWidget()) {
            return false;
        }
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease) {
            return false;
        }
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) {
            return false;
        }
        // The event carries the parent's coordinates, while hitTest works in the button's.
        const QPoint inButton = m_button->mapFromParent(mouse->position().toPoint());
        const bool inside = m_button->isVisible() && m_button->isEnabled() &&
                            hitTest(m_button, inButton) == m_button;
        if (type == QEvent::MouseButtonPress) {
            m_pressed = inside;
            if (inside) {
                m_button->setDown(true);
            }
            return inside;
        }
        if (!m_pressed) {
            return false;
        }
        // A release after a taken press is consumed even outside the area, where it only lifts the
        // button: dragging away cancels the click.
        m_pressed = false;
        m_button->setDown(false);
        if (inside) {
            // setDown only changes the look; click() emits the signals and toggles a checkable
            // button.
            m_button->click();
        }
        return true;
    }

private:
    QPointer<QAbstractButton> m_button;
    bool m_pressed = false;
};

}  // namespace

void setEnlargeEdgeWithTop(QAbstractButton* button, float top, float right, float bottom,
                           float left) {
    if (!button) {
        return;
    }
    const float values[] = {top, right, bottom, left};
    for (int i = 0; i < 4; ++i) {
        button->setProperty(kMargins[i], QVariant::fromValue(values[i]));
    }
    QWidget* parent = button->parentWidget();
    // One filter is enough for later margin changes, as it reads the properties at each press.
    // Without a parent the flag stays unset, so a later call can still install it.
    if (parent && !button->property(kAreaInstalled).toBool()) {
        button->setProperty(kAreaInstalled, true);
        parent->installEventFilter(new EnlargedArea(button));
    }
}

QRect enlargedRect(const QAbstractButton* button) {
    if (!button) {
        return {};
    }
    float margins[4] = {};
    for (int i = 0; i < 4; ++i) {
        const QVariant value = button->property(kMargins[i]);
        if (!value.isValid()) {
            return button->rect();
        }
        margins[i] = value.toFloat();
    }
    const QRect bounds = button->rect();
    const int top = qRound(margins[0]);
    const int right = qRound(margins[1]);
    const int bottom = qRound(margins[2]);
    const int left = qRound(margins[3]);
    // A 20 × 20 button with four margins of 10 gives (-10, -10, 40, 40).
    return {bounds.x() - left, bounds.y() - top, bounds.width() + left + right,
            bounds.height() + top + bottom};
}

QAbstractButton* hitTest(QAbstractButton* button, QPoint point) {
    if (!button) {
        return nullptr;
    }
    const QRect area = enlargedRect(button);
    if (area == button->rect()) {
        return button->rect().contains(point) ? button : nullptr;
    }
    return area.contains(point) ? button : nullptr;
}

}  // namespace ui::EMCCButton
