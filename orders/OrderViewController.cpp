/*
 * Hosts three order lists under one tab strip and passes reloads on to them. The pages and the
 * strip are made in viewDidLoad, so until then their pointers are null and the methods that use
 * them check first. A flag may arrive before or after loading, and either way leads to the
 * screen's own back button.
 */
#include "orders/OrderViewController.h"

#include "kits/analytics/Analytics.h"
#include "orders/OrderListViewController.h"
#include "platform/BarButtonItem.h"
#include "platform/NavigationItem.h"
#include "ui/SCNavTabBarController.h"
#include "ui/ScreenPush.h"
#include "ui/StackScreens.h"

namespace orders {

OrderViewController::OrderViewController(QWidget* parent) : platform::ViewController(parent) {
    setObjectName(QStringLiteral("OrderViewController"));
    setHidesBottomBarWhenPushed(true);
}

void OrderViewController::setFlag(const QString& flag) {
    m_flag = flag;
    // Kept apart from the text because an empty flag counts as set too. Before the view loads this
    // is only remembered, and viewDidLoad installs the button.
    m_hasFlag = true;
    if (isViewLoaded()) {
        installBackButton();
    }
}

void OrderViewController::installBackButton() {
    auto* back = new platform::BarButtonItem(QStringLiteral("返回"));
    back->setObjectName(QStringLiteral("backButton"));
    connect(back, &platform::BarButtonItem::triggered, this, [this] { backAction(); });
    navigationItem()->setLeftBarButtonItem(back);
}

void OrderViewController::viewDidLoad() {
    struct Page {
        // Points at the member to fill, so that one loop both creates the page and stores it in
        // page1, page2 or page3.
        OrderListViewController** page;
        const char16_t* title;
        const char* action;
    };
    const Page pages[] = {
        {&page1, u"全部", "0"}, {&page2, u"待处理", "1"}, {&page3, u"已完成", "2"}};
    QList<platform::ViewController*> controllers;
    for (const Page& p : pages) {
        auto* list = new OrderListViewController;
        list->setTitle(QString::fromUtf16(p.title));
        // The state has to be set before the list's view loads, so it is given before the strip
        // receives the page.
        list->setAction(QString::fromLatin1(p.action));
        *p.page = list;
        controllers.append(list);
    }
    navTabBarController = new ui::SCNavTabBarController;
    navTabBarController->setObjectName(QStringLiteral("navTabBarController"));
    navTabBarController->setIsShadow(true);
    navTabBarController->setSubViewControllers(controllers);
    navTabBarController->setShowArrowButton(false);
    navTabBarController->setNavTabBarColor(Qt::white);
    navTabBarController->addParentController(this);
    navigationItem()->setBackBarButtonTitle(QString());
    if (m_hasFlag) {
        installBackButton();
    }
}

void OrderViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    // The strip and its pages fill the screen whatever size it was given when they were made.
    if (navTabBarController) {
        navTabBarController->setGeometry(rect());
    }
}

void OrderViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    setHidesBottomBarWhenPushed(true);
    kits::analytics::Analytics::shared().beginLogPageView(kPage);
}

void OrderViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    kits::analytics::Analytics::shared().endLogPageView(kPage);
}

void OrderViewController::reloadData() {
    for (OrderListViewController* page : {page1, page2, page3}) {
        // Pages not made yet have nothing to refresh; they start from their first orders anyway.
        if (page) {
            page->reloadData();
        }
    }
}

void OrderViewController::reloadListsOn(const platform::NavigationController* stack) {
    // The guarded pointers let the loop skip a screen that is destroyed while an earlier one
    // reloads.
    for (const QPointer<OrderViewController>& list :
         ui::screensOnStack<OrderViewController>(stack)) {
        if (list) {
            list->reloadData();
        }
    }
}

void OrderViewController::backAction() {
    ui::ScreenPush::popToSecond(this);
}

}  // namespace orders
