#pragma once

class QAccessibleEvent;

namespace platform::accessibility {

// Sends an event of the kit's own (a list's row taking the focus) to assistive technology.
// Qt passes events on only while a reader is listening; an update handler installed on purpose
// (QAccessible::installUpdateHandler, a test's spy) hears these all the same.
void notify(QAccessibleEvent* event);

}  // namespace platform::accessibility
