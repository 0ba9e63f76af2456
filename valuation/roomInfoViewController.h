/*
 * Declares the page that holds both request forms, so that its owner can reach each form and the
 * strip through accessors.
 */
#pragma once

#include <QPointer>

#include "platform/ViewController.h"

namespace platform {
class NavigationController;
}

namespace ui {
class SCNavTabBarController;
}

namespace valuation {

class haveRoomCerViewController;
class noneRoomCerViewController;

// The valuation home's first page: the two request forms, "无房本" and "有房本", under a tab
// strip.
class roomInfoViewController : public platform::ViewController {
    Q_OBJECT
public:
    explicit roomInfoViewController(QWidget* parent = nullptr);

    // Set before the view loads, when it is copied to both forms; as a QPointer it turns null if
    // the controller is destroyed.
    QPointer<platform::NavigationController> parentnavigationController;

    // Null until viewDidLoad has run, as are the two forms below.
    ui::SCNavTabBarController* navTabbarController() const { return m_navTabbarController; }
    noneRoomCerViewController* noneRoomCer() const { return m_noneRoomCer; }
    haveRoomCerViewController* haveRoomCer() const { return m_haveRoomCer; }

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ui::SCNavTabBarController* m_navTabbarController = nullptr;
    noneRoomCerViewController* m_noneRoomCer = nullptr;
    haveRoomCerViewController* m_haveRoomCer = nullptr;
};

}  // namespace valuation
