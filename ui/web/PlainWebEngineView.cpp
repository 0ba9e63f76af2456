#include "ui/web/PlainWebEngineView.h"

#include <QEvent>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "platform/Timer.h"
#include "ui/web/WebBridge.h"
#include "ui/web/WebLinkPolicy.h"
#include "ui/web/WebProfile.h"

namespace ui {

// Loads what may be loaded, in place; never a bridge address, never a window of its own.
class PlainWebPage : public QWebEnginePage {
public:
    explicit PlainWebPage(QObject* parent) : QWebEnginePage(WebProfile::shared(), parent) {}

    static bool allowed(const QUrl& url) {
        return !WebBridge::isBridgeAddress(url) && WebLinkPolicy::mayLoad(url);
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
        return allowed(url);
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
};

PlainWebEngineView::PlainWebEngineView(QWidget* parent) : PlainWebView(parent) {
    setObjectName(QStringLiteral("plainWebView"));
    view_ = new QWebEngineView(this);
    page_ = new PlainWebPage(view_);
    view_->setPage(page_);
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    timeout_ = new platform::Timer(this);
    timeout_->setSingleShot(true);
    timeout_->setInterval(kLoadTimeoutMs);
    connect(timeout_, &platform::Timer::timeout, this, [this] {
        if (loading_) {
            view_->stop();
            ended(false);
        }
    });
    connect(view_, &QWebEngineView::loadFinished, this, [this](bool ok) {
        if (loading_) {
            ended(ok);
        }
    });
}

PlainWebEngineView::~PlainWebEngineView() = default;

bool PlainWebEngineView::loadUrl(const QUrl& url) {
    if (!url.isValid() || !PlainWebPage::allowed(url)) {
        return false;
    }
    requested_ = url;
    loading_ = true;
    timeout_->start();
    view_->load(url);
    return true;
}

void PlainWebEngineView::setTransparent(bool transparent) {
    transparent_ = transparent;
    applyBackground();
}

// A page with a translucent background would be drawn over every widget of the window, the
// window's pop-ups included: Qt WebEngine then marks its view to stack on top, since the
// compositor cannot show it through a hole punched in the widgets' picture. So a clear page
// gets the opaque colour of what lies behind it instead, which looks the same over a plain
// background and keeps the page under alerts, sheets and their masks.
void PlainWebEngineView::applyBackground() {
    QColor colour(Qt::white);
    if (transparent_) {
        for (const QWidget* w = parentWidget(); w; w = w->parentWidget()) {
            if (w->autoFillBackground() || w->isWindow()) {
                colour = w->palette().color(w->backgroundRole());
                break;
            }
        }
        colour.setAlpha(255);
    }
    page_->setBackgroundColor(colour);
}

bool PlainWebEngineView::event(QEvent* event) {
    // What lies behind may have changed: another parent, or one shown with its own colour.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) {
        applyBackground();
    }
    return PlainWebView::event(event);
}

void PlainWebEngineView::resizeEvent(QResizeEvent* event) {
    PlainWebView::resizeEvent(event);
    view_->setGeometry(rect());
}

void PlainWebEngineView::ended(bool ok) {
    loading_ = false;
    timeout_->stop();
    Q_EMIT loadEnded(ok);
    if (!ok) {
        return;
    }
    QPointer<PlainWebEngineView> self(this);
    page_->runJavaScript(QStringLiteral("Math.max(document.documentElement.scrollHeight,"
                                        " document.body ? document.body.scrollHeight : 0)"),
                         [self](const QVariant& result) {
                             bool valid = false;
                             const double height = result.toDouble(&valid);
                             if (self && valid && height >= 0) {
                                 Q_EMIT self->contentHeightMeasured(int(qMin(height, 1.0e6)));
                             }
                         });
}

}  // namespace ui
