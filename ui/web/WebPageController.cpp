/*
 * Runs a web page screen from building its widgets to acting on what the page asks for. A subclass
 * calls buildPage, which creates the share sheet, web view and progress bar, wires them together
 * and starts the load. From then on the page's navigations go through navigationRequested, which
 * turns bridge addresses into calls on this object and lets WebLinkPolicy settle the others. Calls
 * and pushes that come from a navigation are queued, so they run after the engine has its answer.
 * The share sheet and web view are null until buildPage, which is why the methods that use them
 * check first.
 */
#include "ui/web/WebPageController.h"

#include <QJsonValue>

#include "core/Global.h"
#include "core/JsonText.h"
#include "core/Session.h"
#include "kits/analytics/Analytics.h"
#include "platform/AlertView.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/Window.h"
#include "ui/LoginGate.h"
#include "ui/Routes.h"
#include "ui/ScreenPush.h"
#include "ui/share/ShareSheet.h"
#include "ui/web/WebLinkPolicy.h"
#include "ui/web/WebProgressBar.h"
#include "ui/web/WebView.h"
#include "ui/web/nextWebViewController.h"

namespace ui {

namespace {
// Read from the session at each call, so a status that changed while the page was open counts at
// once.
QString consultantStatus() {
    return core::jsonText(
        core::Session::shared().userInfo.value(QLatin1String("consultantstatus")));
}
}  // namespace

WebPageController::WebPageController(QWidget* parent) : platform::ViewController(parent) {
    // Asks to hide the tab bar when it is pushed.
    setHidesBottomBarWhenPushed(true);
}

WebPageController::~WebPageController() {
    // The bar may be a child of the navigation bar's parent, in which case deleting this screen
    // would not delete it.
    removeProgressBar();
}

QString WebPageController::shareUrl() const {
    return share_ ? share_->shareUrl : QString();
}

QString WebPageController::shareContent() const {
    return share_ ? share_->shareContent : QString();
}

void WebPageController::buildPage(const QRect& frame, const QUrl& address) {
    share_ = new ShareSheet(this);
    share_->chatImage = [] { return QImage(QStringLiteral(":/images/qxgw_logo_about.png")); };
    QPointer<WebPageController> self(this);
    // Asks the virtual momentsImage when the sheet wants the picture, so a subclass's override
    // decides it. Once the screen is gone the guard gives a null image, and the navigation handler
    // below refuses.
    share_->momentsImage = [self] { return self ? self->momentsImage() : QImage(); };

    webView_ = new WebView(this);
    webView_->setObjectName(QStringLiteral("webView"));
    webView_->setGeometry(frame);
    webView_->page()->setBackgroundColor(Qt::white);
    webView_->webPage()->setNavigationHandler([self](const WebPage::Navigation& navigation) {
        return self && self->navigationRequested(navigation);
    });

    progressView_ = new WebProgressBar;
    if (platform::NavigationController* nav = navigationController()) {
        // Directly below the navigation bar, as wide as it.
        platform::NavigationBar* bar = nav->navigationBar();
        // The bar's x and geometry are in its parent's coordinates, so the progress bar needs the
        // same parent. QRect's bottom() is the last row inside: a bar at y 0 and 44 high gives 43,
        // and the strip starts at 44.
        progressView_->setParent(bar->parentWidget());
        progressView_->setGeometry(bar->x(), bar->geometry().bottom() + 1, bar->width(),
                                   WebProgressBar::kHeight);
    } else {
        progressView_->setParent(this);
        progressView_->setGeometry(0, 0, width(), WebProgressBar::kHeight);
    }
    // setParent leaves a widget hidden, so it has to be shown explicitly; raise puts it above
    // siblings that would cover it.
    progressView_->show();
    progressView_->raise();
    connect(webView_, &WebView::progressChanged, this, [this](double fraction) {
        if (progressView_) {
            progressView_->setProgress(fraction);
        }
    });
    // A finished or failed load ends the bar for good; no message is shown.
    connect(webView_, &WebView::loadEnded, this, [this](bool) {
        if (progressView_) {
            progressView_->setProgress(1.0);
        }
        removeProgressBar();
    });

    // Loading comes last: the handler and the signals are in place by now, so the first navigation
    // is judged and its progress seen.
    if (address.isValid() && !address.isEmpty()) {
        webView_->load(address);
    }
}

// Reached from the end of a load, from the screen disappearing and from the destructor, so
// repeated calls must do no harm. The bar is hidden at once because deleteLater waits for the
// event loop, and the pointer is cleared so that progress from later loads skips it.
void WebPageController::removeProgressBar() {
    progressDone_ = true;
    if (progressView_) {
        progressView_->hide();
        progressView_->deleteLater();
        progressView_ = nullptr;
    }
}

// Built from url_ at each call: the begin and end of a page view match only if setUrl is not
// called between them.
QString WebPageController::analyticsPageName() const {
    return QStringLiteral("WebView:%1").arg(url_);
}

void WebPageController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    kits::analytics::Analytics::shared().beginLogPageView(analyticsPageName());
}

