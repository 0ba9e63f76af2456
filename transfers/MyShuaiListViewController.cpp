#include "transfers/MyShuaiListViewController.h"

#include "core/Session.h"
#include "kits/analytics/Analytics.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "transfers/FindViewController.h"
#include "transfers/SaveZViewController.h"
#include "transfers/ShuaiListViewController.h"
#include "ui/SCNavTabBarController.h"

namespace transfers {

MyShuaiListViewController::MyShuaiListViewController(QWidget* parent)
    : platform::ViewController(parent) {
    setObjectName(QStringLiteral("MyShuaiListViewController"));
}

MyShuaiListViewController::~MyShuaiListViewController() {
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void MyShuaiListViewController::viewDidLoad() {
    m_page1 =
        new ShuaiListViewController(QStringLiteral("转单"), QStringLiteral("/shuai2/mypublish"));
    m_page2 = new ShuaiListViewController(QStringLiteral("接单"), QStringLiteral("/shuai2/mylist"));
    m_page3 = new SaveZViewController;
    m_page3->setTitle(QStringLiteral("收藏"));
    m_tabs = new ui::SCNavTabBarController;
    m_tabs->setIsShadow(true);
    m_tabs->setSubViewControllers({m_page1, m_page2, m_page3});
    m_tabs->setShowArrowButton(false);
    m_tabs->setNavTabBarColor(Qt::white);
    m_tabs->addParentController(this);
    platform::NotificationCenter::defaultCenter().addObserver(
        this, FindViewController::kReloadNotification,
        [this](const platform::Notification& notice) {
            if (notice.userInfo.value(FindViewController::kWhenShownKey).toBool()) {
                m_listsAskedWith.reset();  // asked again on the page's next appearance
            } else {
                pageReload();
            }
        });
}

void MyShuaiListViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    if (m_tabs) {
        m_tabs->setGeometry(rect());  // the strip's pages fill the page
    }
}

platform::NavigationController* MyShuaiListViewController::stack() const {
    return parentnavigationController ? parentnavigationController.data() : navigationController();
}

void MyShuaiListViewController::pageReload() {
    m_listsAskedWith = core::Session::shared().signInToken();
    m_page1->reload();
    m_page2->reload();
}

void MyShuaiListViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    kits::analytics::Analytics::shared().beginLogPageView(kPage);
}

void MyShuaiListViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    kits::analytics::Analytics::shared().endLogPageView(kPage);
}

void MyShuaiListViewController::pageDidAppear() {
    handOver();
    askListsUnderThisSignIn();
    m_page3->appeared();  // its pages come into view with it
}

void MyShuaiListViewController::askListsUnderThisSignIn() {
    if (core::Session::shared().isLogin &&
        m_listsAskedWith != core::Session::shared().signInToken()) {
        pageReload();
    }
}

void MyShuaiListViewController::viewDidAppear(bool animated) {
    handOver();
    askListsUnderThisSignIn();
    platform::ViewController::viewDidAppear(animated);
}

void MyShuaiListViewController::handOver() {
    if (core::Session::shared().isLogin) {
        platform::NavigationController* nav = stack();
        m_page3->parentnavigationController = nav;
        m_page2->parentnavigationController = nav;
        m_page1->parentnavigationController = nav;
    }
}

}  // namespace transfers
