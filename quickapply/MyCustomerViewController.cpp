/*
 * Shows a paged list of customer records that fills the screen, and reports a tapped row to the
 * service. Loading the view builds the list, hands it a cell provider and this controller as table
 * delegate, then starts the first refresh. A tap comes back through the delegate, is deselected
 * and goes to openCustomer(), which sends the row's id through m_detail. Appearing and
 * disappearing bracket an analytics page view.
 */
#include "quickapply/MyCustomerViewController.h"

#include <QResizeEvent>

#include "core/JsonText.h"
#include "kits/analytics/Analytics.h"
#include "platform/TableView.h"
#include "quickapply/CustomerTableViewCell.h"
#include "ui/PagedList.h"

namespace quickapply {

namespace {
const QString kPage = QStringLiteral("CustomerView");
}

MyCustomerViewController::MyCustomerViewController(QWidget* parent)
    : platform::ViewController(parent), m_detail(this) {
    setObjectName(QStringLiteral("MyCustomerViewController"));
    setHidesBottomBarWhenPushed(true);
}

void MyCustomerViewController::viewDidLoad() {
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));
    customerList = new ui::PagedList(QStringLiteral("/consultant/clientlist"),
                                     core::Pager::Rule::newestFirst(), this);
    customerList->setObjectName(QStringLiteral("customerList"));
    customerList->setParams({{QStringLiteral("searchstatus"), QStringLiteral("0")}});
    customerList->setCellProvider([](platform::TableView* table, const QJsonObject& record, int) {
        // The cast holds only while kIdentifier is used for no other cell class. A null result
        // means there is no cell to reuse; new and reused cells both get setInfo(), since a reused
        // one comes from another record.
        auto* cell = static_cast<CustomerTableViewCell*>(
            table->dequeueReusableCellWithIdentifier(CustomerTableViewCell::kIdentifier));
        if (!cell) {
            cell = new CustomerTableViewCell;
        }
        cell->setInfo(record);
        return cell;
    });
    customerList->tableView()->setDelegate(this);
    customerList->beginRefreshing();
}

void MyCustomerViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    kits::analytics::Analytics::shared().beginLogPageView(kPage);
}

void MyCustomerViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    kits::analytics::Analytics::shared().endLogPageView(kPage);
}

void MyCustomerViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    // A resize can arrive before viewDidLoad() has made the list.
    if (customerList) {
        customerList->setGeometry(rect());
    }
}

// Needs a loaded view, as customerList is null until then. With 3 customers rows 0 to 2 pass; an
// empty list turns every row away.
void MyCustomerViewController::openCustomer(int row) {
    if (row < 0 || row >= customerList->count()) {
        return;
    }
    // The reply is not shown yet: the service only learns which customer was looked at.
    m_detail.getData(QStringLiteral("/consultant/clientdetail"),
                     {{QStringLiteral("id"), core::jsonText(customerList->row(row), "id")}},
                     [](const QJsonValue&) {});
}

int MyCustomerViewController::heightForRowAtIndexPath(platform::TableView*,
                                                      const platform::IndexPath&) {
    return CustomerTableViewCell::kHeight;
}

void MyCustomerViewController::didSelectRowAtIndexPath(platform::TableView* tableView,
                                                       const platform::IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    openCustomer(indexPath.row);
}

}  // namespace quickapply
