#pragma once

#include <QString>

namespace ui {

class ZHPickView;

// Told what happened to a picker sheet. Both operations are optional. A delegate that is a
// QObject is not called once it is destroyed.
class ZHPickViewDelegate {
public:
    virtual ~ZHPickViewDelegate() = default;
    // "确定　": the sheet and its result (null for an empty list). The sheet stays on screen.
    virtual void toobarDonBtnHaveClick(ZHPickView* pickView, const QString& resultString) {
        Q_UNUSED(pickView);
        Q_UNUSED(resultString);
    }
    // The sheet is going away: "　取消", or remove() called by the screen.
    virtual void toobarBackBtnHaveClick() {}
};

}  // namespace ui
