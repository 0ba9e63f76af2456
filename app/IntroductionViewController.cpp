/*
 * Runs the first-launch guide and the hand-over to the main scene. viewDidLoad() reads a flag in
 * the user defaults: when it is set, only the hand-over is queued; otherwise the flag is set and
 * the scroll view, its pages, the skip button and the dots are built. A page change in the scroll
 * view drives the dots and the skip button's fade, while a change of the dots scrolls the pages.
 * Both buttons and the queued call end in joinMainControllerAction(), which hands over once.
 */
#include "app/IntroductionViewController.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>

#include "platform/Animation.h"
#include "platform/Device.h"
#include "platform/FocusMark.h"
#include "platform/GradientView.h"
#include "platform/ImageNamed.h"
#include "platform/PageControl.h"
#include "platform/PagingScrollView.h"
#include "platform/PlainLabel.h"
#include "platform/SceneRegistry.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "ui/Theme.h"

namespace app {

namespace {

Q_LOGGING_CATEGORY(lcGuide, "broker.app.guide")

struct GuideText {
    // Serves only as the picture label's object name; the image itself is loaded by the switch in
    // guidePage(), so the two have to be kept in step.
    const char* picture;
    const char* title;
    const char* subtitle;
};

QLabel* pictureLabel(const QPixmap& pixmap, const QRect& frame, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(pixmap);
    // The pixmap is stretched to the frame whatever its own proportions, so the caller's frame
    // decides the shape.
    label->setScaledContents(true);
    label->setGeometry(frame);
    return label;
}

platform::PlainLabel* textLabel(const QString& text, const QRect& frame, int size, bool bold,
                                QWidget* parent) {
    auto* label = new platform::PlainLabel(text, parent);
    label->setFont(ui::theme::plainFont(size, bold));
    label->setTextColor(ui::theme::kWhite);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(frame);
    return label;
}

}  // namespace

IntroductionViewController::IntroductionViewController(QWidget* parent)
    : platform::ViewController(parent) {
    setObjectName(QStringLiteral("IntroductionViewController"));
}

void IntroductionViewController::viewDidLoad() {
    // Built before the flag is read, so a later launch also shows the gradient while it waits for
    // the hand-over.
    m_gradientLayer = new platform::GradientView(this);
    m_gradientLayer->setObjectName(QStringLiteral("gradientLayer"));
    m_gradientLayer->setColors(
        {ui::theme::hex(ui::theme::kAccent), ui::theme::hex(ui::theme::kIntroBlue)});
    m_gradientLayer->setLocations({0, 1});
    m_gradientLayer->setStartPoint(QPointF(0, 0));
    // Start and end differ only in y, so the colours run from top to bottom.
    m_gradientLayer->setEndPoint(QPointF(0, 1));
    m_gradientLayer->setGeometry(rect());

    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    if (defaults.boolForKey(kShownKey)) {
        // Handed over from the event loop: the window is still installing this screen now.
        QMetaObject::invokeMethod(this, &IntroductionViewController::joinMainControllerAction,
                                  Qt::QueuedConnection);
        return;
    }
    defaults.setBool(true, kShownKey);
    backGroundScrollView();
    layoutScrollViewSubViews();
    // The button and the dots are created by these first accesses and raised, so that the
    // full-screen scroll view cannot cover them and take their clicks.
    jumpButton()->raise();
    pageControl()->raise();
}

void IntroductionViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    // A resize can arrive before viewDidLoad() has made the gradient. Only the gradient is resized
    // here; the pages, the button and the dots keep the geometry worked out from the device's
    // screen size.
    if (m_gradientLayer) {
        m_gradientLayer->setGeometry(rect());
    }
}

platform::PagingScrollView* IntroductionViewController::backGroundScrollView() {
    if (!m_backGroundScrollView) {
        const QSize screen = platform::Device::screenSize();
        m_backGroundScrollView = new platform::PagingScrollView(this);
        m_backGroundScrollView->setObjectName(QStringLiteral("backGroundScrollView"));
        m_backGroundScrollView->setAccessibleName(tr("引导页"));
        m_backGroundScrollView->setGeometry(0, 0, screen.width(), screen.height());
        // The gradient beneath shows through the pages: the white titles and buttons stand on it.
        m_backGroundScrollView->setFillsBackground(false);
        // Qt leaves a child hidden when it is added to a parent that is already visible, hence the
        // explicit show() here and in the two accessors below.
        m_backGroundScrollView->show();
        connect(m_backGroundScrollView, &platform::PagingScrollView::currentPageChanged, this,
                &IntroductionViewController::scrollViewDidEndDecelerating);
    }
    return m_backGroundScrollView;
}

