#pragma once

#include <QList>
#include <QPointer>

#include "platform/ViewController.h"

namespace platform {
class NavigationController;
}

namespace ui {
class SCNavTabBarController;
}

namespace valuation {

class evaluationResultListViewController;

// The valuation home's records: four lists under a tab strip, "全部", "评估中", "已评估" and
// "评估失败". After a request was sent or changed ("evaReloadData") it shows "全部" again.
class evaluationResultViewController : public platform::ViewController {
    Q_OBJECT
public:
    explicit evaluationResultViewController(QWidget* parent = nullptr);

    QPointer<platform::NavigationController> parentnavigationController;

    ui::SCNavTabBarController* navTabbarController() const { return m_navTabbarController; }
    evaluationResultListViewController* page(int index) const { return m_pages.value(index); }

    void pageReloadData();

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ui::SCNavTabBarController* m_navTabbarController = nullptr;
    QList<evaluationResultListViewController*> m_pages;
};

}  // namespace valuation
