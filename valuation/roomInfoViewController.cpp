/*
 * Builds the two valuation request forms and puts them under one tab strip, "无房本" first. The forms
 * and the strip are created when the view loads, and from then on each resize passes the page's
 * full rectangle to the strip.
 */
#include "valuation/roomInfoViewController.h"

#include <QResizeEvent>

#include "ui/Form.h"
#include "ui/SCNavTabBarController.h"
#include "valuation/haveRoomCerViewController.h"
#include "valuation/noneRoomCerViewController.h"

namespace valuation {

roomInfoViewController::roomInfoViewController(QWidget* parent) : platform::ViewController(parent) {
    setObjectName(QStringLiteral("roomInfoViewController"));
}

void roomInfoViewController::viewDidLoad() {
    ui::form::fillBackground(this);
    m_noneRoomCer = new noneRoomCerViewController;
    // The forms get a copy of the pointer as it stands now, so parentnavigationController has to
    // be set before this view loads; setting it later does not reach them.
    m_noneRoomCer->parentnavigationController = parentnavigationController;
    m_noneRoomCer->setTitle(QStringLiteral("无房本"));
    m_haveRoomCer = new haveRoomCerViewController;
    m_haveRoomCer->parentnavigationController = parentnavigationController;
    m_haveRoomCer->setTitle(QStringLiteral("有房本"));

    m_navTabbarController = new ui::SCNavTabBarController;
    m_navTabbarController->setIsShadow(true);
    m_navTabbarController->setSubViewControllers({m_noneRoomCer, m_haveRoomCer});
    m_navTabbarController->setShowArrowButton(false);
    m_navTabbarController->setNavTabBarColor(Qt::white);
    m_navTabbarController->addParentController(this);
}

void roomInfoViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    // The strip and its pages fill the page whatever size the valuation home gives it.
    if (m_navTabbarController) {
        m_navTabbarController->setGeometry(rect());
    }
}

}  // namespace valuation
