#include "ui/Theme.h"

#include "core/Global.h"
#include "platform/PlainLabel.h"

namespace ui::theme {

QColor hex(quint32 rgb, double alpha) {
    return core::Global::colorWithHex(rgb, alpha);
}

QFont font(qreal size) {
    return platform::PlainLabel::fontNamed(kFontName, size);
}

}  // namespace ui::theme
