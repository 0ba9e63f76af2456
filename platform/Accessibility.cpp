/*
 * Lets a widget present a chosen list of views as its accessible children, and sends accessibility
 * events. The three child queries all go through listedChildren, so counts and indexes agree as
 * long as that list is stable.
 */
#include "platform/Accessibility.h"

#include <QAccessible>
#include <QWidget>

namespace platform::accessibility {

int ListedChildrenInterface::childCount() const {
    return int(listedChildren().size());
}

QAccessibleInterface* ListedChildrenInterface::child(int index) const {
    // Fetched once, so the bounds check and the access see the same list.
    const QList<QWidget*> children = listedChildren();
    return index >= 0 && index < children.size()
               ? QAccessible::queryAccessibleInterface(children.at(index))
               : nullptr;
}

int ListedChildrenInterface::indexOfChild(const QAccessibleInterface* child) const {
    auto* w = child ? qobject_cast<QWidget*>(child->object()) : nullptr;
    // Gives -1 for null, for an object that is no widget and for a widget not listed.
    return w ? int(listedChildren().indexOf(w)) : -1;
}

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

void notifyStateChange(QObject* object, QAccessible::State changed) {
    QAccessibleStateChangeEvent event(object, changed);
    notify(&event);
}

}  // namespace platform::accessibility
