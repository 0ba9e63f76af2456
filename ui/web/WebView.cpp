#include "ui/web/WebView.h"

#include <QChildEvent>
#include <QKeyEvent>

#include "platform/Timer.h"

namespace ui {

namespace {
// The input a browser lets start a navigation or a pop-up: a press or release of a mouse button
// or a touch, a key other than Escape and a lone modifier.
bool startsAGesture(const QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::TouchBegin:
        case QEvent::TouchEnd:
            return true;
        case QEvent::KeyPress: {
            const int key = static_cast<const QKeyEvent*>(event)->key();
            return key != Qt::Key_Escape && key != Qt::Key_Shift && key != Qt::Key_Control &&
                   key != Qt::Key_Alt && key != Qt::Key_Meta && key != Qt::Key_AltGr;
        }
        default:
            return false;
    }
}
}  // namespace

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
    if (page_ && startsAGesture(event)) {
        page_->personActed();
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
