/*
 * Every push ends in pushOn(); the overloads differ only in how they find the stack and the
 * opener, the screen whose navigation item carries the back title. popToSecond() is the way back
 * and works from the screen's own stack.
 */
#include "ui/ScreenPush.h"

#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/ViewController.h"

namespace ui {

namespace {

bool pushOn(platform::NavigationController* stack, platform::ViewController* opener,
            platform::ViewController* screen, const ScreenPush::Style& style) {
    if (!screen) {
        return false;
    }
    if (!stack) {
        delete screen;
        return false;
    }
    // Tests whether a title was given, not whether it has text: an empty one is still set.
    if (opener && style.backTitle) {
        opener->navigationItem()->setBackBarButtonTitle(*style.backTitle);
    }
    if (style.hidesTabBar) {
        screen->setHidesBottomBarWhenPushed(true);
    }
    // The title and the tab bar flag are set by now, so the stack finds both in place when the
    // screen arrives.
    stack->pushViewController(screen, style.animated);
    return true;
}

}  // namespace

bool ScreenPush::push(platform::ViewController* from, platform::ViewController* screen,
                      const Style& style) {
    return pushOn(from ? from->navigationController() : nullptr, from, screen, style);
}

bool ScreenPush::push(platform::ViewController* from, platform::ViewController* screen) {
    return push(from, screen, Style{});
}

bool ScreenPush::push(platform::NavigationController* stack, platform::ViewController* screen,
                      const Style& style) {
    // Arguments are evaluated before the push, so the top screen is still the opener here.
    return pushOn(stack, stack ? stack->topViewController() : nullptr, screen, style);
}

bool ScreenPush::push(platform::NavigationController* stack, platform::ViewController* screen) {
    return push(stack, screen, Style{});
}

void ScreenPush::popToSecond(platform::ViewController* screen) {
    platform::NavigationController* stack = screen ? screen->navigationController() : nullptr;
    if (!stack) {
        return;
    }
    // With four screens, index 1 stays and the two above it go; with two, a single pop reaches the
    // root.
    if (stack->viewControllers().size() > 2) {
        stack->popToViewController(1, true);
    } else {
        stack->popViewController(true);
    }
}

bool ScreenPush::pushFromPage(platform::NavigationController* given, platform::ViewController* page,
                              platform::ViewController* screen) {
    // With given, the opener is that stack's top screen, not page.
    return given ? push(given, screen) : push(page, screen);
}

ScreenPush::Style ScreenPush::backTitled(std::optional<QString> title) {
    Style style;
    style.backTitle = std::move(title);
    return style;
}

}  // namespace ui
