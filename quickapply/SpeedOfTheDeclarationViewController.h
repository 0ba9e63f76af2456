#pragma once

#include "quickapply/QuickApplyForm.h"

namespace quickapply {

// "极速报单": an amount and a term typed freely, no product named.
class SpeedOfTheDeclarationViewController : public QuickApplyForm {
    Q_OBJECT
public:
    explicit SpeedOfTheDeclarationViewController(QWidget* parent = nullptr);

protected:
    void viewDidLoad() override;
};

}  // namespace quickapply
