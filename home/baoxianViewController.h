/*
 * Declares a table screen that serves as its own data source and delegate, with a fixed number of
 * rows and a table made on demand.
 */
#pragma once

#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "platform/ViewController.h"

namespace platform {
class TableView;
}

namespace home {

// "保险产品": four rows of the insurance product layout; nothing is requested.
class baoxianViewController : public platform::ViewController,
                              public platform::TableViewDataSource,
                              public platform::TableViewDelegate {
    Q_OBJECT
public:
    // The row count for whichever section is asked about, since numberOfRowsInSection ignores its
    // arguments.
    static constexpr int kRows = 4;

    explicit baoxianViewController(QWidget* parent = nullptr);

    // Created on first use.
    platform::TableView* tableView();

    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* tableView,
                                                   const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView,
                                const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Null until tableView() is first called. Code that must not create the table, such as
    // resizeEvent, reads this member directly.
    platform::TableView* m_tableView = nullptr;
};

}  // namespace home
