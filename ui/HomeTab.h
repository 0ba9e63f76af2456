#pragma once

namespace platform {
class ViewController;
}

namespace ui {

// What the tab bar controller asks of the home page (the root of tab 0, registered as
// ui::routes::home): the real home page implements it, and so does the shell's stand-in.
class HomeTab {
public:
    virtual ~HomeTab() = default;

    // Opens the declaration form ("我要报单").
    virtual void openJS(int index) = 0;
    // Opens the transfer market's transfer page after the login gate ("我要转单").
    virtual void addZhuan() = 0;
    // The 4-second ticker, stopped while the application is in the background.
    virtual void stop() = 0;
    virtual void start() = 0;
    // Shows the chosen city on the city button.
    virtual void setloctionText() = 0;

    // screen as the home page, or null when it is not one.
    static HomeTab* of(platform::ViewController* screen);
};

}  // namespace ui
