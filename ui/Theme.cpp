#include "ui/Theme.h"

#include "platform/PlainLabel.h"

namespace ui::theme {

QColor hex(quint32 rgb, double alpha) {
    return platform::colorFromHex(rgb, alpha);
}

QFont font(qreal size) {
    return platform::PlainLabel::fontNamed(kFontName, size);
}

}  // namespace ui::theme
