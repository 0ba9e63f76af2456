#pragma once

#include "platform/TextView.h"

namespace valuation {

// The remarks box of the valuation forms: plain text, at most 140 characters by the platform's
// length limit (below it any change goes in; at it only changes that do not lengthen the text; a
// paste into 130 characters is cut to fit once no composition is in progress). Lengths count
// UTF-16 units, as the service counts them.
class RemarksTextView : public platform::TextView {
    Q_OBJECT
public:
    static constexpr int kLimit = 140;
    static inline const QString kPlaceholder = QStringLiteral("可输入平层，Loft，联排，独栋等");

    explicit RemarksTextView(QWidget* parent = nullptr);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
};

}  // namespace valuation
