#pragma once

#include <QString>

#include "platform/IndexPath.h"

class QWidget;

namespace platform {

class TableView;
class TableViewCell;

// How a table looks and what its rows do. Every function has a default; the heights default to
// the table's rowHeight(), sectionHeaderHeight() and sectionFooterHeight().
class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;

    virtual int heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath);
    virtual int heightForHeaderInSection(TableView* tableView, int section);
    virtual int heightForFooterInSection(TableView* tableView, int section);
    // A new view each call: the table owns it and deletes it once it is scrolled out of sight
    // or the table reloads. nullptr: an empty band of the section's header (footer) height.
    virtual QWidget* viewForHeaderInSection(TableView* /*tableView*/, int /*section*/) {
        return nullptr;
    }
    virtual QWidget* viewForFooterInSection(TableView* /*tableView*/, int /*section*/) {
        return nullptr;
    }

    // Called right before a row becomes visible, after cellForRowAtIndexPath.
    virtual void willDisplayCell(TableView* /*tableView*/, TableViewCell* /*cell*/,
                                 const IndexPath& /*indexPath*/) {}
    virtual void didSelectRowAtIndexPath(TableView* /*tableView*/, const IndexPath& /*indexPath*/) {
    }
    virtual QString titleForDeleteConfirmationButtonForRowAtIndexPath(
        TableView* /*tableView*/, const IndexPath& /*indexPath*/);
};

}  // namespace platform
