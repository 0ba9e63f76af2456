#pragma once

class QWidget;

namespace platform {

// A page of a PagingScrollView turned out of the view is not shown to a screen reader: its
// state says offscreen (over AT-SPI neither showing nor visible), so a reader's review of the
// window passes it by. What is drawn and where Tab goes stay as they are. Pages of Qt's own
// classes (a QLabel) keep Qt's interface; screens and plain widgets are covered. Installed
// once, before the first screen or paging view.
void installPageAccessibility();

// A view that another covers (a screen under a presented one, the fields under an opened panel)
// reads offscreen to a screen reader, as a page turned away does, with the plain views and
// controls of the kit it holds, until it is uncovered; a reader is told as it changes. What is
// drawn and where Tab goes stay as they are.
void setCoveredForReader(QWidget* view, bool covered);
// view, or a view it lies in, is covered.
bool isCoveredForReader(const QWidget* view);

}  // namespace platform
