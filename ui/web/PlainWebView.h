#pragma once

#include <QUrl>
#include <QWidget>

namespace ui {

// A web view for the service's plain pages (an introduction, an invitation): no header fields
// on any request, no bridge, no new windows, and only addresses a web view may load (https, or
// http of the service's own host). Every load ends within kLoadTimeoutMs of the platform clock.
// Screens hold it through this interface; the engine behind it is created by create().
class PlainWebView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLoadTimeoutMs = 10000;

    // The view with its engine page, a child of parent; null when the web module cannot open.
    // While a worker still loads the module (a first page, in real time) it is a stand-in that
    // takes the calls at once and holds the engine's view when the module is in.
    static PlainWebView* create(QWidget* parent);

    using QWidget::QWidget;

    // Loads url when it may be loaded here; otherwise loads nothing and returns false.
    virtual bool loadUrl(const QUrl& url) = 0;
    // The last address loadUrl accepted; empty before.
    virtual QUrl requestedUrl() const = 0;
    // A clear background, so the screen behind shows through the page's own transparent parts:
    // the page's ground takes the colour of the first parent that fills its background (a
    // translucent page would be drawn over the window's pop-ups).
    virtual void setTransparent(bool transparent) = 0;

Q_SIGNALS:
    // A load finished (ok), failed or ran out of time (not ok). Once per accepted load.
    void loadEnded(bool ok);
    // After a load that finished: the height the page's content needs at the view's width, in
    // pixels (a page sized to its content, inside a screen of its own).
    void contentHeightMeasured(int height);
};

}  // namespace ui
