#pragma once

namespace platform {

// The phone's status bar style: dark text for light bars (the default) or light text for dark
// ones. The application sets it at launch and screens as they appear; the last call wins.
class StatusBar {
public:
    enum class Style { Default, LightContent };

    static Style style();
    static void setStyle(Style style, bool animated = false);
    // Whether the last change was animated.
    static bool lastChangeAnimated();
    // Back to the default, not animated (tests).
    static void reset();
};

}  // namespace platform
