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
// ("活动类型 线下活动"), each time it is read, with unit after it where the value shows its unit
// apart ("贷款期限 18个月"); value is a label or a field, whose changed text is told. The control
// is a button to a screen reader.
void nameChoice(QWidget* control, const QString& caption, QWidget* value,
                const QString& unit = QString());

// A button named by a word that also shows figures (a counter's "已有18款产品", a card's rate
// and applications): its description is what it shows besides its name, as shown now.
void describeByShown(QWidget* control);

// A view standing for a check box (a row's choice mark): read as a check box, checked while
// checked is; a change is told to a screen reader.
void setChecked(QWidget* view, bool checked);

// A control that opens and closes a part of its screen (a breakdown): read as expandable,
// expanded while expanded is; a change is told. The drawn arrow saying so is decorative.
void setExpanded(QWidget* control, bool expanded);

// A view that only decorates (an arrow "›" drawn as text, a badge's circle behind the text it
// holds): a screen reader is told nothing of it, and a row's reading leaves it out.
void setDecorative(QWidget* view);

// A role was set for view: its interface is this kit's, whichever factory Qt asks first.
bool hasRole(const QWidget* view);

// The name a choice's control reads: the caption, then what value shows.
QString choiceName(const QString& caption, const QWidget* value, const QString& unit = QString());

}  // namespace platform::accessible
