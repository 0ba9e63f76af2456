#pragma once

#include <QString>
#include <QStringList>

#include "platform/IndexPath.h"

namespace platform {

class TableView;
class TableViewCell;

enum class TableViewCellEditingStyle { None, Delete };

// What a table shows. A screen implements it and hands itself to TableView::setDataSource; the
// data source must outlive the table or be cleared from it first.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;

    virtual int numberOfSectionsInTableView(TableView* /*tableView*/) { return 1; }
    virtual int numberOfRowsInSection(TableView* tableView, int section) = 0;

    // Returns the row widget for indexPath. Take one with
    // tableView->dequeueReusableCellWithIdentifier(id) and create a new one only when that gives
    // nullptr. A reused row still shows its previous row's content: set every view it fills. The
    // table owns the returned row.
    virtual TableViewCell* cellForRowAtIndexPath(TableView* tableView,
                                                 const IndexPath& indexPath) = 0;

    // Rows that may be deleted by a swipe or in editing mode.
    virtual bool canEditRowAtIndexPath(TableView* /*tableView*/, const IndexPath& /*indexPath*/) {
        return false;
    }
    // The titles of the index at the table's right edge (SectionIndexBar::kSearch for the
    // search glass); none: no index.
    virtual QStringList sectionIndexTitlesForTableView(TableView* /*tableView*/) { return {}; }
    // The section a touched index title jumps to; -1 scrolls to the top (the table's header,
    // where its search bar is) and selects no section.
    virtual int sectionForSectionIndexTitle(TableView* /*tableView*/, const QString& /*title*/,
                                            int index) {
        return index;
    }
    // The user confirmed a delete. Remove the record, then call deleteRowsAtIndexPaths or
    // reloadData on the table.
    virtual void commitEditingStyle(TableView* /*tableView*/, TableViewCellEditingStyle /*style*/,
                                    const IndexPath& /*indexPath*/) {}
};

}  // namespace platform
