#pragma once

#include "platform/TableViewDelegate.h"
#include "platform/ViewController.h"
#include "ui/FormRequest.h"

namespace ui {
class PagedList;
}

namespace quickapply {

// "我的客户": the consultant's customers with their number of orders, newest first. A tap asks
// the service for the customer's detail under the overlay.
class MyCustomerViewController : public platform::ViewController,
                                 public platform::TableViewDelegate {
    Q_OBJECT
public:
    explicit MyCustomerViewController(QWidget* parent = nullptr);

    ui::PagedList* list() const { return customerList; }
    // "/consultant/clientdetail" for the customer of row; nothing for a row the list lacks.
    void openCustomer(int row);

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
    ui::PagedList* customerList = nullptr;
    ui::FormRequest m_detail;
};

}  // namespace quickapply
