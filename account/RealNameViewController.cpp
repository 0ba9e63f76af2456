/*
 * Selects the sign-up variant; the base class builds and runs the whole form.
 */
#include "account/RealNameViewController.h"

namespace account {

RealNameViewController::RealNameViewController(QWidget* parent)
    : RealNameBaseViewController(Variant::SignUp, parent) {
    setObjectName(QStringLiteral("RealNameViewController"));
}

}  // namespace account
