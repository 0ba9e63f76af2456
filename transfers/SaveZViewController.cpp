/*
 * Lists the transfers held in the local database as rows and opens one row's current detail from
 * the service. Coming on screen starts the table's refresh header, whose action reads the database
 * into m_collectArr; the table callbacks then answer from that list alone. Each saved model is
 * turned into the JSON record that ShuaiTableViewCell expects. The views exist only once
 * viewDidLoad has run, and refresh() and tipBack() use them unchecked.
 */
#include "transfers/SaveZViewController.h"

#include <algorithm>

#include "core/RCDataBaseManager.h"
#include "core/Session.h"
#include "platform/Device.h"
#include "platform/NavigationController.h"
#include "platform/RefreshHeader.h"
#include "platform/TableView.h"
#include "transfers/FindInfoViewController.h"
#include "transfers/ShuaiTableViewCell.h"
#include "ui/EmptyStateView.h"
#include "ui/ScreenPush.h"
#include "ui/Theme.h"

namespace transfers {

namespace {

// A saved transfer as a list row; its status keeps the row's own colour.
QJsonObject savedRow(const core::saveDetailModel& model) {
    // A status containing "交易", such as "交易中", leaves the row's status text empty; any other
    // status is shown as saved. The keys below must match those read by
    // ShuaiTableViewCell::setInfo.
    const bool trading = model.statusStr.contains(QStringLiteral("交易"));
    return {{QStringLiteral("orderid"), model.saveOrderId},
            {QStringLiteral("c_jname"), model.userName},
            {QStringLiteral("catname"), model.titleStr},
            {QStringLiteral("i_money"), model.moneyStr},
            {QStringLiteral("proname"), model.proStr},
            {QStringLiteral("cityname"), model.cityStr},
            {QStringLiteral("statusname"), trading ? QString() : model.statusStr},
            {QStringLiteral("ctime"), model.timeStr},
            {QStringLiteral("avatar"), model.imgStr}};
}

}  // namespace

SaveZViewController::SaveZViewController(QWidget* parent)
    : platform::ViewController(parent), m_detail(this) {
    setObjectName(QStringLiteral("SaveZViewController"));
}

SaveZViewController::~SaveZViewController() = default;

void SaveZViewController::viewDidLoad() {
    // Qt paints a child widget's Window colour only with auto-fill on, and the transparent table
    // lets this grey show through.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ui::theme::hex(ui::theme::kPanelGrey));
    setPalette(palette);

    m_table = new platform::TableView(this, platform::TableView::Style::Plain);
    m_table->setObjectName(QStringLiteral("saveZhuanTableView"));
    m_table->setBackgroundColor(Qt::transparent);
    m_table->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->setGeometry(rect());
    m_table->setRefreshHeader(new platform::RefreshHeader(this, [this] { refresh(); }));

    m_empty = new ui::EmptyStateView(kEmptyText, this);
    m_empty->setObjectName(QStringLiteral("emptyState"));
    m_empty->hide();
}

void SaveZViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    // Both pointers are null until viewDidLoad, so an earlier resize reaches only the base class.
    if (m_table) {
        m_table->setGeometry(rect());
    }
    if (m_empty) {
        // The offset follows the screen's height, not the page's: on a screen 800 high it is 800 /
        // 2 - 109 = 291. tipBack() uses the same expression, so change both together.
        m_empty->placeImageCenter(width(), platform::Device::screenSize().height() / 2 - 109);
    }
}

void SaveZViewController::viewDidAppear(bool animated) {
    platform::ViewController::viewDidAppear(animated);
    appeared();
}

void SaveZViewController::appeared() {
    if (m_table && core::Session::shared().isLogin) {
        m_table->refreshHeader()->beginRefreshing();
    }
}

void SaveZViewController::refresh() {
    QList<core::saveDetailModel> saved =
        core::RCDataBaseManager::shareInstance().getALLZhuanFromDB(QString());
    // Rows read A, B, C from the database are listed C, B, A.
    std::reverse(saved.begin(), saved.end());
    // The list is replaced before reloadData(), since row count and cells are read from it, and
    // the header is released last.
    m_collectArr = saved;
    tipBack();
    m_table->reloadData();
    m_table->refreshHeader()->endRefreshing();
}

void SaveZViewController::tipBack() {
    m_empty->setVisible(m_collectArr.isEmpty());
    // In Qt isVisible() is also false while the page itself is hidden; the notice is then neither
    // placed nor raised here.
    if (m_empty->isVisible()) {
        m_empty->placeImageCenter(width(), platform::Device::screenSize().height() / 2 - 109);
        m_empty->raise();
    }
}

int SaveZViewController::numberOfRowsInSection(platform::TableView*, int) {
    return int(m_collectArr.size());
}

platform::TableViewCell* SaveZViewController::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath) {
    // The cast holds because this table is only ever given cells of this type, created just below.
    auto* cell = static_cast<ShuaiTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(ShuaiTableViewCell::kIdentifier));
    if (!cell) {
        cell = new ShuaiTableViewCell;
    }
    // value() yields a default model for a row outside the list, where at() would assert.
    cell->setInfo(savedRow(m_collectArr.value(indexPath.row)));
    return cell;
}

int SaveZViewController::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath&) {
    return ShuaiTableViewCell::kHeight;
}

void SaveZViewController::didSelectRowAtIndexPath(platform::TableView* tableView,
                                                  const platform::IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= m_collectArr.size()) {
        return;
    }
    const QString orderid = m_collectArr.at(indexPath.row).saveOrderId;
    m_detail.getData(QStringLiteral("/shuai2/detail"), {{QStringLiteral("orderid"), orderid}},
                     [this](const QJsonValue& data) {
                         auto* detail = new FindInfoViewController;
                         detail->jieZhuanStatic = QStringLiteral("MyJie");
                         // An answer that is not a JSON object becomes an empty record here. The
                         // page is filled in before it is handed over for the push.
                         detail->findInfo = data.toObject();
                         detail->pageinfo = QStringLiteral("save");
                         detail->setTitle(QStringLiteral("转单详情"));
                         ui::ScreenPush::pushFromPage(parentnavigationController, this, detail);
                     });
}

}  // namespace transfers
