/*
 * Builds a main scene of five tabs, each a navigation stack around a plain screen, and can
 * register it as "mainPage" if that name is free.
 */
#include "app/MainPagePlaceholder.h"

#include "platform/NavigationController.h"
#include "platform/SceneRegistry.h"
#include "platform/TabBarItem.h"

namespace app {

MainPagePlaceholder::MainPagePlaceholder(QWidget* parent) : platform::TabBarController(parent) {
    setObjectName(QStringLiteral("PageController"));
    QList<platform::ViewController*> tabs;
    // The third title is empty, so the middle tab carries no text.
    for (const QString& title : {QStringLiteral("首页"), QStringLiteral("产品"), QString(),
                                 QStringLiteral("消息"), QStringLiteral("我的")}) {
        auto* screen = new platform::ViewController;
        screen->setObjectName(QStringLiteral("Placeholder"));
        screen->setTitle(title);
        auto* stack = new platform::NavigationController(screen);
        stack->tabBarItem()->setTitle(title);
        tabs.append(stack);
    }
    setViewControllers(tabs);
    setSelectedIndex(0);
}

void MainPagePlaceholder::registerIfMissing() {
    // Order matters: call this after the real scenes have registered, or the name still looks
    // free.
    if (!platform::SceneRegistry::contains(QStringLiteral("mainPage"))) {
        platform::SceneRegistry::registerScene(QStringLiteral("mainPage"),
                                               [] { return new MainPagePlaceholder; });
    }
}

}  // namespace app
