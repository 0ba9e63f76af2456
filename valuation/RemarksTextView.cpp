/*
 * Sets the placeholder, font and length limit of the remarks box, and accepts pasted or dropped
 * data only if it has text.
 */
#include "valuation/RemarksTextView.h"

#include <QMimeData>

#include "ui/Theme.h"

namespace valuation {

RemarksTextView::RemarksTextView(QWidget* parent) : platform::TextView(parent) {
    setPlaceholder(kPlaceholder);
    setFont(ui::theme::font(15));
    setLengthLimit(kLimit);
}

bool RemarksTextView::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasText();
}

}  // namespace valuation
