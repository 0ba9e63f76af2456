#pragma once

#include "platform/TableViewDelegate.h"
#include "platform/ViewController.h"

namespace ui {
class PagedList;
}

namespace quickapply {

// "申请记录": the consultant's quick applications, newest first, with their state. A refresh puts
// newer records above the rows; rows are read-only.
class DeclarationListViewController : public platform::ViewController,
                                      public platform::TableViewDelegate {
    Q_OBJECT
public:
    static const QString kEmptyText;
    static constexpr int kTitleBarHeight = 50;

    explicit DeclarationListViewController(QWidget* parent = nullptr);

    ui::PagedList* list() const { return dataList; }

    int heightForRowAtIndexPath(platform::TableView* tableView,
                                const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView,
                                 const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* titleBar = nullptr;
    ui::PagedList* dataList = nullptr;
};

}  // namespace quickapply
