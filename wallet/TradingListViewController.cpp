/*
 * Shows one tab's movements as a paged list and opens the detail of a tapped row. Loading sets up
 * the list's parameters, cells and delegate, then starts the first refresh. A tap requests the
 * detail by the row's id, and the answer either raises an alert or becomes a new screen pushed on
 * the stack the page was given. The title serves both the cells and the analytics page name.
 */
#include "wallet/TradingListViewController.h"

#include <QJsonArray>

#include "core/Global.h"
#include "core/JsonText.h"
#include "kits/analytics/Analytics.h"
#include "platform/Device.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "ui/Form.h"
#include "ui/PagedList.h"
#include "ui/ScreenPush.h"
#include "wallet/TradingInfoViewController.h"
#include "wallet/TradingTableViewCell.h"

namespace wallet {

TradingListViewController::TradingListViewController(QWidget* parent)
    : platform::ViewController(parent), m_detail(this) {
    setObjectName(QStringLiteral("TradingListViewController"));
}

TradingListViewController::~TradingListViewController() = default;

QString TradingListViewController::pageName() const {
    // The title keeps the tabs apart in the analytics, as in "TradingListView:提现". It must not
    // change while the page is showing, or the end call would name another page than the begin
    // call.
    return QStringLiteral("TradingListView:%1").arg(title());
}

void TradingListViewController::viewDidLoad() {
    ui::form::fillBackground(this);
    m_list = new ui::PagedList(kPath, core::Pager::Rule::offsetNewestFirst(), this);
    m_list->tableView()->setObjectName(QStringLiteral("tradingList"));
    // The type id is read here once, so it has to be set before the view loads.
    m_list->setParams({{QStringLiteral("typeid"), m_typeid}});
    m_list->setEmptyText(kEmptyText);
    m_list->setCellProvider([this](platform::TableView* table, const QJsonObject& record, int) {
        // The cast relies on this identifier being used for TradingTableViewCell alone. A reused
        // cell still holds another record, so setInfo runs for new and reused cells alike.
        auto* cell = static_cast<TradingTableViewCell*>(
            table->dequeueReusableCellWithIdentifier(TradingTableViewCell::kIdentifier));
        if (!cell) {
            cell = new TradingTableViewCell;
        }
        cell->setInfo(title(), record);
        return cell;
    });
    m_list->tableView()->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    m_list->tableView()->setDelegate(this);
    m_list->setGeometry(rect());
    // The tip's image sits 64 + 45 points above the screen's middle.
    m_list->setEmptyStateCenterY(platform::Device::screenSize().height() / 2 - 64 - 45);
    // Comes last, so the first request already carries the type id.
    m_list->beginRefreshing();
}

void TradingListViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    if (m_list) {
        m_list->setGeometry(rect());
    }
}

void TradingListViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    kits::analytics::Analytics::shared().beginLogPageView(pageName());
}

void TradingListViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    kits::analytics::Analytics::shared().endLogPageView(pageName());
}

int TradingListViewController::heightForRowAtIndexPath(platform::TableView*,
                                                       const platform::IndexPath&) {
    return TradingTableViewCell::kHeight;
}

void TradingListViewController::didSelectRowAtIndexPath(platform::TableView* tableView,
                                                        const platform::IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    const QJsonObject row = m_list->row(indexPath.row);
    // An empty record has no id to ask with.
    if (row.isEmpty()) {
        return;
    }
    m_detail.getData(QStringLiteral("/pay/flowdetail"),
                     {{QStringLiteral("id"), core::jsonText(row, "id")}},
                     [this](const QJsonValue& data) {
                         // An answer that is not an object turns into an empty one and so ends in
                         // the alert below. Either a headline object or a non-empty content array
                         // is enough to open the detail; a bottom alone is not.
                         const QJsonObject info = data.toObject();
                         if (!info.value(QStringLiteral("top")).isObject() &&
                             info.value(QStringLiteral("content")).toArray().isEmpty()) {
                             // Nothing the detail could show: a blank page says nothing.
                             ui::form::alert(core::kNetworkErrorText, nullptr);
                             return;
                         }
                         auto* detail = new TradingInfoViewController;
                         detail->setTitle(QStringLiteral("交易明细"));
                         // Must precede the push, since the detail builds its views from this
                         // object when it loads.
                         detail->setTradingInfo(info);
                         ui::ScreenPush::pushFromPage(parentnavigationController, this, detail);
                     });
}

}  // namespace wallet
