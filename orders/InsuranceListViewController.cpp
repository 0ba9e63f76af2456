/*
 * Shows one paged list of insurance orders for a single search state and opens an order's web page
 * on a tap. The state has to be set before the view loads, because viewDidLoad copies it into the
 * list's request parameters and then starts the first load. The cell provider draws a row from its
 * JSON record. A tap goes through the delegate to openRow, which asks the service for the page's
 * address and pushes the page when the reply comes.
 */
#include "orders/InsuranceListViewController.h"

#include <QResizeEvent>

#include "core/JsonText.h"
#include "orders/InsuranceTableViewCell.h"
#include "orders/InsuranceWebViewController.h"
#include "platform/NavigationItem.h"
#include "platform/TableView.h"
#include "ui/LoginGate.h"
#include "ui/PagedList.h"
#include "ui/ScreenPush.h"

namespace orders {

const QString InsuranceListViewController::kEmptyText = QStringLiteral("暂时还没有保险哦～");

InsuranceListViewController::InsuranceListViewController(QWidget* parent)
    : platform::ViewController(parent), m_detail(this) {
    setObjectName(QStringLiteral("InsuranceListViewController"));
}

void InsuranceListViewController::viewDidLoad() {
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));
    navigationItem()->setBackBarButtonTitle(QString());
    tableView = new ui::PagedList(QStringLiteral("/insurance/orderlist"),
                                  core::Pager::Rule::newIntoEmpty(QStringLiteral("10")), this);
    tableView->setObjectName(QStringLiteral("tableView"));
    tableView->setParams({{QStringLiteral("searchstatus"), m_searchstatus}});
    tableView->setEmptyText(kEmptyText);
    tableView->setEmptyStateBeforeFirstLoad(true);
    tableView->setCellProvider([](platform::TableView* table, const QJsonObject& record, int) {
        auto* cell = static_cast<InsuranceTableViewCell*>(
            table->dequeueReusableCellWithIdentifier(InsuranceTableViewCell::kIdentifier));
        // With no cell to reuse a new one is made; setInfoDict then fills either kind the same
        // way.
        if (!cell) {
            cell = new InsuranceTableViewCell;
        }
        cell->setInfoDict(record);
        return cell;
    });
    tableView->tableView()->setDelegate(this);
    // The page may have its size already (the tab strip sizes its pages first).
    tableView->setGeometry(rect());
    // Started last: the request needs the search state, and the rows need the cell provider and
    // the delegate that gives their height.
    tableView->beginRefreshing();
}

void InsuranceListViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    if (tableView) {
        tableView->setGeometry(rect());
    }
}

void InsuranceListViewController::openRow(int row) {
    // The range is tested first, so a row outside the list never brings up the sign-in.
    if (row < 0 || row >= tableView->count() || !ui::LoginGate::require(this)) {
        return;
    }
    // The row's orderid goes out under the name "producturl", and the reply's field of that name
    // holds the address to open.
    m_detail.getData(
        QStringLiteral("/insurance/getproductdetailurl"),
        {{QStringLiteral("producturl"), core::jsonText(tableView->row(row), "orderid")}},
        [this](const QJsonValue& data) {
            auto* page = new InsuranceWebViewController;
            page->setProducturl(core::jsonText(data.toObject(), "producturl"));
            page->setTitle(QStringLiteral("保险详情"));
            ui::ScreenPush::push(this, page);
        });
}

int InsuranceListViewController::heightForRowAtIndexPath(platform::TableView*,
                                                         const platform::IndexPath&) {
    return InsuranceTableViewCell::kHeight;
}

void InsuranceListViewController::didSelectRowAtIndexPath(platform::TableView*,
                                                          const platform::IndexPath& indexPath) {
    openRow(indexPath.row);
}

}  // namespace orders
