/*
 * Shows a plain coloured page with one fixed box, built when the view loads, and refers to its
 * page controller without owning it.
 */
#include "app/SecondVC.h"

#include <QFrame>

#include "app/PageController.h"
#include "ui/Theme.h"

namespace app {

SecondVC::SecondVC(QWidget* parent) : ViewController(parent) {
    setObjectName(QStringLiteral("SecondVC"));
}

void SecondVC::setCommonDelegate(PageController* delegate) {
    m_commonDelegate = delegate;
}

void SecondVC::viewDidLoad() {
    // A child widget does not paint its palette's window colour by itself; without this the page
    // would show its parent's background.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ui::theme::kStandInBackground);
    setPalette(pal);
    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("box"));
    box->setGeometry(100, 100, 100, 100);
    box->setAutoFillBackground(true);
    QPalette boxPal = box->palette();
    boxPal.setColor(QPalette::Window, ui::theme::kStandInBox);
    box->setPalette(boxPal);
}

}  // namespace app
