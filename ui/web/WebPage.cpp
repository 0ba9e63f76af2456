#include "ui/web/WebPage.h"

#include <QPointer>

#include "ui/web/WebLinkPolicy.h"
#include "ui/web/WebProfile.h"
#include "ui/web/WebRequestInterceptor.h"

namespace ui {

namespace {
// Catches the first navigation of a window a page asked to open, hands it to the opener and
// goes away; nothing ever loads in it.
class NewWindowCatcher : public QWebEnginePage {
public:
    NewWindowCatcher(QWebEngineProfile* profile, WebPage* opener)
        : QWebEnginePage(profile, opener), opener_(opener) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        if (isMainFrame && !handled_) {
            handled_ = true;
            if (opener_) {
                opener_->handleNewWindowNavigation(url, type);
            }
            deleteLater();
        }
        return false;
    }

private:
    QPointer<WebPage> opener_;
    bool handled_ = false;
};
}  // namespace

WebPage::WebPage(QObject* parent) : QWebEnginePage(WebProfile::shared(), parent) {
    auto* interceptor = new WebRequestInterceptor(this);
    setUrlRequestInterceptor(interceptor);
    // Loaded afresh, the address gets no header fields.
    connect(interceptor, &WebRequestInterceptor::leftAllowedOrigin, this,
            [this](const QUrl& url) { load(url); });
    connect(interceptor, &WebRequestInterceptor::bridgeCallRequested, this,
            &WebPage::bridgeCallIntercepted);
}

WebPage::~WebPage() = default;

bool WebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    if (!handler_) {
        return !WebBridge::isBridgeAddress(url) && WebLinkPolicy::mayLoad(url);
    }
    if (WebBridge::isBridgeAddress(url) && isMainFrame && type != NavigationTypeRedirect &&
        WebBridge::isCallAddress(url)) {
        // On to the interceptor, which learns who started it and cancels it.
        constexpr qsizetype kMaxWaiting = 16;
        if (bridgeCalls_.size() == kMaxWaiting) {
            bridgeCalls_.removeFirst();
        }
        bridgeCalls_.append({url, type});
        return true;
    }
    return handler_(Navigation{url, type, isMainFrame, this->url(), false, {}});
}

void WebPage::bridgeCallIntercepted(const QUrl& url, const QString& initiator) {
    for (qsizetype i = 0; i < bridgeCalls_.size(); ++i) {
        if (bridgeCalls_.at(i).first == url) {
            const NavigationType type = bridgeCalls_.takeAt(i).second;
            if (handler_) {
                handler_(Navigation{url, type, true, this->url(), false, initiator});
            }
            return;
        }
    }
}

void WebPage::handleNewWindowNavigation(const QUrl& url, NavigationType type) {
    if (!handler_) {
        return;
    }
    if (handler_(Navigation{url, type, true, this->url(), true, {}})) {
        load(url);
    }
}

QWebEnginePage* WebPage::createWindow(WebWindowType) {
    return new NewWindowCatcher(profile(), this);
}

}  // namespace ui