QPushButton* IntroductionViewController::jumpButton() {
    if (!m_jumpButton) {
        const int w = platform::Device::screenSize().width();
        m_jumpButton = new QPushButton(QStringLiteral("跳过"), this);
        m_jumpButton->setObjectName(QStringLiteral("jumpButton"));
        m_jumpButton->setAccessibleName(QStringLiteral("跳过"));
        // On a screen 375 wide the button runs from x = 305 to 355, which leaves 20 at the right
        // edge.
        m_jumpButton->setGeometry(w - 70, 30, 50, 25);
        m_jumpButton->setStyleSheet(QStringLiteral("QPushButton { color: white; border: none;"
                                                   " border-radius: 12px; background: %1; }")
                                        .arg(ui::theme::css(ui::theme::kWhite, 51)));
        m_jumpButton->setFont(ui::theme::plainFont(12));
        // This effect is what scrollViewDidEndDecelerating() fades. The button takes ownership of
        // it in setGraphicsEffect().
        m_jumpOpacity = new QGraphicsOpacityEffect(m_jumpButton);
        m_jumpOpacity->setOpacity(1);
        m_jumpButton->setGraphicsEffect(m_jumpOpacity);
        m_jumpButton->show();
        connect(m_jumpButton, &QPushButton::clicked, this,
                &IntroductionViewController::joinMainControllerAction);
    }
    return m_jumpButton;
}

platform::PageControl* IntroductionViewController::pageControl() {
    if (!m_pageControl) {
        const QSize screen = platform::Device::screenSize();
        m_pageControl = new platform::PageControl(this);
        m_pageControl->setObjectName(QStringLiteral("pageControl"));
        m_pageControl->setAccessibleName(tr("页码"));
        // On a screen 667 high the dots take y = 627 to 647, 20 above the bottom edge.
        m_pageControl->setGeometry(0, screen.height() - 40, screen.width(), 20);
        m_pageControl->setNumberOfPages(kPageCount);
        m_pageControl->setCurrentPage(0);
        m_pageControl->show();
        // A tap beside the current dot moves the dot; the pages follow it, or the dots would
        // name a page that is not shown.
        connect(m_pageControl, &platform::PageControl::valueChanged, this,
                [this](int page) { backGroundScrollView()->scrollToPage(page, true); });
    }
    return m_pageControl;
}

