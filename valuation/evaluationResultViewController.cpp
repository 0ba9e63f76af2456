/*
 * Builds the records screen when its view loads: a row of tab definitions becomes one list
 * controller per status filter, and a tab bar controller takes them as its pages. The lists are
 * kept in m_pages in tab order, so a reload can reach them all. On kReloadData the screen goes
 * back to the first tab and has the lists start their controls over.
 */
#include "valuation/evaluationResultViewController.h"

#include <QResizeEvent>

#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/PagingScrollView.h"
#include "ui/Form.h"
#include "ui/SCNavTabBarController.h"
#include "valuation/ValuationNotifications.h"
#include "valuation/evaluationResultListViewController.h"

namespace valuation {

evaluationResultViewController::evaluationResultViewController(QWidget* parent)
    : platform::ViewController(parent) {
    setObjectName(QStringLiteral("evaluationResultViewController"));
    setTitle(QStringLiteral("评估记录"));
}

void evaluationResultViewController::viewDidLoad() {
    ui::form::fillBackground(this);
    // Order matters here: pageReloadData returns to index 0, so "全部" has to stay first.
    const QList<std::pair<QString, QString>> tabs{
        {QStringLiteral("全部"), QString()},
        {QStringLiteral("评估中"), QStringLiteral("assessing")},
        {QStringLiteral("已评估"), QStringLiteral("assessed")},
        {QStringLiteral("评估失败"), QStringLiteral("assessfaild")}};
    QList<platform::ViewController*> pages;
    for (const auto& [title, status] : tabs) {
        auto* list = new evaluationResultListViewController;
        list->setTitle(title);
        list->searchstatus = status;
        // The pointer is copied once, so the owner must set parentnavigationController before this
        // view loads; a later change would not reach the lists.
        list->parentnavigationController = parentnavigationController;
        m_pages.append(list);
        pages.append(list);
    }
    m_navTabbarController = new ui::SCNavTabBarController;
    m_navTabbarController->setIsShadow(true);
    m_navTabbarController->setSubViewControllers(pages);
    m_navTabbarController->setShowArrowButton(false);
    m_navTabbarController->setNavTabBarColor(Qt::white);
    m_navTabbarController->addParentController(this);
    // Every list hears the notifications from the start, shown or not.
    for (evaluationResultListViewController* list : m_pages) {
        list->loadViewIfNeeded();
    }
    // Registered last, so the handler finds the tab controller and the lists in place.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, notifications::kReloadData, [this](const auto&) { pageReloadData(); });
}

void evaluationResultViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    // A resize can arrive before viewDidLoad has created the tab controller.
    if (m_navTabbarController) {
        m_navTabbarController->setGeometry(rect());
    }
}

void evaluationResultViewController::pageReloadData() {
    m_navTabbarController->setCurrentController(0);
    m_navTabbarController->mainView()->scrollToPage(0, true);
    for (evaluationResultListViewController* list : m_pages) {
        list->addRefreshComponent();
    }
}

}  // namespace valuation
