#pragma once

#include <QAccessibleWidget>
#include <QList>

class QAccessibleEvent;

namespace platform::accessibility {

// A widget's interface whose children are the views it names, not every child widget (a bar
// leaving out a tab it covers, a list leaving out its viewport as a level of its own).
class ListedChildrenInterface : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

protected:
    virtual QList<QWidget*> listedChildren() const = 0;
};

// Sends an event of the kit's own (a list's row taking the focus) to assistive technology.
// Qt passes events on only while a reader is listening; an update handler installed on purpose
// (QAccessible::installUpdateHandler, a test's spy) hears these all the same.
void notify(QAccessibleEvent* event);
// Tells that the states set in changed (checked, expanded, offscreen...) of object changed.
void notifyStateChange(QObject* object, QAccessible::State changed);

}  // namespace platform::accessibility
