#pragma once

#include <QProxyStyle>

namespace platform {

// The application's style: the desktop's own style for the shapes of controls, without any of
// its focus marks (focus rectangles, highlighted frames of a focused button or field, the
// current row's box in a list) and none of its hover marks (a flat button's frame under the
// pointer, a list row lit by it). A click leaves no mark; the keyboard focus is shown by
// FocusMark alone, the same on every control.
class PhoneStyle : public QProxyStyle {
    Q_OBJECT
public:
    PhoneStyle();

    // Makes it the application's style, once.
    static void install();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
};

}  // namespace platform