// Builds one page at fixed coordinates derived from the screen size. Indexes 0 to 2 give the
// picture pages described by the table; the remaining index, 3, gives the closing page and sets
// m_joinButton. The page is returned without a parent, and layoutScrollViewSubViews() passes it to
// the scroll view.
QWidget* IntroductionViewController::guidePage(int index) {
    static const GuideText texts[] = {
        {"qx_750x1334_ydy_bg01", "2.0 更简单", "全新首页  分类更清晰"},
        {"qx_2750x1334_ydy_bg02", "2.0 更快速", "一键报单  操作更便捷"},
        {"qx_750x1334_ydy_bg03xa", "2.0 更贴心", "个人中心  体验更舒适"},
    };
    const QSize screen = platform::Device::screenSize();
    const int W = screen.width();
    const int H = screen.height();
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("guidePage%1").arg(index));
    if (index < 3) {
        const GuideText& text = texts[index];
        page->setAccessibleName(QString::fromUtf8(text.title));
        // Only this page's picture: each one decoded is a megabyte written before the first
        // frame.
        const QPixmap picture = [index] {
            switch (index) {
                case 0:
                    return platform::imageNamed(QStringLiteral("qx_750x1334_ydy_bg01"));
                case 1:
                    return platform::imageNamed(QStringLiteral("qx_2750x1334_ydy_bg02"));
                default:
                    return platform::imageNamed(QStringLiteral("qx_750x1334_ydy_bg03xa"));
            }
        }();
        // The frame is an upright 9:16. With W = 375 the width is 285 and the height 285 * 16 / 9
        // = 506 in whole numbers; starting at x = 50, it leaves 40 on the right.
        const int pictureWidth = W - 90;
        pictureLabel(picture, QRect(50, 120, pictureWidth, pictureWidth * 16 / 9), page)
            ->setObjectName(QString::fromUtf8(text.picture));
        // The title spans y = 55 to 85 and the subtitle 85 to 115, clear of the picture's top at
        // 120.
        textLabel(QString::fromUtf8(text.title), QRect(W / 2 - 100, 55, 200, 30), 20, true, page)
            ->setObjectName(QStringLiteral("titleLabel"));
        textLabel(QString::fromUtf8(text.subtitle), QRect(W / 2 - 150, 85, 300, 30), 14, false,
                  page)
            ->setObjectName(QStringLiteral("subtitleLabel"));
        return page;
    }
    page->setAccessibleName(QStringLiteral("立即体验"));
    // On a 375 by 667 screen the logo takes y = 142 to 202, the picture 268 to 418 and the button
    // 552 to 592, so the three do not overlap. A much lower screen would bring them together.
    pictureLabel(platform::imageNamed(QStringLiteral("qx_2750x1334_ydy_logo")),
                 QRect(W / 2 - 30, H / 3 - 80, 60, 60), page)
        ->setObjectName(QStringLiteral("logo"));
    pictureLabel(platform::imageNamed(QStringLiteral("qx_Guide4image")),
                 QRect(W / 2 - 75, H / 2 - 65, 150, 150), page)
        ->setObjectName(QStringLiteral("picture"));
    m_joinButton = new QPushButton(QStringLiteral("立即体验"), page);
    m_joinButton->setObjectName(QStringLiteral("joinButton"));
    m_joinButton->setAccessibleName(QStringLiteral("立即体验"));
    m_joinButton->setGeometry(W / 2 - 90, H - 115, 180, 40);
    // The same radius as in the style sheet below, half the button's height of 40; change the two
    // together.
    m_joinButton->setProperty(platform::FocusMark::kCornerRadius, 20);
    m_joinButton->setStyleSheet(
        QStringLiteral("QPushButton { color: white; background: transparent;"
                       " border: 1px solid white; border-radius: 20px; }"));
    m_joinButton->setFont(ui::theme::plainFont(15));
    connect(m_joinButton, &QPushButton::clicked, this,
            &IntroductionViewController::joinMainControllerAction);
    return page;
}

void IntroductionViewController::layoutScrollViewSubViews() {
    QList<QWidget*> pages;
    for (int i = 0; i < kPageCount; ++i) {
        // The position in this list is the page number, and scrollViewDidEndDecelerating() treats
        // the last one as the page with the join button, so the order matters.
        pages.append(guidePage(i));
    }
    backGroundScrollView()->setPages(pages);
}

void IntroductionViewController::scrollViewDidEndDecelerating(int page) {
    // Each page change takes a new run number, which turns the callbacks of an earlier fade into
    // no-ops. If the last page is reached as run 3 and left as run 4 during the fade, run 3 no
    // longer matches m_fadeRun, so it can neither dim nor hide the button again.
    const int run = ++m_fadeRun;
    if (page == kPageCount - 1) {
        platform::Animation::run(
            kFadeMs, m_jumpButton,
            [this, run](qreal progress) {
                if (run == m_fadeRun) {
                    m_jumpOpacity->setOpacity(1 - progress);
                }
            },
            [this, run] {
                if (run == m_fadeRun) {
                    // Hidden as well as faded, because a fully transparent button would still take
                    // clicks.
                    m_jumpButton->hide();
                }
            });
    } else {
        // Restored at once, without an animation, since a fade may have been cut off at any
        // opacity.
        m_jumpOpacity->setOpacity(1);
        m_jumpButton->show();
    }
    pageControl()->setCurrentPage(page);
}

void IntroductionViewController::joinMainControllerAction() {
    // The skip button, the join button and the queued call all lead here; once one has handed
    // over, the others do nothing.
    if (m_handedOver) {
        return;
    }
    platform::ViewController* main = platform::SceneRegistry::instantiate(kMainScene);
    // Tested before m_handedOver is set, so a failed attempt leaves the guide in place and a later
    // click can try again.
    if (!main) {
        qCWarning(lcGuide) << "no main scene to hand over to";
        return;
    }
    m_handedOver = true;
    // window() is the top-level widget above this screen. When that is not a platform::Window, the
    // key window takes the new root instead.
    auto* host = qobject_cast<platform::Window*>(window());
    if (!host) {
        host = platform::Window::keyWindow();
    }
    // Replaces this screen, which the window deletes afterwards.
    host->setRootViewController(main);
}

}  // namespace app
