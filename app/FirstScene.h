#pragma once

namespace platform {
class Window;
}

namespace app {

// What the window shows first: the first-launch guide, which hands over to "mainPage" (a
// placeholder tab bar until the real one is registered).
class FirstScene {
public:
    static void show(platform::Window& window);
};

}  // namespace app
