/*
 * Turns a list of title and type id pairs into a tabbed screen: build makes one list page per
 * pair, gives them all to a tab container and returns the finished screen. The screen also
 * remembers the pages through guarded pointers, so pages() can leave out those already destroyed.
 * The container fills the screen and is reported as its visible child.
 */
#include "wallet/TradingFlowViewController.h"

#include "ui/Form.h"
#include "ui/SCNavTabBarController.h"
#include "wallet/TradingListViewController.h"

namespace wallet {

TradingFlowViewController::TradingFlowViewController(QWidget* parent)
    : platform::ViewController(parent) {
    setObjectName(QStringLiteral("TradingFlowViewController"));
    setTitle(QStringLiteral("交易明细"));
}

// The second string is handed unchanged to the list page, which sends it as "typeid". It is not a
// position: 提现 comes second here and third in homeTabs, yet is "2" in both.
QList<TradingFlowViewController::Tab> TradingFlowViewController::walletTabs() {
    return {{QStringLiteral("全部"), QStringLiteral("0")},
            {QStringLiteral("提现"), QStringLiteral("2")},
            {QStringLiteral("返佣"), QStringLiteral("3")}};
}

QList<TradingFlowViewController::Tab> TradingFlowViewController::homeTabs() {
    return {{QStringLiteral("全部"), QStringLiteral("0")},
            {QStringLiteral("充值"), QStringLiteral("1")},
            {QStringLiteral("提现"), QStringLiteral("2")},
            {QStringLiteral("返佣"), QStringLiteral("3")},
            {QStringLiteral("合伙收益"), QStringLiteral("4")}};
}

TradingFlowViewController* TradingFlowViewController::build(const QList<Tab>& tabs,
                                                            platform::NavigationController* nav) {
    auto* screen = new TradingFlowViewController;
    ui::form::fillBackground(screen);
    QList<platform::ViewController*> pages;
    for (const Tab& tab : tabs) {
        auto* page = new TradingListViewController;
        // Title, type id and stack must be in place before setSubViewControllers, because the page
        // reads its type id while loading.
        page->setTitle(tab.first);
        page->setTypeid(tab.second);
        page->parentnavigationController = nav;
        pages.append(page);
        screen->m_pages.append(page);
    }
    screen->m_container = new ui::SCNavTabBarController;
    screen->m_container->setSubViewControllers(pages);
    screen->m_container->setShowArrowButton(false);
    screen->m_container->setNavTabBarColor(Qt::white);
    screen->m_container->addParentController(screen);
    return screen;
}

QList<TradingListViewController*> TradingFlowViewController::pages() const {
    QList<TradingListViewController*> out;
    for (const auto& page : m_pages) {
        if (page) {
            out.append(page);
        }
    }
    return out;
}

QList<platform::ViewController*> TradingFlowViewController::visibleChildViewControllers() const {
    // The container is attached only after construction, so a call before that finds null.
    if (!m_container) {
        return {};
    }
    return {m_container};
}

void TradingFlowViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    if (m_container) {
        m_container->setGeometry(rect());
    }
}

}  // namespace wallet
