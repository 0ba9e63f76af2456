/*
 * Shows a further web page on the navigation stack, with two bar buttons of its own. viewDidLoad
 * makes the buttons and then the page; viewWillAppear hands the buttons to the navigation item,
 * and only while the session's webPageMode is "nohome". One button steps back through goBack, the
 * other pops the stack to its root. A share message starts an image load in prepareShare, and its
 * result lands in shareImg_, which momentsImage gives out.
 */
#include "ui/web/nextWebViewController.h"

#include <QPushButton>

#include "core/AppConfig.h"
#include "core/JsonText.h"
#include "core/Session.h"
#include "platform/BarButtonItem.h"
#include "platform/Device.h"
#include "platform/ImageLoader.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "ui/web/WebPageAddress.h"
#include "ui/web/WebView.h"

namespace ui {

namespace {
QPushButton* barButton(const QString& title, const QString& name, int tag, const QRect& frame,
                       QWidget* parent) {
    auto* button = new QPushButton(title, parent);
    button->setObjectName(name);
    button->setProperty("tag", tag);
    button->setGeometry(frame);
    button->setFlat(true);
    QFont font = button->font();
    font.setPointSize(15);
    button->setFont(font);
    button->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; color: black; }"));
    return button;
}
}  // namespace

nextWebViewController::nextWebViewController(QWidget* parent) : WebPageController(parent) {
    setObjectName(QStringLiteral("nextWebViewController"));
}

QStringList nextWebViewController::keepInPlaceDomains() const {
    // Here the payment provider's links open a further page too.
    return {core::AppConfig::shared().listingDomain()};
}

// The two buttons share a view 90 wide: the first takes x 0 to 50, the second 50 to 90, so a
// change to one width must move the other.
void nextWebViewController::initBackButton() {
    backView_ = new QWidget(this);
    backView_->setObjectName(QStringLiteral("backView"));
    backView_->setGeometry(0, 0, 90, 44);
    QPushButton* back = barButton(QStringLiteral("返回"), QStringLiteral("backButton"), kBackTag,
                                  QRect(0, 0, 50, 44), backView_);
    QPushButton* close = barButton(QStringLiteral("关闭"), QStringLiteral("closeButton"), kCloseTag,
                                   QRect(50, 0, 40, 44), backView_);
    connect(back, &QPushButton::clicked, this, &nextWebViewController::back);
    connect(close, &QPushButton::clicked, this, &nextWebViewController::backRootAction);
}

void nextWebViewController::viewDidLoad() {
    initBackButton();
    const QSize screen = platform::Device::screenSize();
    buildPage(QRect(0, 0, screen.width(), screen.height() - platform::NavigationBar::kHeight),
              WebPageAddress::strictUrl(url()));
}

void nextWebViewController::viewWillAppear(bool animated) {
    WebPageController::viewWillAppear(animated);
    // The screen can appear more than once, so the flag lets the view be installed a single time.
    // It is set only once the mode matches, so an appearance in another mode leaves a later one
    // free to install.
    if (core::Session::shared().webPageMode == QLatin1String("nohome") && backView_ &&
        !backViewInstalled_) {
        backViewInstalled_ = true;
        navigationItem()->setLeftBarButtonItem(
            platform::BarButtonItem::withCustomView(backView_.data()));
    }
}

void nextWebViewController::backRootAction() {
    if (platform::NavigationController* nav = navigationController()) {
        nav->popToRootViewController(true);
    }
}

void nextWebViewController::prepareShare(const QJsonObject& message) {
    const QString icon = core::jsonText(
        message.value(QLatin1String("share")).toObject().value(QLatin1String("icon")));
    // The held picture is dropped before the icon is tested, so a message that names no icon
    // clears it too.
    shareImg_ = QImage();
    if (icon.isEmpty()) {
        return;
    }
    // A relative address is read against the page's.
    const QUrl address = webView() ? webView()->url().resolved(QUrl(icon)) : QUrl(icon);
    // The image may arrive after this screen is destroyed; the guarded pointer is then null and
    // the picture is ignored.
    QPointer<nextWebViewController> self(this);
    platform::ImageLoader::instance()->loadImage(address, this, [self](const QImage& image) {
        if (self) {
            self->shareImg_ = image;
        }
    });
}

}  // namespace ui
