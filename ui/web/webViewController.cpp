/*
 * Shows an in-app web page under a thin grey line, with a back button in the navigation bar.
 * viewDidLoad works out the address once from the title, url, isZhifu, the session's base address
 * and the bundle version, so the opener must set its values before the view loads. viewWillAppear
 * brings the bar back and gives it a new button at each appearance.
 */
#include "ui/web/webViewController.h"

#include <QPushButton>

#include "core/AppConfig.h"
#include "core/Session.h"
#include "platform/BarButtonItem.h"
#include "platform/Device.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/PlainLabel.h"
#include "ui/web/WebPageAddress.h"

namespace ui {

webViewController::webViewController(QWidget* parent) : WebPageController(parent) {
    setObjectName(QStringLiteral("webViewController"));
}

// The payment domain is listed here as well, which nextWebViewController leaves out.
QStringList webViewController::keepInPlaceDomains() const {
    const core::AppConfig& config = core::AppConfig::shared();
    return {config.listingDomain(), config.paymentDomain()};
}

void webViewController::viewDidLoad() {
    address_ = WebPageAddress::address(title(), url(), isZhifu_, core::Session::shared().apiBaseURL,
                                       platform::Device::bundleVersion());
    const QSize screen = platform::Device::screenSize();
    auto* line = new QWidget(this);
    line->setObjectName(QStringLiteral("separatorLine"));
    // The line fills y 0 to 1, which is why the page below is placed from y 1.
    line->setGeometry(0, 0, screen.width(), 1);
    // A plain child widget does not paint its palette's window colour by itself; without this the
    // line would not show.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, QColor(0xCC, 0xCC, 0xCC));
    line->setPalette(palette);
    buildPage(QRect(0, 1, screen.width(), screen.height() - platform::NavigationBar::kHeight),
              address_);
}

void webViewController::viewWillAppear(bool animated) {
    WebPageController::viewWillAppear(animated);
    platform::NavigationBar::appearance().buttonColor = Qt::black;
    // There is no controller when the screen is not on a navigation stack, and the bar is then
    // left alone.
    if (platform::NavigationController* nav = navigationController()) {
        nav->setNavigationBarHidden(false);
        nav->navigationBar()->raise();
    }
    auto* back =
        new QPushButton(QIcon(QStringLiteral(":/images/qx_nav_back.png")), QStringLiteral("返回"));
    back->setObjectName(QStringLiteral("backActionButton"));
    back->setAccessibleName(QStringLiteral("返回"));
    back->setFixedSize(50, 44);
    back->setFlat(true);
    back->setFont(platform::PlainLabel::fontNamed(QStringLiteral("Helvetica-light"), 15));
    back->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; color: black; "
                       "text-align: left; padding-left: 0px; }"));
    connect(back, &QPushButton::clicked, this, &webViewController::backAction);
    navigationItem()->setLeftBarButtonItem(platform::BarButtonItem::withCustomView(back));
}

}  // namespace ui