void WebPageController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    kits::analytics::Analytics::shared().endLogPageView(analyticsPageName());
}

void WebPageController::viewDidDisappear(bool animated) {
    platform::ViewController::viewDidDisappear(animated);
    // Placed beside the navigation bar, the strip would stay visible over the next screen.
    removeProgressBar();
}

void WebPageController::goBack() {
    if (webView_ && webView_->webPage()->canGoBack()) {
        webView_->webPage()->goBack();
    } else if (platform::NavigationController* nav = navigationController()) {
        nav->popViewController(true);
    }
}

bool WebPageController::navigationRequested(const WebPage::Navigation& navigation) {
    if (WebBridge::isBridgeAddress(navigation.url)) {
        if (const auto message = WebBridge::message(navigation.forBridge())) {
            // Acted on after the engine has been told to cancel, outside its callback.
            const QJsonObject call = *message;
            // The message is captured by value because the optional ends with this scope; with
            // this as context, the call is dropped if the screen is deleted first.
            QMetaObject::invokeMethod(
                this, [this, call] { WebBridge::dispatch(call, *this); }, Qt::QueuedConnection);
        }
        return false;
    }
    // Qt 6.4 reports a script's own `location.href = ...` as a clicked link too: only a link
    // the person tapped is one.
    const bool tapped =
        navigation.type == QWebEnginePage::NavigationTypeLinkClicked && navigation.byPerson;
    // url_ is the address given to setUrl; it does not follow the page as it navigates.
    const LinkDecision decision = WebLinkPolicy::decide(
        navigation.url, tapped, url_, keepInPlaceDomains(), core::Session::shared().webPageMode);
    switch (decision.action) {
        case LinkDecision::Load:
            return true;
        case LinkDecision::Push: {
            const QString address = decision.pushUrl;
            // The link opens in a new screen, so this page refuses it and stays where it was.
            QMetaObject::invokeMethod(
                this, [this, address] { pushNext(address); }, Qt::QueuedConnection);
            return false;
        }
        case LinkDecision::Refuse:
            break;
    }
    return false;
}

void WebPageController::pushNext(const QString& address) {
    // This runs queued, and the screen may have left its navigation controller in the meantime.
    if (!navigationController()) {
        return;
    }
    auto* next = new nextWebViewController;
    next->setUrl(address);
    ScreenPush::Style style = ScreenPush::backTitled(QStringLiteral("返回"));
    style.animated = false;
    ScreenPush::push(this, next, style);
}

// The share sheet.

void WebPageController::showMask(bool show) {
    if (share_) {
        share_->showMask(show);
    }
}

void WebPageController::closePick() {
    showMask(false);
}

void WebPageController::openWX() {
    if (share_) {
        share_->openWX();
    }
}

