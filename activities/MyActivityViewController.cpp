/*
 * Hosts three MyListViewController pages under a tab strip, which differ only in their title and
 * join status. For a signed-in user, appear hands the outer navigation controller to the pages and
 * refreshes them. pageReload, also run by the kPublishNotification observer, switches to the third
 * page and loads all three again. Both cope with being called before viewDidLoad, when the page
 * and strip pointers are still null.
 */
#include "activities/MyActivityViewController.h"

#include "activities/MyListViewController.h"
#include "core/Session.h"
#include "platform/Device.h"
#include "platform/NotificationCenter.h"
#include "platform/PagingScrollView.h"
#include "ui/SCNavTabBarController.h"

namespace activities {

MyActivityViewController::MyActivityViewController(QWidget* parent)
    : platform::ViewController(parent) {
    setObjectName(QStringLiteral("MyActivityViewController"));
}

MyActivityViewController::~MyActivityViewController() = default;

// Gives null for an index outside 0 to 2, and for the valid ones until viewDidLoad has made the
// pages.
MyListViewController* MyActivityViewController::page(int index) const {
    return index >= 0 && index < 3 ? m_pages[index] : nullptr;
}

void MyActivityViewController::viewDidLoad() {
    const QStringList titles{QStringLiteral("全部"), QStringLiteral("参与活动"),
                             QStringLiteral("发起活动")};
    QList<platform::ViewController*> lists;
    for (int i = 0; i < 3; ++i) {
        auto* list = new MyListViewController;
        list->setTitle(titles.at(i));
        list->setUrl(MyListViewController::kPath);
        // The loop index doubles as the list's type, so the third page gets "2". Url and status
        // must be set before the page's own viewDidLoad, which builds its list from them.
        list->setJoinStatus(QString::number(i));
        m_pages[i] = list;
        lists.append(list);
    }
    m_tabs = new ui::SCNavTabBarController;
    m_tabs->setIsShadow(false);
    m_tabs->setShowArrowButton(false);
    m_tabs->setNavTabBarColor(Qt::white);
    m_tabs->setSubViewControllers(lists);
    m_tabs->addParentController(this);
    platform::NotificationCenter::defaultCenter().addObserver(
        this, kPublishNotification, [this](const platform::Notification&) { pageReload(); });
}

void MyActivityViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    appear();
}

void MyActivityViewController::appear() {
    if (core::Session::shared().isLogin) {
        for (MyListViewController* list : m_pages) {
            if (list) {
                // Set before the refresh, because the rows open their detail and chat through this
                // controller.
                list->parentnavigationController = parentnavigationController;
                list->refreshIfSignedIn();
            }
        }
    }
}

void MyActivityViewController::pageReload() {
    if (!m_tabs) {
        return;
    }
    m_tabs->setCurrentController(2);
    if (platform::PagingScrollView* pages = m_tabs->mainView()) {
        pages->scrollToPage(2, true);
    }
    for (MyListViewController* list : m_pages) {
        if (list) {
            list->reload();
        }
    }
}

}  // namespace activities
