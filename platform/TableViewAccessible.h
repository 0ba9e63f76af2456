#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace platform {

// A TableView reads as a list and its rows as the list's items: the list is named by its
// accessible name or the title of the screen it stands on, a row by its accessible name or else
// by what it shows. Installed once, by the first table or row made.
void installTableViewAccessibility();

// What a row (or any view standing for a control) shows, in reading order (line by line, left
// to right): the texts of its labels, attributed labels and drawn texts, and the names of its
// named images; not its controls, which a reader finds on their own.
QString shownTexts(const QWidget* row);
// The same texts one by one.
QStringList shownTextList(const QWidget* row);

}  // namespace platform
