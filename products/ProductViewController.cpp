/*
 * Keeps a segmented control and a two-page scroll view in step. A tap on a segment scrolls to its
 * page, and a swipe that comes to rest selects the segment of the page it reached; both report the
 * page to analytics. Pulling beyond either end dims the control's indicator until the scroll view
 * rests again. Page order, segment order and the index that report takes must agree: 0 is the full
 * list, 1 the recommended products.
 */
#include "products/ProductViewController.h"

#include <QPointer>

#include "core/Session.h"
#include "kits/analytics/Analytics.h"
#include "platform/Animation.h"
#include "platform/Device.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/PagingScrollView.h"
#include "platform/SegmentedControl.h"
#include "products/ProductListViewController.h"
#include "products/RecommendProductViewController.h"
#include "ui/Theme.h"

namespace products {

namespace {
constexpr quint32 kControlBackground = ui::theme::kAccentControl;
constexpr qreal kDimmedIndicator = 0.5;
}  // namespace

ProductViewController::ProductViewController(QWidget* parent) : platform::ViewController(parent) {
    setObjectName(QStringLiteral("ProductViewController"));
}

void ProductViewController::viewDidLoad() {
    // Opened from the home page, the tab bar stays hidden under it.
    if (core::Session::shared().productOpenFrom == QLatin1String("home")) {
        setHidesBottomBarWhenPushed(true);
    }
    const int w = platform::Device::screenSize().width();

    m_segmentedControl =
        new platform::SegmentedControl({QStringLiteral("全部"), QStringLiteral("热门")});
    m_segmentedControl->setObjectName(QStringLiteral("segmentedControl"));
    m_segmentedControl->setAppearance({ui::theme::hex(kControlBackground), Qt::white,
                                       ui::theme::hex(ui::theme::kAccent), Qt::white,
                                       ui::theme::font(13)});
    // Selected before the signal is connected, so this first choice cannot reach segmentSelected,
    // which uses the scroll view that does not exist yet.
    m_segmentedControl->setSelectedSegmentIndex(0);
    // At a screen width of 375 the control is 205 wide; the minimum of 60 takes over below 230.
    m_segmentedControl->setFixedSize(qMax(60, w - 170), 29);
    connect(m_segmentedControl, &platform::SegmentedControl::valueChanged, this,
            [this] { segmentSelected(); });
    navigationItem()->setTitleView(m_segmentedControl);
    navigationItem()->setBackBarButtonTitle(QString());

    m_scrollView = new platform::PagingScrollView(this);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_scrollView->setBounces(true);
    m_productController = new ProductListViewController;
    m_recommendController = new RecommendProductViewController;
    // Handed over before the pages load, so the pointer is already there when their viewDidLoad
    // runs.
    m_productController->parentnavigationController = navigationController();
    m_recommendController->parentnavigationController = navigationController();
    addChildViewController(m_productController);
    addChildViewController(m_recommendController);
    // Both pages load at once, each starting its own first page.
    m_productController->loadViewIfNeeded();
    m_recommendController->loadViewIfNeeded();
    m_scrollView->setPages({m_productController, m_recommendController});
    m_scrollView->setGeometry(rect());
    // Connected after the pages and the geometry are set, so the initial layout does not reach the
    // scroll handlers.
    connect(m_scrollView, &platform::PagingScrollView::contentOffsetChanged, this,
            [this] { scrollViewDidScroll(); });
    connect(m_scrollView, &platform::PagingScrollView::didEndDecelerating, this,
            [this] { scrollViewDidEndDecelerating(); });
}

void ProductViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    // A resize can come before viewDidLoad has created the scroll view.
    if (m_scrollView) {
        m_scrollView->setGeometry(rect());
    }
}

void ProductViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    // The end call in viewWillDisappear must use the same page name for the two to form one visit.
    kits::analytics::Analytics::shared().beginLogPageView(kPage);
}

void ProductViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    kits::analytics::Analytics::shared().endLogPageView(kPage);
}

void ProductViewController::segmentSelected() {
    const int index = m_segmentedControl->selectedSegmentIndex();
    m_scrollView->scrollToPage(index, true);
    report(index);
}

void ProductViewController::scrollViewDidScroll() {
    const int offset = m_scrollView->contentOffset();
    // With two pages the resting offsets run from 0 to one page width, so at a width of 375 both
    // -1 and 376 count as pulled too far. The flag lets a single fade start for the whole pull,
    // although this handler runs at every movement.
    if ((offset < 0 || offset > m_scrollView->width()) && !m_indicatorDimmed) {
        // Pulled past the first or last page.
        m_indicatorDimmed = true;
        fadeIndicator(kDimmedIndicator, Qt::white, kDimMs);
    }
}

// Starts from the alpha the indicator has now, so a fade that follows an unfinished one goes on
// without a jump. Halfway from 1.0 to 0.5 the alpha is 1.0 + (0.5 - 1.0) * 0.5 = 0.75. The title
// colour is not blended but set in one step by the second callback.
void ProductViewController::fadeIndicator(qreal alpha, const QColor& titleColour, int durationMs) {
    const qreal from = m_segmentedControl->indicatorAlpha();
    QPointer<platform::SegmentedControl> control(m_segmentedControl);
    platform::Animation::run(
        durationMs, control,
        [control, from, alpha](qreal t) { control->setIndicatorAlpha(from + (alpha - from) * t); },
        [control, titleColour] { control->setSelectedTitleColor(titleColour); });
}

void ProductViewController::scrollViewDidEndDecelerating() {
    // Cleared at rest so that the next pull past an end can dim the indicator again.
    m_indicatorDimmed = false;
    fadeIndicator(1.0, ui::theme::hex(ui::theme::kAccent), kUndimMs);
    // The minimum of 1 prevents a division by zero while the view has no width. At a width of 375
    // an offset of 375 gives page 1, and anything from 0 to 374 gives page 0.
    const int width = qMax(1, m_scrollView->width());
    const int index = qAbs(m_scrollView->contentOffset()) / width;
    m_segmentedControl->setSelectedSegmentIndex(index);
    report(index);
}

void ProductViewController::report(int index) {
    // Every index other than 0 is reported as the recommended page, so a third page would need its
    // own event here.
    kits::analytics::Analytics::shared().event(index == 0 ? kAllEvent : kHotEvent);
}

}  // namespace products
