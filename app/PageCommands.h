#pragma once

#include <QString>

namespace app {

// What the application delegate, the notification routing and the quick actions ask of the
// tab bar controller (PageController). Typed, so a caller finds out at build time, not at run
// time, when the controller stops answering one of them.
class PageCommands {
public:
    virtual ~PageCommands() = default;

    // "我要报单" / "我要转单" from a quick action or the centre button.
    virtual void changPage(const QString& title) = 0;
    // Presents the sign-in scene (once).
    virtual void openLogin() = 0;
    // Loads a notification's item and pushes its screen (type "1" to "8", idNum its "txt").
    virtual void pushPage(const QString& type, const QString& idNum) = 0;
    // The home page's ticker, with the application's background and foreground.
    virtual void stop() = 0;
    virtual void start() = 0;
};

}  // namespace app
