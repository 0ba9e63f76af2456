/*
 * Shows one product as a fixed header over its scrolling web page. viewDidLoad builds both from
 * m_productInfo, so the product must be set before the view loads; setting it later changes
 * nothing on screen. The scroll area does the scrolling: the web view is stretched to its page's
 * measured height inside m_content. resizeEvent then fits the header and the scroll area to the
 * screen.
 */
#include "declarations/DeclarationProductInfoViewController.h"

#include <QScrollArea>
#include <QUrl>

#include "core/JsonText.h"
#include "kits/analytics/Analytics.h"
#include "platform/Device.h"
#include "ui/Form.h"
#include "ui/ProductHeader.h"
#include "ui/Theme.h"
#include "ui/web/PlainWebView.h"

namespace declarations {

DeclarationProductInfoViewController::DeclarationProductInfoViewController(QWidget* parent)
    : platform::ViewController(parent) {
    setObjectName(QStringLiteral("DeclarationProductInfoViewController"));
    setHidesBottomBarWhenPushed(true);
}

void DeclarationProductInfoViewController::viewDidLoad() {
    ui::form::fillBackground(this);
    const QSize screen = platform::Device::screenSize();
    const int w = screen.width();
    m_header = new ui::ProductHeader(this);
    m_header->setObjectName(QStringLiteral("titlebg"));
    m_header->setProduct(m_productInfo);

    scrollView = new QScrollArea(this);
    scrollView->setObjectName(QStringLiteral("scrollView"));
    scrollView->setFrameShape(QFrame::NoFrame);
    scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // As on the phone, no bar over the content's right edge; the wheel and a drag still scroll.
    scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content's size is set by hand, here and from the measured page height; a resizable
    // scroll area would override it.
    scrollView->setWidgetResizable(false);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("scrollContent"));
    m_content->resize(w, screen.height());
    scrollView->setWidget(m_content);

    // A page that cannot load leaves the sheet with its header alone.
    m_web = ui::PlainWebView::create(m_content);
    if (m_web) {
        m_web->setObjectName(QStringLiteral("web"));
        m_web->setGeometry(0, 0, w, screen.height());
        // A page measured at 1500 makes the web view 1500 high and the content 1520, which leaves
        // 20 below the text.
        connect(m_web, &ui::PlainWebView::contentHeightMeasured, this, [this](int height) {
            m_web->resize(m_web->width(), height);
            m_content->resize(m_content->width(), m_web->y() + height + 20);
        });
        const QUrl url(core::jsonText(m_productInfo, "htmlurl"));
        if (!url.isEmpty()) {
            m_web->loadUrl(url);
        }
    }
    // The hairline under the navigation bar.
    ui::theme::filledView(this, QStringLiteral("topLine"), ui::theme::hex(ui::theme::kHairline))
        ->setGeometry(0, 0, w, 1);
}

void DeclarationProductInfoViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    // A resize can come before viewDidLoad has made the views.
    if (!m_header) {
        return;
    }
    m_header->setGeometry(0, 1, width(), ui::ProductHeader::kHeight);
    // QRect::bottom() is y + height - 1, so a header 100 high at y 1 ends at 100 and the scroll
    // area starts at 110.
    const int top = m_header->geometry().bottom() + 10;
    scrollView->setGeometry(0, top, width(), qMax(0, height() - top));
}

void DeclarationProductInfoViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    kits::analytics::Analytics::shared().beginLogPageView(kPage);
}

void DeclarationProductInfoViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    kits::analytics::Analytics::shared().endLogPageView(kPage);
}

}  // namespace declarations
