/*
 * Puts two order screens side by side as pages of one scroll view and switches between them with a
 * segmented control in the navigation bar. viewDidLoad creates and loads the child screens, hands
 * them over as pages and then builds the control, whose changes scroll to the matching page. Both
 * pages are loaded up front, so switching only scrolls.
 */
#include "orders/AllOrderViewController.h"

#include "orders/OrderViewController.h"
#include "platform/Device.h"
#include "platform/NavigationItem.h"
#include "platform/PagingScrollView.h"
#include "platform/SegmentedControl.h"
#include "ui/Routes.h"
#include "ui/Theme.h"

namespace orders {

AllOrderViewController::AllOrderViewController(QWidget* parent) : platform::ViewController(parent) {
    setObjectName(QStringLiteral("AllOrderViewController"));
    setHidesBottomBarWhenPushed(true);
}

// Creates the view on first use. resizeEvent tests m_scrollView directly instead, so an early
// resize does not create it.
platform::PagingScrollView* AllOrderViewController::scrollView() {
    if (!m_scrollView) {
        m_scrollView = new platform::PagingScrollView(this);
        m_scrollView->setObjectName(QStringLiteral("scrollView"));
        m_scrollView->setBounces(false);
        // With scrolling by hand off, the page follows the segmented control, and nothing has to
        // bring the selected segment back in step after a swipe.
        m_scrollView->setScrollEnabled(false);
        m_scrollView->setAutoFillBackground(true);
        QPalette palette = m_scrollView->palette();
        palette.setColor(QPalette::Window, ui::theme::hex(ui::theme::kGroupedBackground));
        m_scrollView->setPalette(palette);
    }
    return m_scrollView;
}

void AllOrderViewController::viewDidLoad() {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ui::theme::listGrey());
    setPalette(palette);
    navigationItem()->setBackBarButtonTitle(QString());

    m_loan = new OrderViewController;
    m_insurance = ui::routes::insuranceOrders();
    addChildViewController(m_loan);
    if (m_insurance) {
        addChildViewController(m_insurance);
    }
    // Loaded after being attached, so the child's own setup already runs with this screen as its
    // parent.
    m_loan->loadViewIfNeeded();
    // The order in this list fixes the page numbers segmentSelected uses: loans are 0 and
    // insurance, when its route gives a screen, is 1.
    QList<QWidget*> pages{m_loan};
    if (m_insurance) {
        m_insurance->loadViewIfNeeded();
        pages.append(m_insurance);
    }
    scrollView()->setPages(pages);

    const int w = platform::Device::screenSize().width();
    m_segmentedControl =
        new platform::SegmentedControl({QStringLiteral("贷款订单"), QStringLiteral("保险订单")});
    m_segmentedControl->setObjectName(QStringLiteral("segmentedControl"));
    // White with purple titles and a purple border; the chosen title white on purple.
    m_segmentedControl->setTintColor(ui::theme::hex(ui::theme::kAccent));
    m_segmentedControl->setFont(ui::theme::font(13));
    m_segmentedControl->setSelectedSegmentIndex(0);
    // The width is the screen's less 170, but at least 60: a screen of 375 gives 205, and one
    // narrower than 230 gives 60.
    m_segmentedControl->setFixedSize(qMax(60, w - 170), 29);
    connect(m_segmentedControl, &platform::SegmentedControl::valueChanged, this,
            [this] { segmentSelected(); });
    navigationItem()->setTitleView(m_segmentedControl);
    // The top point stays free. The lower bound keeps a view of height 0 from asking for a height
    // of -1; resizeEvent uses the same formula.
    m_scrollView->setGeometry(0, 1, width(), qMax(0, height() - 1));
}

void AllOrderViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    if (m_scrollView) {
        m_scrollView->setGeometry(0, 1, width(), qMax(0, height() - 1));
    }
}

void AllOrderViewController::reloadData() {
    // Before viewDidLoad there is no loan screen, and the call does nothing. The insurance page is
    // not reloaded from here.
    if (m_loan) {
        m_loan->reloadData();
    }
}

void AllOrderViewController::segmentSelected() {
    // Any index other than 1 leads to the first page, including one that stands for no selection.
    scrollView()->scrollToPage(m_segmentedControl->selectedSegmentIndex() == 1 ? 1 : 0, true);
}

}  // namespace orders
