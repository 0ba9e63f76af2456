#pragma once

#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <map>
#include <memory>

#include "ui/WindowLoading.h"

namespace platform {
class NavigationController;
class TabBarController;
class ViewController;
}  // namespace platform

namespace app {

// The tab bar controller's part of notification routing (pushPage:idNum:): loads the item a
// notification names and pushes its screen on the shown tab's navigation stack.
//
// Screens of other features are made by their routes (ui/Routes.h) with the loaded item:
// orderInfo, findInfo, tradingInfo, coupons, conversation and messages. A screen counts as of
// a type's class when its objectName() is the route's class name.
class PushPageRouter : public QObject {
    Q_OBJECT
public:
    // The wait while an item loads. By default the loading overlay covers the key window and
    // takes every touch (kind Loading, so a sign-out clears it too).
    struct LoadingHooks {
        std::function<void()> begin;
        std::function<void()> end;
    };

    explicit PushPageRouter(platform::TabBarController* tabs, QObject* parent = nullptr);
    ~PushPageRouter() override;

    void setLoadingHooks(LoadingHooks hooks);

    // type "1" to "8" (7 and unknown types do nothing), idNum the notification's "txt".
    void pushPage(const QString& type, const QString& idNum);
    // A request of pushPage is on its way and its wait is still shown. A request whose reply
    // ended the session never answers; the sign-out took its overlay away, so it no longer
    // counts.
    bool isLoading() const;

    // The class of the screen a type concerns, which counts as "already on top"; empty for
    // none (type 7 and unknown types).
    static QString screenClassForType(const QString& type);
    // The navigation stack of the tab the session shows (selectedTabIndex); null when that tab
    // holds none (tab 2) or there is no tab bar controller.
    static platform::NavigationController* shownStack(platform::TabBarController* tabs);
    // The last screen of that stack; null when there is none.
    static platform::ViewController* screenOnTop(platform::TabBarController* tabs);

Q_SIGNALS:
    // The item's screen was pushed.
    void pageOpened(platform::ViewController* screen);
    // The item could not be loaded; the message was shown unless the type is "8".
    void pageFailed(const QString& type, const QString& message);

private:
    // Each request has its own wait, so one that never answers cannot hold up another's.
    void beginLoading(quint64 request);
    void endLoading(quint64 request);
    void forgetAbandoned();
    void loaded(const QString& type, const QString& idNum,
                const QPointer<platform::NavigationController>& stack, const QJsonValue& data);
    void failed(const QString& type, const QString& message);
    void push(platform::NavigationController* stack, platform::ViewController* screen,
              const QString& title, const QString& type);

    QPointer<platform::TabBarController> m_tabs;
    LoadingHooks m_hooks;
    // The requests on their way, each with its overlay (none when hooks wait instead).
    std::map<quint64, std::unique_ptr<ui::WindowLoading>> m_requests;
    quint64 m_lastRequest = 0;
};

}  // namespace app
