/*
 * Puts the request forms and the records side by side in a scroll view and moves between them
 * through a segmented control in the navigation bar. Both pages are created and loaded together,
 * so their observers exist before the first switch. A tap on the control runs segmentSelected,
 * which asks for a sign-in before the records, while the kJumpToSegment notification runs
 * jumpIndex, which moves there directly. Both tell the lists to read again by posting
 * kNeedRefresh.
 */
#include "valuation/evaluationViewController.h"

#include "core/Session.h"
#include "platform/Device.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/NotificationCenter.h"
#include "platform/PagingScrollView.h"
#include "platform/SegmentedControl.h"
#include "ui/Form.h"
#include "ui/LoginGate.h"
#include "ui/Theme.h"
#include "valuation/ValuationNotifications.h"
#include "valuation/evaluationResultViewController.h"
#include "valuation/roomInfoViewController.h"

namespace valuation {

evaluationViewController::evaluationViewController(QWidget* parent)
    : platform::ViewController(parent) {
    setObjectName(QStringLiteral("evaluationViewController"));
}

void evaluationViewController::viewDidLoad() {
    setTitle(QStringLiteral("评估"));
    setHidesBottomBarWhenPushed(true);
    ui::form::fillBackground(this);
    const int w = platform::Device::screenSize().width();

    m_segmentedControl =
        new platform::SegmentedControl({QStringLiteral("评估房产"), QStringLiteral("评估记录")});
    m_segmentedControl->setObjectName(QStringLiteral("segmentedControl"));
    m_segmentedControl->setAppearance({Qt::white, ui::theme::hex(ui::theme::kAccent), Qt::white,
                                       ui::theme::hex(ui::theme::kAccent), ui::theme::font(13)});
    m_segmentedControl->setSelectedSegmentIndex(0);
    // Leaves 170 pixels of the bar free but never goes below 60: a width of 375 gives 205, a width
    // of 200 gives 60 instead of 30.
    m_segmentedControl->setFixedSize(qMax(60, w - 170), 29);
    // Connected after the starting index is set, so that first selection cannot run
    // segmentSelected.
    connect(m_segmentedControl, &platform::SegmentedControl::valueChanged, this,
            [this] { segmentSelected(); });
    navigationItem()->setTitleView(m_segmentedControl);

    m_scrollView = new platform::PagingScrollView(this);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    // Pages change only through the segmented control.
    m_scrollView->setScrollEnabled(false);
    m_firstView = new roomInfoViewController;
    m_firstView->parentnavigationController = navigationController();
    m_secondView = new evaluationResultViewController;
    // Must come before loadViewIfNeeded below: the records screen copies this pointer into its
    // lists while its view loads.
    m_secondView->parentnavigationController = navigationController();
    addChildViewController(m_firstView);
    addChildViewController(m_secondView);
    m_firstView->loadViewIfNeeded();
    // Loading the records now also loads their lists, so a kNeedRefresh posted on the first switch
    // finds them listening.
    m_secondView->loadViewIfNeeded();
    m_scrollView->setPages({m_firstView, m_secondView});
    m_scrollView->setGeometry(rect());

    // The handler uses the control and the scroll view without checking them, so it is registered
    // once both exist.
    platform::NotificationCenter::defaultCenter().addObserver(this, notifications::kJumpToSegment,
                                                              [this](const auto&) { jumpIndex(); });
}

void evaluationViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    // From now on no back button of the application shows a title.
    platform::NavigationBar::appearance().hidesBackTitles = true;
    navigationItem()->setBackBarButtonTitle(QStringLiteral(" "));
}

void evaluationViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    if (m_scrollView) {
        m_scrollView->setGeometry(rect());
    }
}

void evaluationViewController::segmentSelected() {
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    // Sent before any move, whichever segment was chosen, so the certificate form ends its editing
    // and no keyboard stays up over the records or the sign-in.
    center.postNotification(notifications::kCancelEdit);
    if (m_segmentedControl->selectedSegmentIndex() == 0) {
        m_scrollView->scrollToPage(0, true);
        return;
    }
    if (core::Session::shared().isLogin) {
        m_scrollView->scrollToPage(1, true);
        center.postNotification(notifications::kNeedRefresh);
        return;
    }
    // Signed out: the control shows the forms again, the page stays, and the sign-in comes up.
    m_segmentedControl->blockSignals(true);
    // Signals are blocked around this change because it would otherwise count as a new selection
    // and run segmentSelected again from within itself.
    m_segmentedControl->setSelectedSegmentIndex(0);
    m_segmentedControl->blockSignals(false);
    ui::LoginGate::present(this);
}

// Blocking the signals keeps segmentSelected out of this path. It would post kNeedRefresh a second
// time for a signed-in user, and for a signed-out one it would put the control back on the forms
// and present the sign-in.
void evaluationViewController::jumpIndex() {
    m_segmentedControl->blockSignals(true);
    m_segmentedControl->setSelectedSegmentIndex(1);
    m_segmentedControl->blockSignals(false);
    m_scrollView->scrollToPage(1, true);
    // A request just sent: the records show it, whether or not they were read before.
    if (core::Session::shared().isLogin) {
        platform::NotificationCenter::defaultCenter().postNotification(notifications::kNeedRefresh);
    }
}

}  // namespace valuation
