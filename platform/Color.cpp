/*
 * Builds an opaque colour from the low 24 bits, then sets its clamped alpha.
 */
#include "platform/Color.h"

#include <algorithm>

namespace platform {

QColor colorFromHex(quint32 rgbHex, qreal alpha) {
    QColor color(QRgb(rgbHex & 0xFFFFFFu));
    color.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return color;
}

}  // namespace platform
