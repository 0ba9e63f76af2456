#pragma once

namespace platform {
class NavigationController;
class ViewController;
}  // namespace platform

namespace account {

// The one-field editor's own transitions, used instead of the standard push and pop: it moves
// in from the top in 0.3 s and, leaving, slides away towards the bottom in 0.2 s to reveal the
// screen under it (both easing out, on the platform clock).
class EditorTransition {
public:
    static constexpr int kMoveInMs = 300;
    static constexpr int kRevealMs = 200;

    static void push(platform::NavigationController* nav, platform::ViewController* editor);
    static void pop(platform::NavigationController* nav);

    static double easeOut(double progress);
};

}  // namespace account
