#pragma once

namespace platform {
class ViewController;
}

namespace ui {

// The sign-in scene (ui::routes::login), presented once: however many gates, bridge calls or
// session ends ask for it, a second one is never stacked on the first.
class LoginGate {
public:
    // The gate of a screen that needs a signed-in user: true when one is signed in; otherwise
    // presents the sign-in scene from from and returns false.
    static bool require(platform::ViewController* from);
    // Presents the sign-in scene, animated, from the top of the presentation chain from belongs
    // to, unless one is presented in that chain already. Returns the scene shown (the new one or
    // the one already up); null when there is none to show.
    static platform::ViewController* present(platform::ViewController* from);
    // The sign-in scene presented in from's chain, or null.
    static platform::ViewController* presented(platform::ViewController* from);
};

}  // namespace ui
