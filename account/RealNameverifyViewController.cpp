/*
 * Selects the standing variant and sets the object name; the base class does the rest.
 */
#include "account/RealNameverifyViewController.h"

namespace account {

RealNameverifyViewController::RealNameverifyViewController(QWidget* parent)
    : RealNameBaseViewController(Variant::Standing, parent) {
    setObjectName(QStringLiteral("RealNameverifyViewController"));
}

}  // namespace account
