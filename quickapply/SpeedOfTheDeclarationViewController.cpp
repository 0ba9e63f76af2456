/*
 * Gives the shared application form a name and two placeholders, set after the base has created
 * the fields; amount and term come straight from those fields.
 */
#include "quickapply/SpeedOfTheDeclarationViewController.h"

#include "platform/TextField.h"

namespace quickapply {

SpeedOfTheDeclarationViewController::SpeedOfTheDeclarationViewController(QWidget* parent)
    : QuickApplyForm(parent) {
    setObjectName(QStringLiteral("SpeedOfTheDeclarationViewController"));
}

void SpeedOfTheDeclarationViewController::viewDidLoad() {
    QuickApplyForm::viewDidLoad();
    moneyNum->setPlaceholderText(QStringLiteral("请输入贷款金额"));
    dateNum->setPlaceholderText(QStringLiteral("请输入贷款期限"));
}

}  // namespace quickapply
