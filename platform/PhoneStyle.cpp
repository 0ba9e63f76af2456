#include "platform/PhoneStyle.h"

#include <QApplication>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>

namespace platform {

namespace {

// The option drawn as if its widget had no focus and no pointer over it, for as long as the
// drawing lasts: the style below sees neither the focus, the keyboard's focus change nor a hover
// (a phone has no pointer to hover; the desktop's hover frame of a flat button is a desktop
// mark). Qt's widgets fill their options on the stack and hand them over as const; the state is
// given back before they see it again.
class Unfocused {
public:
    explicit Unfocused(const QStyleOption* option)
        : m_option(const_cast<QStyleOption*>(option)), m_state(option ? option->state : 0) {
        if (m_option) {
            m_option->state &= ~(QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange |
                                 QStyle::State_MouseOver);
        }
    }
    ~Unfocused() {
        if (m_option) {
            m_option->state = m_state;
        }
    }
    Unfocused(const Unfocused&) = delete;
    Unfocused& operator=(const Unfocused&) = delete;

private:
    QStyleOption* m_option;
    QStyle::State m_state;
};

}  // namespace

// Fusion on every desktop, so the controls' shapes are the same wherever the demo runs.
PhoneStyle::PhoneStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {
    setObjectName(QStringLiteral("PhoneStyle"));
}

void PhoneStyle::install() {
    static QPointer<PhoneStyle> style;
    if (!style && qApp) {
        style = new PhoneStyle;
        QApplication::setStyle(style);
    }
}

void PhoneStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
    if (element == PE_FrameFocusRect) {
        return;
    }
    const Unfocused unfocused(option);
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void PhoneStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
    const Unfocused unfocused(option);
    QProxyStyle::drawControl(element, option, painter, widget);
}

void PhoneStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                    QPainter* painter, const QWidget* widget) const {
    const Unfocused unfocused(option);
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

}  // namespace platform
