#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

#include "platform/BarButtonItem.h"

namespace platform {

// What a screen shows in the navigation bar while it is on top: a title or a title view, left
// and right buttons, and the title of the back button that returns to it.
class NavigationItem : public QObject {
    Q_OBJECT
public:
    explicit NavigationItem(QObject* parent = nullptr);
    ~NavigationItem() override;

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    // Takes ownership; replaces the title label while set.
    QWidget* titleView() const { return m_titleView; }
    void setTitleView(QWidget* view);

    // Items are owned by this navigation item. Left items replace the back button.
    QList<BarButtonItem*> leftBarButtonItems() const { return m_left; }
    QList<BarButtonItem*> rightBarButtonItems() const { return m_right; }
    BarButtonItem* leftBarButtonItem() const { return m_left.value(0); }
    BarButtonItem* rightBarButtonItem() const { return m_right.value(0); }
    void setLeftBarButtonItem(BarButtonItem* item);
    void setRightBarButtonItem(BarButtonItem* item);
    void setLeftBarButtonItems(const QList<BarButtonItem*>& items);
    void setRightBarButtonItems(const QList<BarButtonItem*>& items);

    // The back button's title on the screen pushed above this one; unset means this title.
    std::optional<QString> backBarButtonTitle() const { return m_backTitle; }
    void setBackBarButtonTitle(const QString& title);
    bool hidesBackButton() const { return m_hidesBackButton; }
    void setHidesBackButton(bool hides);

Q_SIGNALS:
    void changed();

private:
    void adopt(const QList<BarButtonItem*>& items);

    QString m_title;
    QPointer<QWidget> m_titleView;
    QList<BarButtonItem*> m_left;
    QList<BarButtonItem*> m_right;
    std::optional<QString> m_backTitle;
    bool m_hidesBackButton = false;
};

}  // namespace platform
