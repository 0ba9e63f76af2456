#pragma once

#include <QObject>

#include "platform/TableViewDelegate.h"

namespace platform {
class ViewController;
}

namespace ui {
class PagedList;
class ProductOpener;
}  // namespace ui

namespace products {

// The rows of a product list (the catalogue and the recommended products): product rows 153
// points high with tags and 118 without, and a tap that opens the product's detail.
class ProductRows : public QObject, public platform::TableViewDelegate {
    Q_OBJECT
public:
    // Fills list's rows with ProductTableViewCell and becomes its table's delegate; a tap
    // opens the detail from screen.
    ProductRows(ui::PagedList* list, platform::ViewController* screen);

    ui::ProductOpener* opener() const { return m_opener; }

    int heightForRowAtIndexPath(platform::TableView* tableView,
                                const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView,
                                 const platform::IndexPath& indexPath) override;

private:
    ui::PagedList* m_list;
    ui::ProductOpener* m_opener;
};

}  // namespace products
