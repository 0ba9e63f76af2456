/*
 * Supplies the fallbacks for a delegate that leaves sizes and the delete title alone. The heights
 * are read from the table at each call and so follow its current settings; the index arguments are
 * ignored.
 */
#include "platform/TableViewDelegate.h"

#include "platform/TableView.h"

namespace platform {

int TableViewDelegate::heightForRowAtIndexPath(TableView* tableView, const IndexPath&) {
    return tableView->rowHeight();
}

int TableViewDelegate::heightForHeaderInSection(TableView* tableView, int) {
    return tableView->sectionHeaderHeight();
}

int TableViewDelegate::heightForFooterInSection(TableView* tableView, int) {
    return tableView->sectionFooterHeight();
}

QString TableViewDelegate::titleForDeleteConfirmationButtonForRowAtIndexPath(TableView*,
                                                                             const IndexPath&) {
    return QStringLiteral("删除");
}

}  // namespace platform
