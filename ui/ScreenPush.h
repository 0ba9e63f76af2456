#pragma once

#include <QString>
#include <optional>

namespace platform {
class NavigationController;
class ViewController;
}  // namespace platform

namespace ui {

// How the application opens a screen on a navigation stack, in one place: the back button that
// returns to the opener has an empty title, the tab bar is hidden while the screen shows, and
// the push is animated. Screens that were described otherwise say so in the style.
class ScreenPush {
public:
    struct Style {
        // The title of the back button returning to the opener (set on the opener's navigation
        // item); nothing leaves the opener's item as it is.
        std::optional<QString> backTitle = QString();
        bool hidesTabBar = true;
        bool animated = true;
    };

    // Pushes screen on from's navigation stack, from being the opener. Takes screen: without a
    // stack it is deleted and false is returned (as it is for a null screen).
    static bool push(platform::ViewController* from, platform::ViewController* screen,
                     const Style& style);
    static bool push(platform::ViewController* from, platform::ViewController* screen);
    // The same on stack, its top screen being the opener.
    static bool push(platform::NavigationController* stack, platform::ViewController* screen,
                     const Style& style);
    static bool push(platform::NavigationController* stack, platform::ViewController* screen);

    // Back, animated, from screen to the second screen of its stack (the one right above the
    // root), past what lies between; on a stack of two one screen back, at the root nothing.
    static void popToSecond(platform::ViewController* screen);

    // A page inside a container is on no stack of its own: it pushes on the stack its container
    // handed it (given, the page's parentnavigationController), or, without one, on the stack
    // it stands on.
    static bool pushFromPage(platform::NavigationController* given, platform::ViewController* page,
                             platform::ViewController* screen);

    // A style with another back title ("返回", " ") or none (std::nullopt).
    static Style backTitled(std::optional<QString> title);
};

}  // namespace ui
