/*
 * Checks the term range first, then builds a one-wheel picker from the rows and hands it to the
 * host together with the delegate; the rows are shown as given, not derived from range.
 */
#include "ui/TermPicker.h"

#include "ui/Form.h"
#include "ui/PickerSheetHost.h"
#include "ui/Theme.h"
#include "ui/ZHPickView.h"

namespace ui {

bool TermPicker::open(PickerSheetHost& host, ZHPickViewDelegate* delegate,
                      const core::loaninput::TermRange& range, const QStringList& rows) {
    if (!range.valid) {
        form::alert(kMalformed, nullptr);
        return false;
    }
    ZHPickView* picker = ZHPickView::initPickviewWithArray(rows, false);
    picker->setPickViewColer(Qt::white);
    picker->setTintColor(theme::hex(theme::kAccent));
    host.open(picker, delegate);
    return true;
}

}  // namespace ui
