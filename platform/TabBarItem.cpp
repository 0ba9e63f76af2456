/*
 * Holds one tab's values and emits changed after a new title, image or badge so that a bar can
 * redraw. An equal badge value emits nothing; the other setters here emit even for an equal value.
 */
#include "platform/TabBarItem.h"

namespace platform {

TabBarItem::TabBarItem(const QString& title, const QIcon& image, int tag, QObject* parent)
    : QObject(parent), m_title(title), m_image(image), m_tag(tag) {}

void TabBarItem::setTitle(const QString& title) {
    m_title = title;
    Q_EMIT changed();
}

void TabBarItem::setImage(const QIcon& image) {
    m_image = image;
    Q_EMIT changed();
}

void TabBarItem::setSelectedImage(const QIcon& image) {
    m_selectedImage = image;
    Q_EMIT changed();
}

void TabBarItem::setBadgeValue(const QString& value) {
    if (value == m_badgeValue) {
        return;
    }
    m_badgeValue = value;
    Q_EMIT changed();
}

}  // namespace platform
