#pragma once

#include <QString>

#include "platform/ViewController.h"

namespace ui {
class SCNavTabBarController;
}

namespace orders {

class OrderListViewController;

// "我的订单": the consultant's loan orders under a tab strip, "全部" / "待处理" / "已完成", each
// page an order list of that state. Opened by the my tab, and by the application forms right
// after an application went out; those set a flag, which gives the screen its own "返回" back to
// the stack's second screen (past the finished form).
class OrderViewController : public platform::ViewController {
    Q_OBJECT
    // The application forms set it through the route's screen (any text, even an empty one).
    Q_PROPERTY(QString flag READ flag WRITE setFlag)
public:
    static inline const QString kPage = QStringLiteral("OrderView");

    explicit OrderViewController(QWidget* parent = nullptr);

    QString flag() const { return m_flag; }
    bool hasFlag() const { return m_hasFlag; }
    void setFlag(const QString& flag);

    OrderListViewController* page1 = nullptr;  // "全部"
    OrderListViewController* page2 = nullptr;  // "待处理"
    OrderListViewController* page3 = nullptr;  // "已完成"
    ui::SCNavTabBarController* navTabBarController = nullptr;

    // Every page starts again from its first orders (after a cancel).
    void reloadData();
    // Every order list on the stack loads again, however far down and whether or not it is the
    // page in sight (全部订单 holds one as a page): an order was edited or cancelled above it.
    static void reloadListsOn(const platform::NavigationController* stack);
    // "返回": back to the stack's second screen; with fewer than two screens nothing happens.
    void backAction();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void installBackButton();

    QString m_flag;
    bool m_hasFlag = false;
};

}  // namespace orders
