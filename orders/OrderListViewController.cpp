/*
 * Shows a paged list of orders, filtered by the m_action sent as "searchstatus", and opens the
 * detail page of a tapped row. viewDidLoad builds the list and starts its first load; after that
 * the list calls the cell provider for its cells, and the table calls back here, as its delegate,
 * for row heights and taps. A tap takes just the order id from the row: gotoDetail fetches the
 * order itself and pushes a page filled from that reply.
 */
#include "orders/OrderListViewController.h"

#include <QResizeEvent>

#include "core/Global.h"
#include "core/JsonText.h"
#include "kits/analytics/Analytics.h"
#include "orders/OrderInfoViewController.h"
#include "orders/OrderTableViewCell.h"
#include "platform/IndexPath.h"
#include "platform/TableView.h"
#include "ui/Form.h"
#include "ui/PagedList.h"
#include "ui/ScreenPush.h"
#include "ui/Theme.h"

namespace orders {

OrderListViewController::OrderListViewController(QWidget* parent)
    : platform::ViewController(parent), m_detail(this) {
    setObjectName(QStringLiteral("OrderListViewController"));
}

// Built from the current title on each call, so the begin and end of a logged page view match only
// if the title stays the same while the page is shown.
QString OrderListViewController::pageName() const {
    return QStringLiteral("OrderListView:") + title();
}

void OrderListViewController::viewDidLoad() {
    m_list = new ui::PagedList(kPath, core::Pager::Rule::cursorPages(), this);
    m_list->setObjectName(QStringLiteral("orderList"));
    // Set before beginRefreshing below, so that the first request carries the filter.
    m_list->setParams({{QStringLiteral("searchstatus"), m_action}});
    m_list->setEmptyText(kEmptyText);
    m_list->tableView()->setBackgroundColor(ui::theme::hex(ui::theme::kBackground));
    m_list->tableView()->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    // Worked out once and captured by value: the title must be set before the view loads, and a
    // later change does not recolour the cells.
    const QColor statusColour = OrderTableViewCell::statusColourFor(title());
    m_list->setCellProvider(
        [statusColour](platform::TableView* table, const QJsonObject& record, int) {
            // The cast is unchecked, so cells queued under kIdentifier must be OrderTableViewCell
            // objects.
            auto* cell = static_cast<OrderTableViewCell*>(
                table->dequeueReusableCellWithIdentifier(OrderTableViewCell::kIdentifier));
            if (!cell) {
                cell = new OrderTableViewCell;
            }
            // Runs for reused cells too, replacing what they showed for an earlier order.
            cell->setInfo(record, statusColour);
            return cell;
        });
    m_list->tableView()->setDelegate(this);
    m_list->setGeometry(rect());
    m_list->beginRefreshing();
}

void OrderListViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    // A resize may come before viewDidLoad has made the list, which then takes the current rect
    // itself.
    if (m_list) {
        m_list->setGeometry(rect());
    }
}

void OrderListViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    setHidesBottomBarWhenPushed(true);
    kits::analytics::Analytics::shared().beginLogPageView(pageName());
}

void OrderListViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    kits::analytics::Analytics::shared().endLogPageView(pageName());
}

int OrderListViewController::heightForRowAtIndexPath(platform::TableView*,
                                                     const platform::IndexPath&) {
    return OrderTableViewCell::kHeight;
}

void OrderListViewController::didSelectRowAtIndexPath(platform::TableView*,
                                                      const platform::IndexPath& indexPath) {
    const QJsonObject record = m_list->row(indexPath.row);
    if (record.isEmpty()) {
        return;
    }
    gotoDetail(core::jsonText(record, "orderid"));
}

// Does nothing before viewDidLoad, which starts the first load anyway.
void OrderListViewController::reloadData() {
    if (!m_list) {
        return;
    }
    m_list->clear();
    m_list->beginRefreshing();
}

void OrderListViewController::gotoDetail(const QString& orderid) {
    // The overlay covers the window while the order loads; a second tap sends nothing.
    m_detail.getData(kDetailPath, {{QStringLiteral("orderid"), orderid}},
                     [this, orderid](const QJsonValue& data) {
                         // A reply that is not an object becomes an empty one here, leaving the id
                         // check below to turn it down.
                         const QJsonObject order = data.toObject();
                         if (core::jsonText(order, "orderid") != orderid) {
                             // No order in the reply, or another one: nothing to show or act on.
                             ui::form::alert(core::kNetworkErrorText, nullptr);
                             return;
                         }
                         auto* detail = new OrderInfoViewController;
                         detail->setTitle(QStringLiteral("订单详情"));
                         // Must precede the push, since the page builds its views from this record
                         // when it loads.
                         detail->setOrderInfo(order);
                         ui::ScreenPush::push(this, detail);
                     });
}

}  // namespace orders
