#pragma once

#include <QImage>
#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "platform/AlertViewDelegate.h"
#include "platform/ViewController.h"
#include "ui/ProductOpener.h"
#include "ui/web/WebBridge.h"
#include "ui/web/WebPage.h"
#include "ui/web/WebProgressBar.h"

namespace ui {

class ShareSheet;
class WebView;

// What the two web page screens share: the web view and its load, the link policy, the
// JavaScript bridge, the share sheet, the progress bar and the analytics page. The web engine
// starts when the first of them loads its view.
class WebPageController : public platform::ViewController,
                          public WebBridgeHost,
                          public platform::AlertViewDelegate {
    Q_OBJECT
public:
    explicit WebPageController(QWidget* parent = nullptr);
    ~WebPageController() override;

    QString url() const { return url_; }
    void setUrl(const QString& url) { url_ = url; }

    WebView* webView() const { return webView_; }
    WebProgressBar* progressView() const { return progressView_; }
    ShareSheet* shareSheet() const { return share_; }
    QString shareUrl() const;
    QString shareContent() const;

    // The share sheet (hosted here).
    void showMask(bool show);
    void closePick();
    void openWX();
    void openPYQ();

    // The bridge's calls.
    void openshare(const QJsonObject& message) override;
    void openResult(const QString& text) override;
    void openLogin() override;
    void consultant() override;
    void opendeclaration(const QJsonObject& message) override;
    void clickedButtonAtIndex(platform::AlertView* alertView, int buttonIndex) override;

    // Goes back in the page's history if it can, past the entries the page left by itself (a
    // page that moves on at once by script cannot hold the person), else pops this screen.
    void goBack();

protected:
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Builds the web view at frame with the progress bar and share sheet, and starts loading
    // address (nothing when it is empty).
    void buildPage(const QRect& frame, const QUrl& address);
    // Domains whose tapped links stay in this page.
    virtual QStringList keepInPlaceDomains() const = 0;
    // The Moments share's image.
    virtual QImage momentsImage() const;
    // Called with the share message before the sheet opens.
    virtual void prepareShare(const QJsonObject& message) { Q_UNUSED(message); }
    QString analyticsPageName() const;

private:
    bool navigationRequested(const WebPage::Navigation& navigation);
    void pushNext(const QString& address);
    void removeProgressBar();
    void showAlert(const QString& message, const QStringList& buttons);
    void openConsultantVerify();

    QString url_;
    WebView* webView_ = nullptr;
    QPointer<WebProgressBar> progressView_;
    bool progressDone_ = false;
    ShareSheet* share_ = nullptr;
    ProductOpener declaration_{this};  // the product a page asks to declare
};

}  // namespace ui
