#pragma once

#include <QString>

namespace platform {
class ViewController;
}

namespace ui {

class WebModule;

// Opens the web pages' module (WebModule) the first time a page is asked for, and keeps it for
// the rest of the process (the engine cannot be unloaded). The module is looked for next to
// the program, then where the build put it. GUI thread only.
class WebModuleLoader {
public:
    // The module, opened on the first call; nullptr when it cannot be opened (the reason is in
    // errorString() and was logged once).
    static WebModule* module();
    // Whether module() has opened it in this process.
    static bool isLoaded();
    static QString errorString();

    // Shorthands for the module's screens; nullptr without the module.
    static platform::ViewController* webViewController(const QString& title,
                                                       const QString& url = QString(),
                                                       const QString& isZhifu = QString());
    static platform::ViewController* nextWebViewController(const QString& url);
};

}  // namespace ui
