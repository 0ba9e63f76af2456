#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// A check of what a screen draws, over the visible widgets of a window: text that does not fit
// its label or button (and is not cut with "…" on purpose), a placeholder cut by its field,
// text partly outside its parent (the window, a panel, a scroll area's content), text drawn in
// its background's colour, and text a screen reader cannot name. Each finding is one line:
// "<kind>: <class>#<objectName> "<text>" (<detail>)".
namespace testsupport::layoutcheck {

// The findings over root's visible widgets (a screen, or the whole window).
QStringList findings(QWidget* root);

}  // namespace testsupport::layoutcheck
