#pragma once

#include <QList>
#include <QPointer>
#include <functional>

#include "platform/ViewController.h"

namespace platform {

class FloatingOptionsButton;
class TabBar;

// Tabs of screens over a tab bar. The tab bar hides while the selected tab's navigation stack
// holds a pushed screen that hides the bottom bar.
class TabBarController : public ViewController {
    Q_OBJECT
public:
    // Asked before a user's tap selects a tab; false keeps the current tab.
    using ShouldSelectHook = std::function<bool(ViewController* controller)>;

    explicit TabBarController(QWidget* parent = nullptr);

    // Takes ownership. Each controller's tabBarItem() gives the tab's title, image, tag, badge.
    void setViewControllers(const QList<ViewController*>& controllers);
    QList<ViewController*> viewControllers() const;

    int selectedIndex() const { return m_selected; }
    // A selection in code: the should-select hook is not asked.
    void setSelectedIndex(int index);
    ViewController* selectedViewController() const;
    void setSelectedViewController(ViewController* controller);

    void setShouldSelectHook(ShouldSelectHook hook) { m_shouldSelect = std::move(hook); }

    TabBar* tabBar() const { return m_tabBar; }
    bool isTabBarHidden() const;

    // The floating button over the tab item at index (created on first call).
    FloatingOptionsButton* addCenterButton(int index);
    FloatingOptionsButton* centerButton() const { return m_centerButton; }

    // What a tap on tab index does: asks shouldSelectViewController(), then selects.
    void tapTab(int index);

Q_SIGNALS:
    // A selection the user made went ahead.
    void didSelectViewController(platform::ViewController* controller);

protected:
    // The tab bar delegate's question; by default the hook's answer, or yes.
    virtual bool shouldSelectViewController(ViewController* controller);
    QList<ViewController*> visibleChildViewControllers() const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void select(int index);
    void updateTabBarVisibility();
    void layoutChildren();

    TabBar* m_tabBar = nullptr;
    QList<QPointer<ViewController>> m_controllers;
    int m_selected = -1;
    ShouldSelectHook m_shouldSelect;
    FloatingOptionsButton* m_centerButton = nullptr;
    int m_centerIndex = -1;
};

}  // namespace platform
