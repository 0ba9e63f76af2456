/*
 * Runs a hall of three pages in which a segmented control and a paging scroll view have to agree
 * on the current page. A tapped segment enters through segmentSelected and a finished swipe
 * through pageSettled; both lead to setPage, which checks the login, records the page and passes
 * the appearance change from the old page to the new. m_selectView is the page chosen last, and
 * m_lastView trails it until that change has been passed on. After set-up, code changes the
 * segment index only with its signals blocked, so the change is not taken for a tap.
 */
#include "activities/ActivityViewController.h"

#include "activities/AddActivityViewController.h"
#include "activities/MyActivityViewController.h"
#include "activities/NewActivityViewController.h"
#include "core/Session.h"
#include "platform/Animation.h"
#include "platform/BarButtonItem.h"
#include "platform/Device.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/PagingScrollView.h"
#include "platform/SegmentedControl.h"
#include "ui/LoginGate.h"
#include "ui/Routes.h"
#include "ui/ScreenPush.h"
#include "ui/Theme.h"

namespace activities {

ActivityViewController::ActivityViewController(QWidget* parent) : platform::ViewController(parent) {
    setObjectName(QStringLiteral("ActivityViewController"));
}

ActivityViewController::~ActivityViewController() = default;

void ActivityViewController::viewDidLoad() {
    navigationItem()->setBackBarButtonTitle(QString());
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, ui::theme::hex(ui::theme::kBackground));
    setPalette(p);

    m_scrollView = new platform::PagingScrollView(this);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    // The top pixel stays free, and qMax keeps the height from going negative: a hall of height 0
    // gives 0, not -1.
    m_scrollView->setGeometry(0, 1, width(), qMax(0, height() - 1));
    m_new = new NewActivityViewController;
    m_add = new AddActivityViewController;
    m_my = new MyActivityViewController;
    // Handed over before loadViewIfNeeded runs below, so a page can already use it while it loads.
    m_new->parentnavigationController = navigationController();
    m_add->parentnavigationController = navigationController();
    // Lets the create form turn the hall to the third page after publishing.
    m_add->findViewController = this;
    m_my->parentnavigationController = navigationController();
    QList<QWidget*> pages;
    for (platform::ViewController* page : QList<platform::ViewController*>{m_new, m_add, m_my}) {
        addChildViewController(page);
        pages.append(page);
    }
    m_scrollView->setPages(pages);
    // A loop of its own, so that all three pages are in the scroll view before the first one
    // loads.
    for (platform::ViewController* page : QList<platform::ViewController*>{m_new, m_add, m_my}) {
        page->loadViewIfNeeded();
    }
    // pageSettled uses m_segments, which is made only below, so nothing in between may scroll the
    // pages.
    connect(m_scrollView, &platform::PagingScrollView::didEndDecelerating, this,
            [this] { pageSettled(); });
    connect(m_scrollView, &platform::PagingScrollView::contentOffsetChanged, this,
            [this](int offset) { offsetChanged(offset); });

    m_segments = new platform::SegmentedControl(
        {QStringLiteral("最新"), QStringLiteral("发起"), QStringLiteral("我的")});
    m_segments->setObjectName(QStringLiteral("segmentedControl"));
    const int w = platform::Device::screenSize().width();
    // Leaves 170 of the screen's width for the rest of the bar: a screen 375 wide gives a control
    // of 205.
    m_segments->setFixedSize(w - 170, 29);
    platform::SegmentedControl::Appearance look;
    look.background = Qt::white;
    look.titleColor = ui::theme::hex(ui::theme::kAccent);
    look.selectedTitleColor = Qt::white;
    look.indicatorColor = ui::theme::hex(ui::theme::kAccent);
    look.font = ui::theme::font(13);
    look.border = ui::theme::hex(ui::theme::kAccent);
    m_segments->setAppearance(look);
    // Chosen before the signal is connected, so this first selection does not run segmentSelected.
    m_segments->setSelectedSegmentIndex(0);
    connect(m_segments, &platform::SegmentedControl::valueChanged, this,
            [this](int index) { segmentSelected(index); });
    navigationItem()->setTitleView(m_segments);

