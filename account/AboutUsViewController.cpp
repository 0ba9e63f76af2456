/*
 * Shows three guide pages, each a picture with a slogan, and the application's version in the
 * strip beneath them. viewDidLoad creates the version label, then the pages, which it measures on
 * the device screen and not on the view. placeVersion centres the label between the pages' lower
 * edge and the view's, so it needs both to exist. The view can be resized at any time, so
 * resizeEvent repeats that placement. Appearing and disappearing open and close an analytics page
 * view of the same name.
 */
#include "account/AboutUsViewController.h"

#include <QLabel>

#include "kits/analytics/Analytics.h"
#include "platform/Color.h"
#include "platform/Device.h"
#include "platform/GuidePages.h"
#include "platform/ImageNamed.h"
#include "platform/PlainLabel.h"
#include "ui/Theme.h"

namespace account {

namespace {

// Lays a page out by fixed offsets from the screen's middle. On a 375 x 667 screen the picture
// starts at x 62, y 128 and ends at y 378; the slogan takes y 453 to 483. The page has no parent
// yet: the caller hands it on to the guide.
QWidget* guidePage(const QPixmap& picture, const QString& slogan, QSize screen) {
    const int w = screen.width();
    const int h = screen.height();
    auto* page = new QWidget;
    // A child widget does not paint its palette's Window colour by itself; without this the grey
    // would not show.
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, ui::theme::hex(ui::theme::kPanelGrey));
    page->setPalette(palette);
    page->resize(w, h);

    auto* image = new QLabel(page);
    image->setObjectName(QStringLiteral("guideImage"));
    image->setPixmap(picture);
    // Stretches the picture to the label's 250 x 250 whatever its own proportions.
    image->setScaledContents(true);
    image->setGeometry(w / 2 - 125, h / 2 - 205, 250, 250);

    auto* text = new platform::PlainLabel(page);
    text->setObjectName(QStringLiteral("guideSlogan"));
    text->setFont(ui::theme::plainFont(14));
    text->setStyleSheet(QStringLiteral("color: %1;").arg(ui::theme::css(ui::theme::kAccent)));
    text->setAlignment(Qt::AlignCenter);
    text->setText(slogan);
    text->setGeometry(w / 2 - 150, h / 2 + 120, 300, 30);
    return page;
}

}  // namespace

AboutUsViewController::AboutUsViewController(QWidget* parent) : platform::ViewController(parent) {
    setObjectName(QStringLiteral("AboutUsViewController"));
}

AboutUsViewController::~AboutUsViewController() = default;

void AboutUsViewController::viewDidLoad() {
    const QSize screen = platform::Device::screenSize();
    const int w = screen.width();
    const int h = screen.height();
    // The view keeps the size its container gives it (under a navigation bar, shorter than
    // the screen the pages are measured on).
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ui::theme::hex(ui::theme::kPanelGrey));
    setPalette(palette);

    // The bottom 100 points stay uncovered: the version shows there.
    m_version = new platform::PlainLabel(this);
    m_version->setObjectName(QStringLiteral("versionLabel"));
    m_version->setProperty("tag", kVersionTag);
    m_version->setAlignment(Qt::AlignCenter);
    m_version->setStyleSheet(
        QStringLiteral("color: %1;").arg(ui::theme::css(ui::theme::kSecondaryText)));
    m_version->setText(platform::Device::bundleVersion());

    const QList<QWidget*> pages{
        guidePage(platform::imageNamed(QStringLiteral("qx_2750x1334_ydy_bg01")),
                  QStringLiteral("迅 速 找 到 超 低 利 率 产 品"), screen),
        guidePage(platform::imageNamed(QStringLiteral("qx_2750x1334_ydy_bg02")),
                  QStringLiteral("智 能 筛 选 靠 谱 客 户 交 易"), screen),
        guidePage(platform::imageNamed(QStringLiteral("qx_2750x1334_ydy_bg03")),
                  QStringLiteral("金 融 专 业 值 热 血 飙 升"), screen),
    };
    intro = new platform::GuidePages;
    intro->setObjectName(QStringLiteral("intro"));
    // On a screen 667 high the pages take rows 0 to 566 and the version's strip starts at 567.
    intro->setGeometry(0, 0, w, h - 100);
    intro->setPages(pages);
    intro->setSkipButtonHidden(true);
    intro->setPageControlY(0);
    intro->showInView(this, platform::GuidePages::kEntranceMs);
    // The guide joins the view after the label and would cover it wherever the two overlap, as
    // they do in a very short view.
    m_version->raise();
    // Has to follow the guide's setGeometry, since the label's place is taken from the guide's
    // bottom edge.
    placeVersion();
}

void AboutUsViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    placeVersion();
}

// In the middle of the band the pages leave uncovered, inside the view: under a navigation
// bar the view is shorter than the screen the pages are measured on.
void AboutUsViewController::placeVersion() {
    // A resize can arrive before viewDidLoad has made both widgets; viewDidLoad places the label
    // itself once they exist.
    if (!m_version || !intro) {
        return;
    }
    // QRect::bottom() is the last row inside the rectangle, so the first free row is one further
    // down.
    const int top = intro->geometry().bottom() + 1;
    const int band = qMax(0, height() - top);
    const int labelHeight = 24;
    // With top 567 and a view 603 high, the band is 36 and the label sits at 573. In a view 580
    // high the band is 13, too small for the label: the minimum then picks 556, so the label
    // overlaps the pages but stays whole inside the view.
    m_version->setGeometry(0, qMin(top + qMax(0, band - labelHeight) / 2, height() - labelHeight),
                           width(), labelHeight);
}

void AboutUsViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    kits::analytics::Analytics::shared().beginLogPageView(QString::fromUtf8(kAnalyticsPage));
}

void AboutUsViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    kits::analytics::Analytics::shared().endLogPageView(QString::fromUtf8(kAnalyticsPage));
}

}  // namespace account
