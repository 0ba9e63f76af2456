#pragma once

#include <QString>

#include "platform/ViewController.h"
#include "ui/WindowLoading.h"

namespace ui {
class PlainWebView;
}

namespace orders {

// "保险详情": the insurance partner's page for one order, under the loading overlay while it loads.
class InsuranceWebViewController : public platform::ViewController {
    Q_OBJECT
public:
    explicit InsuranceWebViewController(QWidget* parent = nullptr);
    ~InsuranceWebViewController() override;

    void setProducturl(const QString& url) { m_producturl = url; }
    QString producturl() const { return m_producturl; }
    ui::PlainWebView* webView() const { return m_webView; }

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_producturl;
    ui::PlainWebView* m_webView = nullptr;
    ui::WindowLoading m_loading;
};

}  // namespace orders
