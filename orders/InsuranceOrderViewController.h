#pragma once

#include "platform/ViewController.h"

namespace ui {
class SCNavTabBarController;
}

namespace orders {

class InsuranceListViewController;

// "保险订单": the insurance orders by state under a white tab strip: "全部", "未支付",
// "已承保", "承保失败". The four lists load at once when it is built.
class InsuranceOrderViewController : public platform::ViewController {
    Q_OBJECT
public:
    explicit InsuranceOrderViewController(QWidget* parent = nullptr);

    ui::SCNavTabBarController* navTabBarController() const { return m_navTabBarController; }
    QList<InsuranceListViewController*> pages() const { return m_pages; }

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ui::SCNavTabBarController* m_navTabBarController = nullptr;
    QList<InsuranceListViewController*> m_pages;
};

}  // namespace orders
