#pragma once

#include <QPointer>

#include "platform/ViewController.h"

namespace platform {
class NavigationController;
}

namespace ui {
class SCNavTabBarController;
}

namespace activities {

class MyListViewController;

// "我的": the signed-in consultant's activities in three lists under a strip ("全部", "参与活动",
// "发起活动"). After a creation ("acPublishReload") the strip moves to "发起活动" and all three
// lists load again.
class MyActivityViewController : public platform::ViewController {
    Q_OBJECT
public:
    static inline const QString kPublishNotification = QStringLiteral("acPublishReload");

    explicit MyActivityViewController(QWidget* parent = nullptr);
    ~MyActivityViewController() override;

    QPointer<platform::NavigationController> parentnavigationController;
    MyListViewController* page(int index) const;
    ui::SCNavTabBarController* navTabBarController() const { return m_tabs; }

    void pageReload();
    // The page comes into view in the hall: the lists take the navigation controller and,
    // signed in, refresh.
    void appear();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    MyListViewController* m_pages[3] = {nullptr, nullptr, nullptr};
    ui::SCNavTabBarController* m_tabs = nullptr;
};

}  // namespace activities
