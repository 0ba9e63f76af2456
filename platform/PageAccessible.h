#pragma once

namespace platform {

// A page of a PagingScrollView turned out of the view is not shown to a screen reader: its
// state says offscreen (over AT-SPI neither showing nor visible), so a reader's review of the
// window passes it by. What is drawn and where Tab goes stay as they are. Pages of Qt's own
// classes (a QLabel) keep Qt's interface; screens and plain widgets are covered. Installed
// once, before the first screen or paging view.
void installPageAccessibility();

}  // namespace platform
