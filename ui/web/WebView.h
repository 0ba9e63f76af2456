#pragma once

#include <QUrl>
#include <QWebEngineView>

#include "ui/web/WebPage.h"

namespace platform {
class Timer;
}

namespace ui {

// The web view of the web page screens: a page of the application's profile (so the engine
// starts with the first of them), a 10-second limit on every load (the engine has no
// per-request time-out; the clock is virtual in tests), and one end report per load.
class WebView : public QWebEngineView {
    Q_OBJECT
public:
    static constexpr int kLoadTimeoutMs = 10000;

    explicit WebView(QWidget* parent = nullptr);
    ~WebView() override;

    WebPage* webPage() const { return page_; }
    bool isLoading() const { return loading_; }

Q_SIGNALS:
    // Load progress as a fraction from 0 to 1.
    void progressChanged(double fraction);
    // A load finished (ok), failed or ran out of time (not ok). Once per started load.
    void loadEnded(bool ok);

protected:
    void childEvent(QChildEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void started();
    void ended(bool ok);

    WebPage* page_ = nullptr;
    platform::Timer* timeout_ = nullptr;
    bool loading_ = false;
};

}  // namespace ui
