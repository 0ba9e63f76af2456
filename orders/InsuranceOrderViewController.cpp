/*
 * Builds four insurance lists that differ in title and search state, and puts them under one tab
 * strip that fills this screen. The strip is attached to this controller as a child once its pages
 * and look are set. Later size changes reach it through resizeEvent.
 */
#include "orders/InsuranceOrderViewController.h"

#include <QResizeEvent>

#include "orders/InsuranceListViewController.h"
#include "ui/SCNavTabBarController.h"
#include "ui/Theme.h"

namespace orders {

InsuranceOrderViewController::InsuranceOrderViewController(QWidget* parent)
    : platform::ViewController(parent) {
    setObjectName(QStringLiteral("InsuranceOrderViewController"));
}

void InsuranceOrderViewController::viewDidLoad() {
    setAutoFillBackground(true);
    setPalette(QPalette(ui::theme::hex(ui::theme::kBackground)));
    const QPair<QString, QString> tabs[] = {{QStringLiteral("全部"), QStringLiteral("all")},
                                            {QStringLiteral("未支付"), QStringLiteral("doing")},
                                            {QStringLiteral("已承保"), QStringLiteral("success")},
                                            {QStringLiteral("承保失败"), QStringLiteral("faild")}};
    // The same pages are held twice: m_pages keeps their own type for pages(), and this list holds
    // them as plain view controllers for the tab strip.
    QList<platform::ViewController*> controllers;
    for (const auto& [title, status] : tabs) {
        auto* list = new InsuranceListViewController;
        list->setTitle(title);
        // Set before the strip gets the page, since the list reads its state once, when its view
        // loads.
        list->setSearchstatus(status);
        m_pages.append(list);
        controllers.append(list);
    }
    m_navTabBarController = new ui::SCNavTabBarController;
    m_navTabBarController->setObjectName(QStringLiteral("navTabBarController"));
    m_navTabBarController->setIsShadow(true);
    m_navTabBarController->setSubViewControllers(controllers);
    m_navTabBarController->setShowArrowButton(false);
    m_navTabBarController->setNavTabBarColor(Qt::white);
    m_navTabBarController->addParentController(this);
}

void InsuranceOrderViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    // The strip and its pages fill the segment whatever size it had when they were made.
    if (m_navTabBarController) {
        m_navTabBarController->setGeometry(rect());
    }
}

}  // namespace orders