void WebPageController::openPYQ() {
    if (share_) {
        share_->openPYQ();
    }
}

QImage WebPageController::momentsImage() const {
    return QImage(QStringLiteral(":/images/qxgw_logo_about.png"));
}

// The bridge's calls.

void WebPageController::showAlert(const QString& message, const QStringList& buttons) {
    // The first button is passed apart from the rest, so buttons must not be empty. With "稍后审核"
    // and "去审核" the indexes are 0 and 1; a lone "确定" is 0.
    auto* alert = new platform::AlertView(QStringLiteral("提示"), message, this, buttons.first(),
                                          buttons.mid(1));
    alert->show();
}

// Login is checked before the consultant status, and a call stopped by either check opens no
// sheet. Only statuses "1", "2" and "3" stop it; any other, an empty one included, goes on to
// share.
void WebPageController::openshare(const QJsonObject& message) {
    if (WebBridge::flag(message, QStringLiteral("islogin")) && !LoginGate::require(this)) {
        return;
    }
    if (WebBridge::flag(message, QStringLiteral("isconsultant"))) {
        const QString status = consultantStatus();
        if (status == QLatin1String("2")) {
            showAlert(QStringLiteral("顾问认证审核中，请耐心等待。"), {QStringLiteral("确定")});
            return;
        }
        if (status == QLatin1String("3")) {
            showAlert(QStringLiteral("顾问认证失败，请重新提交审核。"),
                      {QStringLiteral("稍后审核"), QStringLiteral("去审核")});
            return;
        }
        if (status == QLatin1String("1")) {
            showAlert(QStringLiteral("您还没有进行顾问审核，请提交。"),
                      {QStringLiteral("稍后审核"), QStringLiteral("去审核")});
            return;
        }
    }
    if (!share_) {
        return;
    }
    share_->shareUrl = core::jsonText(message.value(QLatin1String("shareurl")));
    share_->shareContent = core::jsonText(message.value(QLatin1String("sharecontent")));
    // Runs after the address and text are set, so a subclass can replace them, and before the
    // sheet shows.
    prepareShare(message);
    showMask(true);
}

void WebPageController::openResult(const QString& text) {
    if (!navigationController()) {
        return;
    }
    ScreenPush::push(this, routes::moneyResult(text), ScreenPush::backTitled(std::nullopt));
}

void WebPageController::openLogin() {
    LoginGate::present(this);
}

void WebPageController::openConsultantVerify() {
    if (!navigationController()) {
        return;
    }
    platform::ViewController* verify = routes::consultantVerify();
    if (verify) {
        verify->setTitle(QStringLiteral("金融顾问认证"));
    }
    ScreenPush::push(this, verify, ScreenPush::backTitled(QStringLiteral("返回")));
}

// Unlike openshare, status "1" goes straight to the verification screen without asking. A status
// outside "1" to "3" does nothing.
void WebPageController::consultant() {
    const QString status = consultantStatus();
    if (status == QLatin1String("2")) {
        showAlert(QStringLiteral("顾问认证审核中，请耐心等待。"), {QStringLiteral("确定")});
    } else if (status == QLatin1String("3")) {
        showAlert(QStringLiteral("顾问认证失败，请重新提交审核。"),
                  {QStringLiteral("稍后审核"), QStringLiteral("去审核")});
    } else if (status == QLatin1String("1")) {
        openConsultantVerify();
    }
}

// Serves every alert from showAlert without telling them apart: a second button on a new alert
// would open verification too.
void WebPageController::clickedButtonAtIndex(platform::AlertView*, int buttonIndex) {
    if (buttonIndex == 1) {  // "去审核"
        openConsultantVerify();
    }
}

void WebPageController::opendeclaration(const QJsonObject& message) {
    // Without a product number there is nothing to ask for; a failure shows "提示" / its
    // message / "确定".
    declaration_.open(core::jsonText(message.value(QLatin1String("id"))));
}

}  // namespace ui
