#pragma once

#include <QAccessible>
#include <QString>

class QWidget;

namespace platform::accessible {

// The role a screen reader is told for a view Qt only knows as a plain widget (a row that
// stands for a button, a pop-up that is an alert). Set before the view is first read: an
// interface once made keeps its role. A button with no accessible name of its own is named by
// the texts of the labels it holds (a filter's title), so its name follows what it shows.
void setRole(QWidget* view, QAccessible::Role role);

// A control that opens a choice reads its caption and the choice that value shows
// ("活动类型 线下活动"), each time it is read; value is a label or a field. The control is a
// button to a screen reader.
void nameChoice(QWidget* control, const QString& caption, QWidget* value);

// A control that opens and closes what it shows (a breakdown under it) is a button that tells
// whether it is expanded; call again each time it opens or closes.
void setExpanded(QWidget* control, bool expanded);

// A picture that only decorates a control beside it (an arrow) is passed by: a reader reads
// nothing of it.
void setDecorative(QWidget* view);

// A role was set for view: its interface is this kit's, whichever factory Qt asks first.
bool hasRole(const QWidget* view);

// The name a choice's control reads: the caption, then what value shows.
QString choiceName(const QString& caption, const QWidget* value);

}  // namespace platform::accessible
