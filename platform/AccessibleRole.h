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

}  // namespace platform::accessible
