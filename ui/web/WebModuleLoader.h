#pragma once

#include <QString>
#include <functional>

class QObject;

namespace platform {
class ViewController;
}

namespace ui {

class WebModule;

// Opens the web pages' module (WebModule) the first time a page is asked for, and keeps it for
// the rest of the process (the engine cannot be unloaded). The module is looked for next to
// the program, then where the build put it. GUI thread only.
//
// Mapping the module and the engine's libraries takes a good part of a second the first time;
// whenOpen() does it in a worker thread while the window keeps painting its loading overlay.
// Only the module's own object is made on the GUI thread, once its libraries are in.
class WebModuleLoader {
public:
    using Opened = std::function<void(WebModule*)>;
    using PageOpened = std::function<void(platform::ViewController*)>;

    // The module, opened on the first call (on this thread, waiting for an opening in flight);
    // nullptr when it cannot be opened (the reason is in errorString() and was logged once).
    static WebModule* module();
    // Calls then with the module once it is open: at once when it is already, else after a
    // worker thread has loaded its libraries, with the loading overlay on the key window
    // meanwhile (then(nullptr) when it cannot be opened). Nothing is called when context is
    // gone by then. In virtual time (tests) the module opens on this thread, as module() does:
    // only the platform clock moves a test on.
    static void whenOpen(const QObject* context, Opened then);
    // Whether a worker is loading the module's libraries now.
    static bool isOpening();
    // Whether module() has opened it in this process.
    static bool isLoaded();
    static QString errorString();

    // Shorthands for the module's screens; nullptr without the module.
    static platform::ViewController* webViewController(const QString& title,
                                                       const QString& url = QString(),
                                                       const QString& isZhifu = QString());
    static platform::ViewController* nextWebViewController(const QString& url);
    // webViewController through whenOpen: then gets the screen (nullptr without the module).
    static void openWebViewController(const QObject* context, const QString& title,
                                      const QString& url, const QString& isZhifu, PageOpened then);
};

}  // namespace ui
