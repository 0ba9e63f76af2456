#include "ui/web/WebView.h"

#include <QChildEvent>

#include "platform/Timer.h"

namespace ui {

WebView::WebView(QWidget* parent) : QWebEngineView(parent) {
    page_ = new WebPage(this);  // a child: goes with the view, long before the profile
    setPage(page_);
    timeout_ = new platform::Timer(this);
    timeout_->setSingleShot(true);
    timeout_->setInterval(kLoadTimeoutMs);
    connect(timeout_, &platform::Timer::timeout, this, [this] {
        if (loading_) {
            stop();
            ended(false);
        }
    });
    connect(this, &QWebEngineView::loadStarted, this, &WebView::started);
    connect(this, &QWebEngineView::loadProgress, this,
            [this](int percent) { Q_EMIT progressChanged(qBound(0, percent, 100) / 100.0); });
    connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
        if (loading_ && !(page_->isLoadingAfresh() && !ok)) {
            ended(ok);
        }
    });
}

WebView::~WebView() = default;

void WebView::childEvent(QChildEvent* event) {
    QWebEngineView::childEvent(event);
    // The engine's widget that takes the input; a new one may come with a new renderer.
    if (event->added() && event->child()->isWidgetType()) {
        event->child()->installEventFilter(this);
    }
}

bool WebView::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::TouchBegin:
            if (page_) {
                page_->personActed();
            }
            break;
        default:
            break;
    }
    return QWebEngineView::eventFilter(watched, event);
}

void WebView::started() {
    loading_ = true;
    timeout_->start();
}

void WebView::ended(bool ok) {
    loading_ = false;
    timeout_->stop();
    Q_EMIT loadEnded(ok);
}

}  // namespace ui