    // Nothing else leads to the discover page: the hall offers it.
    auto* discover = new platform::BarButtonItem(QStringLiteral("发现"), this);
    discover->setObjectName(QStringLiteral("discoverButton"));
    connect(discover, &platform::BarButtonItem::triggered, this, [this] { findPage(); });
    navigationItem()->setRightBarButtonItem(discover);
    // Both start at the first page, so a first setPage(0) sees no change and passes no appearance
    // calls.
    m_selectView = m_new;
    m_lastView = m_new;
}

void ActivityViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    // A resize can arrive before viewDidLoad has made the scroll view.
    if (m_scrollView) {
        m_scrollView->setGeometry(0, 1, width(), qMax(0, height() - 1));
    }
}

void ActivityViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    if (platform::NavigationController* nav = navigationController()) {
        nav->setNavigationBarHidden(false, false);
    }
}

void ActivityViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    // Leaving the hall from the create form leaves the form too.
    if (m_selectView == m_add && m_add) {
        m_add->leavePage();
    }
}

// The animated scroll starts first, so setPage gets false and need not move the pages. Without a
// login, setPage goes to loginGate, which takes the pages back to the first one.
void ActivityViewController::segmentSelected(int index) {
    m_scrollView->scrollToPage(index, true);
    setPage(index, false);
}

// The whole widths scrolled give the page: an offset of 750 at width 375 is page 2. qMax avoids a
// division by zero, and a drag that springs back to the recorded page changes nothing.
void ActivityViewController::pageSettled() {
    m_segments->setIndicatorAlpha(1.0);
    const int w = qMax(1, m_scrollView->width());
    const int page = qAbs(m_scrollView->contentOffset()) / w;
    if (page != m_nowPage) {
        setPage(page, false);
    }
}

// Dims the indicator while a drag pulls beyond either end, at width 375 below 0 or above 750.
// pageSettled restores it.
void ActivityViewController::offsetChanged(int offset) {
    const int w = m_scrollView->width();
    if (m_scrollView->isDragging() && (offset < 0 || offset > 2 * w)) {
        m_segments->setIndicatorAlpha(0.5);
    }
}

// Control and pages are back at the first page before the login is presented. The jump is not
// animated, so it also ends the sight of a page that needs a login.
void ActivityViewController::loginGate() {
    m_segments->blockSignals(true);
    m_segments->setSelectedSegmentIndex(0);
    m_segments->blockSignals(false);
    m_scrollView->scrollToPage(0, false);
    ui::LoginGate::present(this);
    m_nowPage = 0;
}

// Only page 2 reads the flag. The create form passes true after publishing, when no scroll is
// under way; the callers in this class pass false because the pages are already moving or in
// place.
void ActivityViewController::setPage(int page, bool flag) {
    if (page < 0 || page > 2) {
        return;
    }
    m_segments->blockSignals(true);
    m_segments->setSelectedSegmentIndex(page);
    m_segments->blockSignals(false);
    if (page > 0 && !core::Session::shared().isLogin) {
        loginGate();
        return;
    }
    if (page == 2) {
        m_selectView = m_my;
        if (flag) {
            m_scrollView->scrollToPage(2, false);
        }
    } else if (page == 1) {
        m_selectView = m_add;
    } else {
        m_selectView = m_new;
    }
    m_nowPage = page;
    if (m_selectView != m_lastView) {
        // The create form closes its pickers when it is left; it keeps its values.
        if (m_lastView == m_add) {
            m_add->leavePage();
        }
        // Needs the old and the new page together, so m_lastView may move on only afterwards.
        passChildAppearance(m_lastView, m_selectView);
        m_lastView = m_selectView;
    }
}

// Empty until viewDidLoad has chosen the first page.
QList<platform::ViewController*> ActivityViewController::visibleChildViewControllers() const {
    if (!m_selectView) {
        return {};
    }
    return {m_selectView.data()};
}

void ActivityViewController::findPage() {
    platform::ViewController* page = ui::routes::discover();
    // Without a page from the route there is nothing to push.
    if (!page) {
        return;
    }
    page->setTitle(QStringLiteral("发现"));
    ui::ScreenPush::push(this, page);
}

}  // namespace activities
