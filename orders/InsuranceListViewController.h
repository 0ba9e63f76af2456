#pragma once

#include "platform/TableViewDelegate.h"
#include "platform/ViewController.h"
#include "ui/FormRequest.h"

namespace ui {
class PagedList;
}

namespace orders {

// One state's insurance orders ("all", "doing", "success", "faild"), ten at a time; a tap opens
// the partner's page for the order, signed in.
class InsuranceListViewController : public platform::ViewController,
                                    public platform::TableViewDelegate {
    Q_OBJECT
public:
    static const QString kEmptyText;

    explicit InsuranceListViewController(QWidget* parent = nullptr);

    void setSearchstatus(const QString& status) { m_searchstatus = status; }
    QString searchstatus() const { return m_searchstatus; }
    ui::PagedList* list() const { return tableView; }
    // The row's page; the sign-in first when signed out.
    void openRow(int row);

    int heightForRowAtIndexPath(platform::TableView* tableView,
                                const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView,
                                 const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_searchstatus;
    ui::PagedList* tableView = nullptr;
    ui::FormRequest m_detail;
};

}  // namespace orders
