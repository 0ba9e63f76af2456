#pragma once

#include <QJsonObject>
#include <QString>

#include "platform/TableViewDelegate.h"
#include "platform/ViewController.h"
#include "ui/FormRequest.h"

namespace ui {
class PagedList;
}

namespace orders {

// One page of the order lists: the consultant's loan orders of one state ("searchstatus":
// "0" all, "1" in process, "2" completed), six at a time from "/order2/list", newest first. A
// row loads its order ("/order2/detail") and opens the detail.
class OrderListViewController : public platform::ViewController,
                                public platform::TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kPath = QStringLiteral("/order2/list");
    static inline const QString kDetailPath = QStringLiteral("/order2/detail");
    static inline const QString kEmptyText = QStringLiteral("您暂时还没有订单哦～赶快去申请吧～");

    explicit OrderListViewController(QWidget* parent = nullptr);

    // The state sent as "searchstatus"; before the view loads.
    void setAction(const QString& action) { m_action = action; }
    QString action() const { return m_action; }
    // "OrderListView:" and the page's title.
    QString pageName() const;

    ui::PagedList* orderList() const { return m_list; }

    // Forgets every row and loads the first orders again.
    void reloadData();
    // Loads the order and pushes its detail.
    void gotoDetail(const QString& orderid);

    int heightForRowAtIndexPath(platform::TableView* tableView,
                                const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView,
                                 const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_action;
    ui::PagedList* m_list = nullptr;
    ui::FormRequest m_detail;
};

}  // namespace orders
