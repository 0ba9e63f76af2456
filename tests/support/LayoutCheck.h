#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// A check of what a screen draws, over the visible widgets of a window: text that does not fit
// its label or button (and is not cut with "…" on purpose: a right-aligned label showing only
// the tail of its text, a line cut mid-glyph), a placeholder cut by its field, text partly
// outside its parent (the window, a panel, a scroll area's content) or cut by the edge of a
// container farther up (a panel wider than the window), texts of one line running into each
// other, text drawn in its background's colour, text a screen reader cannot name, the texts of
// a row ("title value") not standing on one line, a button drawn with the desktop's own boxed
// frame, and a field's hint lying over a text, a button or a field.
// What lies under a bar or an overlay, or is scrolled away, is not judged. Each finding is one
// line:
// "<kind>: <class>#<objectName> "<text>" (<detail>)".
namespace testsupport::layoutcheck {

// The findings over root's visible widgets (a screen, or the whole window).
QStringList findings(QWidget* root);

// The controls a person can click but Tab never reaches, over root's visible widgets (as
// findings): buttons, editable fields and views that take taps as controls, seen at least in
// part, that take no Tab focus and hand it to no proxy.
QStringList keyboardFindings(QWidget* root);

// The data rows of a test over hostile texts: a column "text" holding the sandbox's huge,
// unbroken, control-character, long, mixed-script, right-to-left and empty texts.
void addHostileTextRows();

}  // namespace testsupport::layoutcheck
