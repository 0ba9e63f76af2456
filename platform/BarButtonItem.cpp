/*
 * Keeps what a bar button shows and its state, and signals whoever builds the button. Setters
 * store the new value before they emit, so a directly connected slot that reads the item back sees
 * it.
 */
#include "platform/BarButtonItem.h"

namespace platform {

BarButtonItem::BarButtonItem(const QString& title, QObject* parent)
    : QObject(parent), m_title(title) {}

BarButtonItem::BarButtonItem(const QIcon& image, const QString& accessibleName, QObject* parent)
    : QObject(parent), m_image(image), m_accessibleName(accessibleName) {}

BarButtonItem* BarButtonItem::withCustomView(QWidget* view, QObject* parent) {
    auto* item = new BarButtonItem(QString(), parent);
    item->m_customView = view;
    if (view) {
        // Copied once: a later rename of the view does not reach the item.
        item->m_accessibleName = view->accessibleName();
    }
    return item;
}

BarButtonItem::~BarButtonItem() {
    // The QPointer is null if the view was already destroyed, say by its parent, so it is not
    // deleted twice.
    delete m_customView.data();
}

void BarButtonItem::setTitle(const QString& title) {
    if (title == m_title) {
        return;
    }
    m_title = title;
    Q_EMIT changed();
}

void BarButtonItem::setImage(const QIcon& image) {
    // QIcon has no equality operator, so even the same image emits changed().
    m_image = image;
    Q_EMIT changed();
}

QString BarButtonItem::accessibleName() const {
    // Chosen at each read, so an unnamed item follows later setTitle() calls.
    return m_accessibleName.isEmpty() ? m_title : m_accessibleName;
}

void BarButtonItem::setAccessibleName(const QString& name) {
    if (name == m_accessibleName) {
        return;
    }
    m_accessibleName = name;
    Q_EMIT changed();
}

void BarButtonItem::setEnabled(bool enabled) {
    if (enabled == m_enabled) {
        return;
    }
    m_enabled = enabled;
    Q_EMIT enabledChanged(enabled);
}

void BarButtonItem::setCheckable(bool checkable) {
    if (checkable == m_checkable) {
        return;
    }
    m_checkable = checkable;
    Q_EMIT changed();
}

void BarButtonItem::setChecked(bool checked) {
    if (checked == m_checked) {
        return;
    }
    m_checked = checked;
    Q_EMIT checkedChanged(checked);
}

void BarButtonItem::setBadgeValue(const QString& value) {
    if (value == m_badgeValue) {
        return;
    }
    m_badgeValue = value;
    Q_EMIT changed();
}

}  // namespace platform
