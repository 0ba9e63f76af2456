/*
 * Shows one paged list of transfers, either published or taken, and opens the detail page that
 * fits that side. PagedList holds the records and does the loading, while this page supplies the
 * cells, row height and tap handling. The side is fixed at construction and decides the empty
 * text, the detail page and the analytics event. Loading starts with reload(), not with the page
 * appearing.
 */
#include "transfers/ShuaiListViewController.h"

#include "core/JsonText.h"
#include "core/Pager.h"
#include "kits/analytics/Analytics.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/RefreshFooter.h"
#include "platform/TableView.h"
#include "transfers/FindInfoViewController.h"
#include "transfers/MyZhuanInfoViewController.h"
#include "transfers/ShuaiTableViewCell.h"
#include "ui/PagedList.h"
#include "ui/ScreenPush.h"

namespace transfers {

// The side comes from an exact match of the title: "转单" gives published, "接单" or anything else
// gives taken. The url is not checked against it, so callers must pass a matching pair. A later
// setTitle() does not change the side.
ShuaiListViewController::ShuaiListViewController(const QString& title, const QString& url,
                                                 QWidget* parent)
    : platform::ViewController(parent),
      m_url(url),
      m_published(title == QStringLiteral("转单")),
      m_detail(this) {
    setObjectName(QStringLiteral("ShuaiListViewController"));
    setTitle(title);
}

ShuaiListViewController::~ShuaiListViewController() = default;

platform::TableView* ShuaiListViewController::shuaiList() const {
    // Null until viewDidLoad has built the list, so callers must check it.
    return m_list ? m_list->tableView() : nullptr;
}

void ShuaiListViewController::viewDidLoad() {
    m_list = new ui::PagedList(m_url, core::Pager::Rule::offsetPages(), this);
    m_list->tableView()->setObjectName(QStringLiteral("shuaiList"));
    m_list->setEmptyText(isPublished() ? kPublishedEmpty : kTakenEmpty);
    m_list->setCellProvider([](platform::TableView* table, const QJsonObject& record, int) {
        auto* cell = static_cast<ShuaiTableViewCell*>(
            table->dequeueReusableCellWithIdentifier(ShuaiTableViewCell::kIdentifier));
        if (!cell) {
            cell = new ShuaiTableViewCell;
        }
        cell->setInfo(record);
        // A new cell hides its occupation label, so this list has to switch it on; the saved list
        // leaves it hidden.
        cell->setShowsOccupation(true);
        return cell;
    });
    m_list->tableView()->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    // The page is only the table's delegate, for height and taps; cells come through the provider
    // above.
    m_list->tableView()->setDelegate(this);
    m_list->setGeometry(rect());
}

void ShuaiListViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    if (m_list) {
        m_list->setGeometry(rect());
    }
}

void ShuaiListViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    // Begin and end must name the same page, so both use kPage.
    kits::analytics::Analytics::shared().beginLogPageView(kPage);
}

void ShuaiListViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    kits::analytics::Analytics::shared().endLogPageView(kPage);
}

void ShuaiListViewController::reload() {
    // reload() may come before the page was ever shown; loading the view first makes sure m_list
    // exists.
    loadViewIfNeeded();
    if (platform::RefreshFooter* footer = m_list->refreshFooter()) {
        // A footer that has reached the end would keep that state over the fresh first page, so it
        // is cleared before loading. The list may have no footer.
        footer->resetNoMoreData();
    }
    m_list->reload();
}

int ShuaiListViewController::heightForRowAtIndexPath(platform::TableView*,
                                                     const platform::IndexPath&) {
    return ShuaiTableViewCell::kHeight;
}

void ShuaiListViewController::didSelectRowAtIndexPath(platform::TableView* tableView,
                                                      const platform::IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    // The order id is read at the tap, so a reload of the list before the answer arrives cannot
    // change which transfer opens.
    const QString orderid = core::jsonText(m_list->row(indexPath.row), "orderid");
    const bool published = isPublished();
    m_detail.getData(
        QStringLiteral("/shuai2/detail"), {{QStringLiteral("orderid"), orderid}},
        [this, published](const QJsonValue& data) {
            platform::ViewController* detail = nullptr;
            if (published) {
                auto* own = new MyZhuanInfoViewController;
                own->setTitle(QStringLiteral("我的转单详情"));
                own->findInfo = data.toObject();
                own->pageinfo = QStringLiteral("zhuaninfo");
                own->navigationItem()->setBackBarButtonTitle(QString());
                // Counted when the answer is handled, not at the tap; the taken side does the same
                // with its own event.
                kits::analytics::Analytics::shared().event(QStringLiteral("zhuan_me_zhuan"));
                detail = own;
            } else {
                auto* taken = new FindInfoViewController;
                taken->setTitle(QStringLiteral("转单详情"));
                taken->findInfo = data.toObject();
                taken->pageinfo = QStringLiteral("jieinfo");
                kits::analytics::Analytics::shared().event(QStringLiteral("zhuan_me_jie"));
                detail = taken;
            }
            ui::ScreenPush::pushFromPage(parentnavigationController, this, detail);
        });
}

}  // namespace transfers
