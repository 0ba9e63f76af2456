/*
 * Connects a paged list to its table: records become cells, row heights come from the record, and
 * a tap hands the record's "productnum" to the opener.
 */
#include "products/ProductRows.h"

#include "core/JsonText.h"
#include "platform/TableView.h"
#include "platform/ViewController.h"
#include "products/ProductTableViewCell.h"
#include "ui/PagedList.h"
#include "ui/ProductOpener.h"

namespace products {

// The list is the QObject parent, so this delegate is deleted with the list it points to.
ProductRows::ProductRows(ui::PagedList* list, platform::ViewController* screen)
    : QObject(list), m_list(list), m_opener(new ui::ProductOpener(screen)) {
    list->setCellProvider([](platform::TableView* table, const QJsonObject& record, int) {
        auto* cell = static_cast<ProductTableViewCell*>(
            table->dequeueReusableCellWithIdentifier(ProductTableViewCell::kIdentifier));
        if (!cell) {
            cell = new ProductTableViewCell;
        }
        // Runs for new and reused cells alike, because a reused one still shows its former record.
        cell->setInfo(record);
        return cell;
    });
    list->tableView()->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    list->tableView()->setDelegate(this);
}

int ProductRows::heightForRowAtIndexPath(platform::TableView*,
                                         const platform::IndexPath& indexPath) {
    // Measured from the same record the cell is filled with, so height and content agree.
    return ProductTableViewCell::heightFor(m_list->row(indexPath.row));
}

void ProductRows::didSelectRowAtIndexPath(platform::TableView* tableView,
                                          const platform::IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    m_opener->open(core::jsonText(m_list->row(indexPath.row).value(QLatin1String("productnum"))));
}

}  // namespace products
