#include "platform/Accessibility.h"

#include <QAccessible>

namespace platform::accessibility {

void notify(QAccessibleEvent* event) {
    if (QAccessible::isActive()) {
        QAccessible::updateAccessibility(event);
        return;
    }
    // Qt keeps the handler to itself: take it and put it back to call it.
    const QAccessible::UpdateHandler handler = QAccessible::installUpdateHandler(nullptr);
    QAccessible::installUpdateHandler(handler);
    if (handler) {
        handler(event);
    }
}

}  // namespace platform::accessibility
