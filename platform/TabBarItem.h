#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

namespace platform {

// A tab's entry in the tab bar: title, image, tag and badge.
class TabBarItem : public QObject {
    Q_OBJECT
public:
    TabBarItem(const QString& title, const QIcon& image, int tag, QObject* parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QIcon image() const { return m_image; }
    void setImage(const QIcon& image);
    QIcon selectedImage() const { return m_selectedImage.isNull() ? m_image : m_selectedImage; }
    void setSelectedImage(const QIcon& image);
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    // Empty hides the badge.
    QString badgeValue() const { return m_badgeValue; }
    void setBadgeValue(const QString& value);

Q_SIGNALS:
    void changed();

private:
    QString m_title;
    QIcon m_image;
    QIcon m_selectedImage;
    int m_tag = 0;
    QString m_badgeValue;
};

}  // namespace platform
