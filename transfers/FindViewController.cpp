#include "transfers/FindViewController.h"

#include "core/Session.h"
#include "kits/analytics/Analytics.h"
#include "platform/Device.h"
#include "platform/NavigationItem.h"
#include "platform/NotificationCenter.h"
#include "platform/PagingScrollView.h"
#include "platform/SegmentedControl.h"
#include "transfers/AddShuaiViewController.h"
#include "transfers/FindListViewController.h"
#include "transfers/MyShuaiListViewController.h"
#include "ui/LoginGate.h"
#include "ui/Theme.h"

namespace transfers {

FindViewController::FindViewController(QWidget* parent) : platform::ViewController(parent) {
    setObjectName(QStringLiteral("FindViewController"));
}

void FindViewController::viewDidLoad() {
    navigationItem()->setBackBarButtonTitle(QString());
    setHidesBottomBarWhenPushed(true);
    const int w = platform::Device::screenSize().width();

    m_scrollView = new platform::PagingScrollView(this);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_scrollView->setBounces(true);
    m_findList = new FindListViewController;
    m_findList->parentnavigationController = navigationController();
    m_publish = new AddShuaiViewController;
    m_publish->findViewController = this;
    m_mine = new MyShuaiListViewController;
    m_mine->parentnavigationController = navigationController();
    // The pages hear of the selection through the container's own signals.
    connect(this, &FindViewController::pageDidAppear, m_mine, [this](int page) {
        if (page == 2) {
            m_mine->pageDidAppear();
        }
    });
    connect(this, &FindViewController::pageWillDisappear, m_publish, [this](int page) {
        if (page == 1) {
            m_publish->pageWillDisappear();
        }
    });
    m_pages = {m_findList, m_publish, m_mine};
    QList<QWidget*> views;
    for (const QPointer<platform::ViewController>& page : m_pages) {
        addChildViewController(page);
        page->loadViewIfNeeded();
        views.append(page);
    }
    m_scrollView->setPages(views);
    m_scrollView->setGeometry(rect());
    connect(m_scrollView, &platform::PagingScrollView::contentOffsetChanged, this,
            [this] { scrollViewDidScroll(); });
    connect(m_scrollView, &platform::PagingScrollView::didEndDecelerating, this,
            [this] { scrollViewDidEndDecelerating(); });

    m_segmentedControl = new platform::SegmentedControl(
        {QStringLiteral("接单"), QStringLiteral("转单"), QStringLiteral("我的")});
    m_segmentedControl->setObjectName(QStringLiteral("segmentedControl"));
    m_segmentedControl->setAppearance({Qt::white, ui::theme::hex(ui::theme::kAccent), Qt::white,
                                       ui::theme::hex(ui::theme::kAccent), ui::theme::font(13)});
    m_segmentedControl->setSelectedSegmentIndex(0);
    m_segmentedControl->setFixedSize(qMax(60, w - 170), 29);
    connect(m_segmentedControl, &platform::SegmentedControl::valueChanged, this,
            [this] { segmentSelected(); });
    navigationItem()->setTitleView(m_segmentedControl);

    if (pageType == QLatin1String("1")) {
        m_scrollView->scrollToPage(1, false);
        m_selectView = m_pages.at(1);
        m_nowPage = 1;
        setPage(1, false);
    } else {
        m_selectView = m_pages.at(0);
        setPage(0, false);
        m_nowPage = 0;
    }
    if (core::Session::shared().isLogin) {
        platform::NotificationCenter::defaultCenter().postNotification(
            kReloadNotification, QVariant::fromValue<QObject*>(this));
    }
}

void FindViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    if (m_scrollView) {
        m_scrollView->setGeometry(rect());
    }
}

void FindViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    kits::analytics::Analytics::shared().beginLogPageView(kPage);
}

void FindViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    kits::analytics::Analytics::shared().endLogPageView(kPage);
}

void FindViewController::select(int page) {
    if (m_selectView != m_pages.value(page)) {
        m_selectView = m_pages.value(page);
        Q_EMIT pageDidAppear(page);
    }
    m_nowPage = page;
}

void FindViewController::signInGate() {
    m_segmentedControl->blockSignals(true);
    m_segmentedControl->setSelectedSegmentIndex(0);
    m_segmentedControl->blockSignals(false);
    m_scrollView->scrollToPage(0, false);
    m_nowPage = 0;
    ui::LoginGate::present(this);
}

void FindViewController::setPage(int page, bool flag) {
    if (page < 0 || page > 2) {
        return;
    }
    m_segmentedControl->blockSignals(true);
    m_segmentedControl->setSelectedSegmentIndex(page);
    m_segmentedControl->blockSignals(false);
    if (page == 0) {
        select(0);
    } else if (!core::Session::shared().isLogin) {
        signInGate();
    } else {
        select(page);
        if (page == 2 && flag) {
            m_scrollView->scrollToPage(2, false);
        }
    }
    if (m_lastView != m_selectView) {
        if (m_lastView && m_lastView == m_pages.value(1)) {
            Q_EMIT pageWillDisappear(1);
        }
        m_lastView = m_selectView;
    }
}

void FindViewController::segmentSelected() {
    const int index = m_segmentedControl->selectedSegmentIndex();
    m_scrollView->scrollToPage(index, true);
    setPage(index, false);
}

void FindViewController::scrollViewDidScroll() {
    const int offset = m_scrollView->contentOffset();
    if (offset < 0 || offset > 2 * m_scrollView->width()) {
        // Pulled past the first or last page.
        m_segmentedControl->setIndicatorAlpha(kDimmedIndicator);
    }
}

void FindViewController::scrollViewDidEndDecelerating() {
    m_segmentedControl->setIndicatorAlpha(1.0);
    m_segmentedControl->setSelectedTitleColor(Qt::white);
    const int width = qMax(1, m_scrollView->width());
    const int index = qAbs(m_scrollView->contentOffset()) / width;
    if (index != m_nowPage) {
        setPage(index, false);
    }
}

}  // namespace transfers
