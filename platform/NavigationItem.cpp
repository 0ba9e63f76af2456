/*
 * Stores what one screen contributes to the navigation bar and emits changed() whenever a setter
 * alters it or one of its buttons reports a change, so a listener needs only this one signal. The
 * single-button setters go through the list setters, which adopt the buttons before storing them.
 */
#include "platform/NavigationItem.h"

#include "platform/RetireWidget.h"

namespace platform {

NavigationItem::NavigationItem(QObject* parent) : QObject(parent) {}

NavigationItem::~NavigationItem() {
    // A widget cannot be the child of a plain QObject, so the view is deleted by hand. The guarded
    // pointer is null if the view is already gone, and deleting null does nothing.
    delete m_titleView.data();
}

void NavigationItem::setTitle(const QString& title) {
    if (title == m_title) {
        return;
    }
    m_title = title;
    Q_EMIT changed();
}

void NavigationItem::setTitleView(QWidget* view) {
    if (view == m_titleView) {
        return;
    }
    // The old view's own tap may replace it (a segmented title).
    retireWidget(m_titleView);
    m_titleView = view;
    Q_EMIT changed();
}

void NavigationItem::adopt(const QList<BarButtonItem*>& items) {
    for (BarButtonItem* item : items) {
        if (item) {
            item->setParent(this);
            // The unique connection keeps a button that is set again from emitting changed()
            // twice.
            connect(item, &BarButtonItem::changed, this, &NavigationItem::changed,
                    Qt::UniqueConnection);
        }
    }
}

void NavigationItem::setLeftBarButtonItem(BarButtonItem* item) {
    setLeftBarButtonItems(item ? QList<BarButtonItem*>{item} : QList<BarButtonItem*>{});
}

void NavigationItem::setRightBarButtonItem(BarButtonItem* item) {
    setRightBarButtonItems(item ? QList<BarButtonItem*>{item} : QList<BarButtonItem*>{});
}

void NavigationItem::setLeftBarButtonItems(const QList<BarButtonItem*>& items) {
    adopt(items);
    m_left = items;
    // Without nulls, value(0) in the header returns the first real button.
    m_left.removeAll(nullptr);
    Q_EMIT changed();
}

void NavigationItem::setRightBarButtonItems(const QList<BarButtonItem*>& items) {
    adopt(items);
    m_right = items;
    m_right.removeAll(nullptr);
    Q_EMIT changed();
}

// An empty title still counts as set; only a title never given leaves the optional empty.
void NavigationItem::setBackBarButtonTitle(const QString& title) {
    m_backTitle = title;
    Q_EMIT changed();
}

void NavigationItem::setHidesBackButton(bool hides) {
    m_hidesBackButton = hides;
    Q_EMIT changed();
}

}  // namespace platform
