#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>

#include "platform/AlertViewDelegate.h"

namespace platform {
class AlertView;
class TabBarController;
}  // namespace platform

namespace app {

// The application delegate's part of remote notifications: decides whether the user already
// looks at the screen a notification concerns, keeps the message marker, and otherwise offers
// the item in an alert whose "查看" sends pushPage(type, txt) to the tab bar controller.
//
// The tab bar controller is found through the accessor each time (the controller the window's
// root presents); pushPage goes to it as a PageCommands: a controller that is none, or no
// controller at all, gets nothing.
class NotificationRouter : public QObject, public platform::AlertViewDelegate {
    Q_OBJECT
public:
    using PageControllerAccessor = std::function<platform::TabBarController*()>;

    static constexpr int kNoticeDurationMs = 3000;
    static const QString kNoticeStyle;  // "style", registered at launch

    explicit NotificationRouter(PageControllerAccessor pageController, QObject* parent = nullptr);
    ~NotificationRouter() override;

    // application:didReceiveRemoteNotification:fetchCompletionHandler: with the payload
    // {"type", "txt", "aps": {"alert"}}.
    void didReceiveRemoteNotification(const QVariantMap& userInfo);

    // The buttons of the notification alerts.
    void clickedButtonAtIndex(platform::AlertView* alertView, int buttonIndex) override;

    // The type and "txt" of the notification alert shown last.
    QString alertType() const { return m_alertType; }
    QString mesId() const { return m_mesId; }

    // Opens a new version's address: only a valid https address, through the URL opener.
    static bool openUpdateAddress(const QString& txt);

Q_SIGNALS:
    // A notification alert went up (tests and screen readers follow it).
    void alertShown(platform::AlertView* alert, const QString& type, const QString& txt);

private:
    struct Shown {
        QString type;
        QString txt;
    };

    void showAlert(const QString& type, const QString& txt, const QString& text);
    void sendPushPage(const QString& type, const QString& txt);

    PageControllerAccessor m_pageController;
    QString m_alertType;
    QString m_mesId;
    // What each alert on screen shows, so every alert acts on its own notification.
    QHash<platform::AlertView*, Shown> m_shown;
};

}  // namespace app
