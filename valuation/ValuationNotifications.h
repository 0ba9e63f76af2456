#pragma once

#include <QString>

// The notifications the valuation screens pass between each other (no object unless said).
namespace valuation::notifications {

// A page change: the request forms end editing.
inline const QString kCancelEdit = QStringLiteral("CANCELEDITACTION");
// A signed-in user opened the records: every record list begins a pull-to-refresh.
inline const QString kNeedRefresh = QStringLiteral("NEEDREFRESHVIEW");
// A request form was left with "完成": the valuation home shows its records, read again.
inline const QString kJumpToSegment = QStringLiteral("jumpToSegment");
// A request was sent or changed: the records return to their first tab.
inline const QString kReloadData = QStringLiteral("evaReloadData");
// A record was deleted (object: its "acode"): every record list drops it.
inline const QString kDeleted = QStringLiteral("DELETE_ACTION_SUCCESS");
// A record's delete ended without a clear answer (sender: the list it was deleted from): the
// other record lists read their rows again, so none keeps a record the service dropped.
inline const QString kDeleteUnsure = QStringLiteral("assessDeleteUnsure");
// The form without a certificate was pressed signed out: the tab bar controller signs in.
inline const QString kLoginAgain = QStringLiteral("loginagainNotification");

}  // namespace valuation::notifications
