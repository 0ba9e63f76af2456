#pragma once

#include "account/RealNameBaseViewController.h"

namespace account {

// The real-name step at the end of sign-up; "跳过" and a successful submission close the sign-in
// flow.
class RealNameViewController : public RealNameBaseViewController {
    Q_OBJECT
public:
    explicit RealNameViewController(QWidget* parent = nullptr);
};

}  // namespace account
