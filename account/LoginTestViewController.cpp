/*
 * Paints the navigation container white: once the base class has loaded its view, auto-fill makes
 * the widget paint its palette's Window colour, which Qt leaves off by default.
 */
#include "account/LoginTestViewController.h"

namespace account {

LoginTestViewController::LoginTestViewController(platform::ViewController* root, QWidget* parent)
    : platform::NavigationController(root, parent) {
    setObjectName(QStringLiteral("LoginTestViewController"));
}

void LoginTestViewController::viewDidLoad() {
    platform::NavigationController::viewDidLoad();
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}

}  // namespace account
