#include "orders/InsuranceWebViewController.h"

#include <QResizeEvent>
#include <QUrl>

#include "ui/web/PlainWebView.h"

namespace orders {

InsuranceWebViewController::InsuranceWebViewController(QWidget* parent)
    : platform::ViewController(parent) {
    setObjectName(QStringLiteral("InsuranceWebViewController"));
    setHidesBottomBarWhenPushed(true);
}

InsuranceWebViewController::~InsuranceWebViewController() {
    m_loading.endLoading();
}

void InsuranceWebViewController::viewDidLoad() {
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));
    m_webView = ui::PlainWebView::create(this);
    if (!m_webView) {
        return;
    }
    m_webView->setObjectName(QStringLiteral("webView"));
    // Every load ends (finished, failed or timed out), and the overlay with it.
    connect(m_webView, &ui::PlainWebView::loadEnded, this, [this] { m_loading.endLoading(); });
    // Only an address a web view may load (https, or the service's own host) is opened.
    if (m_webView->loadUrl(QUrl(m_producturl))) {
        m_loading.beginLoading();
    }
    m_webView->setGeometry(rect());
}

void InsuranceWebViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    if (m_webView) {
        m_webView->setGeometry(rect());
    }
}

}  // namespace orders
