#pragma once

namespace platform {
class Window;
}

namespace app {

// What the window shows first: the first-launch guide, which hands over to "mainPage".
class FirstScene {
public:
    static void show(platform::Window& window);
};

}  // namespace app
