#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include "platform/Color.h"

// The application's colours and fonts, in one place: every screen takes them from here.
class QWidget;

namespace ui::theme {

inline constexpr quint32 kAccent = platform::kTintColor;  // 0x7B1AD9: buttons, selected tabs
inline constexpr quint32 kDisabled = 0xCCCCCC;            // a button that cannot be pressed yet
inline constexpr quint32 kBorder = 0xCCCCCC;              // hairline borders (the logo placeholder)
inline constexpr quint32 kText = 0x1F2124;                // body text, the empty-state line
inline constexpr quint32 kSecondaryText = 0x999999;
inline constexpr quint32 kBackground = 0xF2F2F2;  // grey 0.95 behind forms and lists
inline constexpr quint32 kBadge = 0xEB6100;       // product badges

inline const QString kFontName = QStringLiteral("Helvetica-light");

// 0xRRGGBB with an alpha from 0 to 1 (platform::colorFromHex, the one hex-colour helper).
QColor hex(quint32 rgb, double alpha = 1.0);
// "Helvetica-light" at size points (the application's pixels).
QFont font(qreal size);

// An installed family for text whose width decides whether it fits (the phone's Helvetica is
// not installed here, and a fallback chosen for it draws wider than it was measured).
inline const QString kInstalledFamily = QStringLiteral("Noto Sans CJK SC");
// kInstalledFamily at size points (the application's pixels).
QFont installedFont(qreal size);

// A plain view filled with colour (bands, lines), named for tests.
QWidget* filledView(QWidget* parent, const QString& objectName, const QColor& colour);

}  // namespace ui::theme
