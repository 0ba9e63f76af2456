/*
 * Builds the engine-backed screens and view behind the WebModule interface, a new object on each
 * call. The page screens are made without a parent and given their values before they are
 * returned, while the plain view gets the caller's widget as its parent.
 */
#include "ui/web/WebEnginePlugin.h"

#include "ui/web/PlainWebEngineView.h"
#include "ui/web/WebProfile.h"
#include "ui/web/nextWebViewController.h"
#include "ui/web/webViewController.h"

namespace ui {

WebEnginePlugin::WebEnginePlugin(QObject* parent) : QObject(parent) {}

platform::ViewController* WebEnginePlugin::webViewController(const QString& title,
                                                             const QString& url,
                                                             const QString& isZhifu) {
    auto* page = new ui::webViewController;
    page->setTitle(title);
    page->setUrl(url);
    page->setIsZhifu(isZhifu);
    return page;
}

platform::ViewController* WebEnginePlugin::nextWebViewController(const QString& url) {
    auto* page = new ui::nextWebViewController;
    page->setUrl(url);
    return page;
}

PlainWebView* WebEnginePlugin::plainWebView(QWidget* parent) {
    return new PlainWebEngineView(parent);
}

bool WebEnginePlugin::engineStarted() const {
    // The web profile's existence is the only sign consulted.
    return WebProfile::exists();
}

}  // namespace ui
