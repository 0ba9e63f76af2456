#pragma once

#include <optional>

#include <QPointer>

#include "platform/ViewController.h"

namespace platform {
class NavigationController;
}

namespace ui {
class SCNavTabBarController;
}

namespace transfers {

class SaveZViewController;
class ShuaiListViewController;

// The market's "我的" page: one's transfers ("转单"), takes ("接单") and saved transfers
// ("收藏") under a strip. The two server lists load again on "mypublishreload" (when the page
// next appears, for a notice marked kWhenShownKey); pushed on its own, where nobody sends that
// notice, they load when the page first appears signed in.
class MyShuaiListViewController : public platform::ViewController {
    Q_OBJECT
public:
    static inline const QString kPage = QStringLiteral("MyShuaiListView");

    explicit MyShuaiListViewController(QWidget* parent = nullptr);
    ~MyShuaiListViewController() override;

    // Given by the market container; pushed alone, the page's own stack serves.
    QPointer<platform::NavigationController> parentnavigationController;

    ShuaiListViewController* page1() const { return m_page1; }
    ShuaiListViewController* page2() const { return m_page2; }
    SaveZViewController* page3() const { return m_page3; }
    ui::SCNavTabBarController* navTabBarController() const { return m_tabs; }

    void pageReload();

    // The market container chose this page.
    void pageDidAppear();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    platform::NavigationController* stack() const;
    void handOver();
    // Both lists, unless they were asked under this sign-in already.
    void askListsUnderThisSignIn();

    ShuaiListViewController* m_page1 = nullptr;
    ShuaiListViewController* m_page2 = nullptr;
    SaveZViewController* m_page3 = nullptr;
    ui::SCNavTabBarController* m_tabs = nullptr;
    // The sign-in the lists were last asked under (its token): lists asked before a sign-in,
    // or under one the service no longer took, are asked again once the page shows signed in.
    std::optional<QString> m_listsAskedWith;
};

}  // namespace transfers
