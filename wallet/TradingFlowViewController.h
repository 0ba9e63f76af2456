#pragma once

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>

#include "platform/ViewController.h"

namespace platform {
class NavigationController;
}

namespace ui {
class SCNavTabBarController;
}

namespace wallet {

class TradingListViewController;

// The account flow, titled "交易明细": a white tab strip without the arrow over one flow page
// per tab. The container loads every page at once, so each tab's first page is asked for as
// soon as the flow is built.
class TradingFlowViewController : public platform::ViewController {
    Q_OBJECT
public:
    using Tab = QPair<QString, QString>;  // title, "typeid"

    // The wallet's tabs: 全部, 提现, 返佣.
    static QList<Tab> walletTabs();
    // The home page's tabs: 全部, 充值, 提现, 返佣, 合伙收益.
    static QList<Tab> homeTabs();

    // Builds the flow with its pages; pages push on nav (the opener's stack).
    static TradingFlowViewController* build(const QList<Tab>& tabs,
                                            platform::NavigationController* nav);

    ui::SCNavTabBarController* navTabBarController() const { return m_container; }
    QList<TradingListViewController*> pages() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The container appears with the screen, and its shown page with it.
    QList<platform::ViewController*> visibleChildViewControllers() const override;

private:
    explicit TradingFlowViewController(QWidget* parent = nullptr);

    ui::SCNavTabBarController* m_container = nullptr;
    QList<QPointer<TradingListViewController>> m_pages;
};

}  // namespace wallet
