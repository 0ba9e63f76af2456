#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace platform {

// A button of a navigation bar: a title, an image or a custom widget. The bar builds the button;
// a tap emits triggered(). objectName() names the built button. Setting what it already holds
// changes nothing.
class BarButtonItem : public QObject {
    Q_OBJECT
public:
    explicit BarButtonItem(const QString& title, QObject* parent = nullptr);
    // accessibleName says what the image button does.
    BarButtonItem(const QIcon& image, const QString& accessibleName, QObject* parent = nullptr);
    // Takes ownership of view.
    static BarButtonItem* withCustomView(QWidget* view, QObject* parent = nullptr);
    ~BarButtonItem() override;

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QIcon image() const { return m_image; }
    void setImage(const QIcon& image);
    QWidget* customView() const { return m_customView; }
    // Defaults to the title.
    QString accessibleName() const;
    void setAccessibleName(const QString& name);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // An on/off item (a heart that saves): its button reports checked to a screen reader while
    // on. A tap leaves the state to the screen, which sets it when the change is made.
    bool isCheckable() const { return m_checkable; }
    void setCheckable(bool checkable);
    bool isChecked() const { return m_checked; }
    void setChecked(bool checked);
    // A small red badge on the button; empty hides it.
    QString badgeValue() const { return m_badgeValue; }
    void setBadgeValue(const QString& value);

Q_SIGNALS:
    void triggered();
    // What the bar shows of it changed: the bar builds its buttons again.
    void changed();
    // Applied to the built button in place: a form that checks its fields on a timer keeps the
    // same button (its focus, and what a screen reader found) while it turns on and off.
    void enabledChanged(bool enabled);
    // As enabledChanged, for the on/off state.
    void checkedChanged(bool checked);

private:
    QString m_title;
    QIcon m_image;
    QPointer<QWidget> m_customView;
    QString m_accessibleName;
    QString m_badgeValue;
    bool m_enabled = true;
    bool m_checkable = false;
    bool m_checked = false;
};

}  // namespace platform
