#pragma once

#include "account/RealNameBaseViewController.h"

namespace account {

// The standing real-name verification (also the scene "realnameverify"); "提交" submits and a
// success returns to the opener.
class RealNameverifyViewController : public RealNameBaseViewController {
    Q_OBJECT
public:
    explicit RealNameverifyViewController(QWidget* parent = nullptr);
};

}  // namespace account
