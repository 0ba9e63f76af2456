#pragma once

#include "ui/web/PlainWebView.h"

class QWebEngineView;

namespace platform {
class Timer;
}

namespace ui {

class PlainWebPage;

// PlainWebView on Qt WebEngine, in the application's profile. The page sets no request
// interceptor, so nothing is added to any request; every navigation (a link, a redirect, a
// frame) passes the same check as the first address.
class PlainWebEngineView : public PlainWebView {
    Q_OBJECT
public:
    explicit PlainWebEngineView(QWidget* parent = nullptr);
    ~PlainWebEngineView() override;

    bool loadUrl(const QUrl& url) override;
    QUrl requestedUrl() const override { return requested_; }
    void setTransparent(bool transparent) override;

    QWebEngineView* engineView() const { return view_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void ended(bool ok);
    void applyBackground();

    QWebEngineView* view_ = nullptr;
    PlainWebPage* page_ = nullptr;
    platform::Timer* timeout_ = nullptr;
    QUrl requested_;
    bool loading_ = false;
    bool transparent_ = false;
};

}  // namespace ui
