/*
 * Keeps one style and its animated flag for the whole process, made on first use; setting or
 * resetting replaces both together, so the two come from the same call.
 */
#include "platform/StatusBar.h"

namespace platform {

namespace {
struct StatusBarState {
    StatusBar::Style style = StatusBar::Style::Default;
    bool animated = false;
};

StatusBarState& statusBarState() {
    static StatusBarState state;
    return state;
}
}  // namespace

StatusBar::Style StatusBar::style() {
    return statusBarState().style;
}

void StatusBar::setStyle(Style style, bool animated) {
    statusBarState() = {style, animated};
}

bool StatusBar::lastChangeAnimated() {
    return statusBarState().animated;
}

void StatusBar::reset() {
    statusBarState() = {};
}

}  // namespace platform
