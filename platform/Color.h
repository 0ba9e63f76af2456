#pragma once

#include <QColor>

namespace platform {

// The tint the stand-in controls draw with (the keyboard bar's "完成"): the application's accent
// colour. It is written here, not in ui/Theme, because platform cannot see ui/; ui::theme::kAccent
// is this value.
inline constexpr quint32 kTintColor = 0x7B1AD9;
// The ring around the control that has the keyboard focus (FocusMark): the accent, so the mark
// is the application's own. ui::theme::kFocusMark is this value.
inline constexpr quint32 kFocusMarkColor = kTintColor;

// 0xRRGGBB (a higher byte is ignored) with an alpha from 0 to 1 (held to that range): the one
// hex-colour conversion of the application. Global::colorWithHex and ui::theme::hex are this.
QColor colorFromHex(quint32 rgbHex, qreal alpha = 1.0);

}  // namespace platform
