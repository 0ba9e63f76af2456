#include "ui/web/WebPage.h"

#include <QPointer>
#include <QWebEngineHistory>

#include "core/AppConfig.h"
#include "platform/Clock.h"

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
    // The refused redirect ends its load; the load afresh carries on from it.
    connect(this, &QWebEnginePage::loadStarted, this, [this] { loadingAfresh_ = false; });
    // The history has taken a committed navigation by the time any of these is told.
    connect(this, &QWebEnginePage::urlChanged, this, &WebPage::noteHistory);
    connect(this, &QWebEnginePage::titleChanged, this, &WebPage::noteHistory);
    connect(this, &QWebEnginePage::loadFinished, this, &WebPage::noteHistory);
    auto* interceptor = new WebRequestInterceptor(this);
    setUrlRequestInterceptor(interceptor);
    connect(interceptor, &WebRequestInterceptor::bridgeCallRequested, this,
            &WebPage::bridgeCallIntercepted);
}

WebPage::~WebPage() = default;

bool WebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    if (isMainFrame && type == NavigationTypeBackForward) {
        // The history already names the entry it goes to as the current one.
        marks_.goingTo(history()->currentItemIndex());
    }
    const bool bridge = WebBridge::isBridgeAddress(url);
    if (handler_ && bridge && isMainFrame && type != NavigationTypeRedirect &&
        WebBridge::isCallAddress(url)) {
        // On to the interceptor, which learns who started it and cancels it.
        constexpr qsizetype kMaxWaiting = 16;
        if (bridgeCalls_.size() == kMaxWaiting) {
            bridgeCalls_.removeFirst();
        }
        bridgeCalls_.append({url, type});
        return true;
    }
    const bool byPerson = !bridge && takeGesture(type, isMainFrame);
    const bool goesAhead =
        handler_ ? handler_(Navigation{url, type, isMainFrame, this->url(), false, {}, byPerson})
                 : !bridge && WebLinkPolicy::mayLoad(url);
    if (isMainFrame && type == NavigationTypeRedirect && !bridge) {
        return acceptRedirect(url, goesAhead);
    }
    if (isMainFrame && goesAhead) {
        // The app's own loads (the first, one afresh, a new window's) carry their own word.
        if (type == NavigationTypeLinkClicked || type == NavigationTypeFormSubmitted ||
            type == NavigationTypeOther) {
            marks_.leaving(byPerson);
        }
        if (core::AppConfig::shared().isApiOrigin(url)) {
            mayCarryFields_ = true;
        }
    }
    return goesAhead;
}

bool WebPage::takeGesture(NavigationType type, bool isMainFrame) {
    // A tap may reach a frame; a form or "other" of a frame is the frame's own business.
    const bool mayBePersons =
        type == NavigationTypeLinkClicked ||
        (isMainFrame && (type == NavigationTypeFormSubmitted || type == NavigationTypeOther));
    return mayBePersons && marks_.takeGesture(platform::Clock::nowMs());
}

void WebPage::personActed() {
    marks_.personActed(platform::Clock::nowMs());
}

bool WebPage::acceptRedirect(const QUrl& url, bool goesAhead) {
    if (!goesAhead || !mayCarryFields_ || core::AppConfig::shared().isApiOrigin(url)) {
        return goesAhead;
    }
    // Refused before the engine follows it; asked for afresh, it gets no fields.
    mayCarryFields_ = false;
    loadingAfresh_ = true;
    QMetaObject::invokeMethod(
        this, [this, url] { load(url); }, Qt::QueuedConnection);
    return false;
}

void WebPage::noteHistory() {
    QWebEngineHistory* entries = history();
    marks_.historyChanged(entries->currentItemIndex(), entries->count(), platform::Clock::nowMs());
}

bool WebPage::canGoBack() {
    noteHistory();
    return marks_.backIndex() >= 0;
}

void WebPage::goBack() {
    noteHistory();
    const int index = marks_.backIndex();
    if (index < 0) {
        return;
    }
    marks_.goingTo(index);
    QWebEngineHistory* entries = history();
    entries->goToItem(entries->itemAt(index));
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
    const bool byPerson = !WebBridge::isBridgeAddress(url) && takeGesture(type, true);
    if (handler_(Navigation{url, type, true, this->url(), true, {}, byPerson})) {
        marks_.leaving(byPerson);
        load(url);
    }
}

QWebEnginePage* WebPage::createWindow(WebWindowType) {
    return new NewWindowCatcher(profile(), this);
}

}  // namespace ui
