#pragma once

#include <QString>
#include <QStringList>

#include "core/LoanInput.h"

namespace ui {

class PickerSheetHost;
class ZHPickViewDelegate;

// The term picker of a product's months, the same on every screen that picks a loan's term (the
// product detail, the order edit, the product's quick application): one wheel, white, in the
// accent colour. A malformed range (see core::loaninput::TermRange) opens no wheel: the alert
// "提示" / kMalformed / "确定" says so instead.
class TermPicker {
public:
    static inline const QString kMalformed = QStringLiteral("该产品的期限有误，暂时无法选择。");

    // Opens the rows of range on host for delegate; false (and the alert) when it is malformed.
    static bool open(PickerSheetHost& host, ZHPickViewDelegate* delegate,
                     const core::loaninput::TermRange& range, const QStringList& rows);
};

}  // namespace ui
