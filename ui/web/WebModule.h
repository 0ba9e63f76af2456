#pragma once

#include <QString>
#include <QtPlugin>

class QWidget;

namespace platform {
class ViewController;
}

namespace ui {

class PlainWebView;

// What the application asks of its web pages. Everything that needs Qt WebEngine (the page
// screens, the engine's profile, the bridge's glue) is built into a module of its own, which
// WebModuleLoader opens when the first page is asked for: the application's start never maps
// or initialises the engine. Screens are returned unloaded; the caller pushes or presents them
// and owns them from then on.
class WebModule {
public:
    virtual ~WebModule() = default;

    // The in-app web page (`webViewController`): the service page the title names, or url when
    // given; isZhifu set (not null, any value) for a payment provider's page.
    virtual platform::ViewController* webViewController(const QString& title,
                                                        const QString& url = QString(),
                                                        const QString& isZhifu = QString()) = 0;
    // The page pushed for a tapped link (`nextWebViewController`), loading url as given.
    virtual platform::ViewController* nextWebViewController(const QString& url) = 0;
    // The plain web view (PlainWebView), a child of parent.
    virtual PlainWebView* plainWebView(QWidget* parent) = 0;
    // Whether the engine has started in this process (a page has loaded its view).
    virtual bool engineStarted() const = 0;
};

}  // namespace ui

#define BROKER_WEB_MODULE_IID "com.loanbroker.WebModule/1.0"
Q_DECLARE_INTERFACE(ui::WebModule, BROKER_WEB_MODULE_IID)
