/*
 * Shows a paged list of transfer records under three filter menus, and opens the detail of a
 * tapped row. A tap on a menu opens a picker sheet and notes in m_openMenu which menu it serves;
 * the sheet's answer becomes filter codes in the members, which updateParams hands to the list
 * before it reloads. A row tap goes through the sign-in gate, then a detail request, and its reply
 * builds the screen that is pushed on the container's navigation controller. The list is created
 * in viewDidLoad and must exist before updateParams or reloadData runs.
 */
#include "transfers/FindListViewController.h"

#include <QJsonArray>
#include <QLabel>
#include <QTransform>

#include "core/JsonText.h"
#include "core/Session.h"
#include "kits/analytics/Analytics.h"
#include "platform/BarButtonItem.h"
#include "platform/Device.h"
#include "platform/ImageNamed.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/NotificationCenter.h"
#include "platform/PlainLabel.h"
#include "platform/RefreshFooter.h"
#include "platform/TableView.h"
#include "platform/TapRecognizer.h"
#include "transfers/FindViewController.h"
#include "transfers/ShuaiTableViewCell.h"
#include "ui/FilterBar.h"
#include "ui/LoginGate.h"
#include "ui/PagedList.h"
#include "ui/Routes.h"
#include "ui/ScreenPush.h"
#include "ui/Theme.h"
#include "ui/ZHPickView.h"

namespace transfers {

namespace {

// This list and the two below are indexed by the Menu enum, so all three must keep the order
// status, business, area.
const QStringList kMenuTitles{QStringLiteral("全部状态"), QStringLiteral("全部业务"),
                              QStringLiteral("全部区域")};
const QStringList kPickTypes{QStringLiteral("type"), QStringLiteral("diya"),
                             QStringLiteral("city")};
const QStringList kMenuNames{QStringLiteral("statusMenu"), QStringLiteral("businessMenu"),
                             QStringLiteral("areaMenu")};

// entry is the UTF-8 text shown in the sheet and matched on its return; status is the ASCII code
// sent for it.
struct StatusEntry {
    const char* entry;
    const char* status;
};
// The filter uses the detail's status coding.
const StatusEntry kStatuses[] = {{"全部状态", "0"}, {"可交易", "20"}, {"已完结", "30"}};

}  // namespace

// No view is built here: m_list stays null until viewDidLoad, which is why requirementList and
// resizeEvent test it.
FindListViewController::FindListViewController(QWidget* parent)
    : platform::ViewController(parent),
      m_types(QStringLiteral("全部业务")),
      m_typeRequest(this),
      m_detailRequest(this),
      m_picker(this) {
    setObjectName(QStringLiteral("FindListViewController"));
}

FindListViewController::~FindListViewController() = default;

// The table's order is the order of the entries in the sheet.
QStringList FindListViewController::statusEntries() {
    QStringList list;
    for (const StatusEntry& s : kStatuses) {
        list.append(QString::fromUtf8(s.entry));
    }
    return list;
}

// Matches the whole text exactly: "可交易" gives "20". The empty result for an unknown entry makes
// the Done handler leave the filter as it was.
QString FindListViewController::statusFor(const QString& entry) {
    for (const StatusEntry& s : kStatuses) {
        if (entry == QString::fromUtf8(s.entry)) {
            return QString::fromLatin1(s.status);
        }
    }
    return {};
}

platform::TableView* FindListViewController::requirementList() const {
    return m_list ? m_list->tableView() : nullptr;
}

void FindListViewController::viewDidLoad() {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    buildBar();

    m_list = new ui::PagedList(kPath, core::Pager::Rule::offsetPages(), this);
    m_list->tableView()->setObjectName(QStringLiteral("requirementList"));
    m_list->setEmptyText(kEmptyText);
    m_list->setCellProvider([](platform::TableView* table, const QJsonObject& record, int) {
        // The cast holds because cells under this identifier are created just below as
        // ShuaiTableViewCell; a null from the queue passes through it unchanged.
        auto* cell = static_cast<ShuaiTableViewCell*>(
            table->dequeueReusableCellWithIdentifier(ShuaiTableViewCell::kIdentifier));
        if (!cell) {
            cell = new ShuaiTableViewCell;
        }
        // Runs for new and reused cells alike, so a reused cell does not keep the record of its
        // former row.
        cell->setInfo(record);
        return cell;
    });
    m_list->tableView()->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    m_list->tableView()->setDelegate(this);
    // The list starts one pixel below the bar. qMax stops a negative height while the page is
    // small: at a height of 40, 40 - 45 - 1 is -6 and becomes 0. resizeEvent repeats this formula,
    // so change both together.
    m_list->setGeometry(0, kBarHeight + 1, width(), qMax(0, height() - kBarHeight - 1));
    // The filters must be in place before beginRefreshing asks for the first page.
    updateParams();

    auto* mine = new platform::BarButtonItem(QStringLiteral("我的单子"), this);
    connect(mine, &platform::BarButtonItem::triggered, this, [this] { myshuai(); });
    navigationItem()->setRightBarButtonItem(mine);

    // A take, a completion or a publication changes rows shown here, as it does "我的"'s
    // lists: they are read again in place, under the same filters. A container's notice as it
    // opens changes nothing (this list's first page is on its way then).
    platform::NotificationCenter::defaultCenter().addObserver(
        this, FindViewController::kReloadNotification,
        [this](const platform::Notification& notice) {
            // The cast gives null when the notice carries no object or one of another class, so
            // those notices reread the list and only a container's own is passed over.
            if (!qobject_cast<FindViewController*>(notice.object.value<QObject*>())) {
                m_list->rereadQuietly();
            }
        });

    // The type list and the first page load independently; rows do not wait for the business menu.
    getProductType();
    m_list->beginRefreshing();
}

void FindListViewController::buildBar() {
    m_bar = ui::FilterBar::build(this, kMenuNames, kMenuTitles, 1, kBarHeight,
                                 [this](int menu) { seleCtAction(menu); });
}

void FindListViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    // A resize can arrive before viewDidLoad has created the list.
    if (m_list) {
        m_list->setGeometry(0, kBarHeight + 1, width(), qMax(0, height() - kBarHeight - 1));
    }
}

void FindListViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    // Paired with endLogPageView in viewWillDisappear; both must use the same page name.
    kits::analytics::Analytics::shared().beginLogPageView(kPage);
}

void FindListViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    kits::analytics::Analytics::shared().endLogPageView(kPage);
}

void FindListViewController::updateParams() {
    // Filters not yet chosen go in as empty strings.
    m_list->setParams({{QStringLiteral("status"), m_status},
                       {QStringLiteral("catbigk"), m_catbigk},
                       {QStringLiteral("catk"), m_catk},
                       {QStringLiteral("adcode"), m_adcode}});
}

void FindListViewController::getProductType() {
    // A failure keeps the menu it had (its alert is the form request's).
    m_typeRequest.getData(QStringLiteral("/quick2/getproducttype"), {},
                          [this](const QJsonValue& data) {
                              // A reply whose "list" is missing or not an array reaches load as an
                              // empty array.
                              m_types.load(data.toObject().value(QLatin1String("list")).toArray());
                          });
}

void FindListViewController::seleCtAction(int menu) {
    // Keeps the index within kPickTypes, whose at() does not accept one out of range.
    if (menu < 0 || menu > 2) {
        return;
    }
    if (requirementList() && requirementList()->isDragging()) {
        return;  // a finger on the moving list
    }
    if (m_picker.isOpen()) {
        // A second tap closes the open sheet; the next one opens a sheet.
        m_picker.close();
        return;
    }
    m_pickType = kPickTypes.at(menu);
    // Set before the sheet opens, because the Done and Back handlers learn from it which menu they
    // serve.
    m_openMenu = menu;
    ui::ZHPickView* picker = nullptr;
    if (menu == StatusMenu) {
        picker = ui::ZHPickView::initPickviewWithArray(statusEntries(), false);
    } else if (menu == BusinessMenu) {
        picker = ui::ZHPickView::initPickviewWithArray(m_types.productType(), false);
    } else {
        picker =
            ui::ZHPickView::initPickviewWithPlistName(QStringLiteral("city"), false, false, true);
    }
    picker->setPickViewColer(Qt::white);
    picker->setTintColor(ui::theme::hex(ui::theme::kAccent));
    m_picker.open(picker, this);
    turnArrow(menu, true);
}

void FindListViewController::turnArrow(int menu, bool open) {
    // value() gives null for an index without an arrow, such as the -1 that m_openMenu holds when
    // no sheet is open, so the call then does nothing.
    if (QLabel* arrow = m_bar.arrows.value(menu)) {
        // Starts from the unturned image each time, so repeated calls do not add up rotations.
        QPixmap image = platform::imageNamed(QStringLiteral("right")).scaled(8, 4);
        if (open) {
            image = image.transformed(QTransform().rotate(180));
        }
        arrow->setPixmap(image);
        arrow->setProperty("turned", open);
    }
}

void FindListViewController::closePick() {
    m_picker.close();
}

// Puts the page back to "no menu open". Closing the sheet from the Done handler ends up here too.
void FindListViewController::toobarBackBtnHaveClick() {
    turnArrow(m_openMenu, false);
    m_openMenu = -1;
}

void FindListViewController::toobarDonBtnHaveClick(ui::ZHPickView*, const QString& resultString) {
    // Copied first, because closing the sheet resets m_openMenu to -1 and no branch below would
    // match.
    const int menu = m_openMenu;
    m_picker.close();  // hides the mask and turns the arrow back
    auto& analytics = kits::analytics::Analytics::shared();
    if (menu == StatusMenu) {
        analytics.event(QStringLiteral("jie_filter_state"), resultString);
        const QString status = statusFor(resultString);
        if (status.isEmpty()) {
            return;
        }
        // Stored before the label is compared, so the code goes out with the next updateParams
        // even when this choice causes no reload.
        m_status = status;
        if (m_bar.labels.at(StatusMenu)->text() == resultString) {
            return;  // the status already shown
        }
        m_bar.labels.at(StatusMenu)->setText(resultString);
        reloadData();
    } else if (menu == BusinessMenu) {
        analytics.event(QStringLiteral("jie_filter_profession"), resultString);
        if (m_types.isEmpty()) {
            return;  // no type list yet: nothing to choose from
        }
        // One choice supplies the label and both category codes, so the three are replaced
        // together and cannot mix two business types.
        const core::ProductTypeMenu::Choice choice = m_types.choose(resultString);
        m_bar.labels.at(BusinessMenu)->setText(choice.label);
        m_catbigk = choice.catbigk;
        m_catk = choice.catsmallk;
        reloadData();
    } else if (menu == AreaMenu) {
        // The area sheet answers with province, its code, city and its code, joined by "##".
        // "P##1##C##2" filters by "2" and shows "C"; "P##1" has no city, so it filters by "1" and
        // shows "P". value() turns missing parts into empty strings.
        const QStringList parts = resultString.split(QStringLiteral("##"));
        const QString province = parts.value(0);
        const QString provinceCode = parts.value(1);
        const QString city = parts.value(2);
        const QString cityCode = parts.value(3);
        analytics.event(QStringLiteral("jie_filter_location"),
                        QStringLiteral("%1 %2").arg(province, city));
        // The "whole area" entry, like an empty city, widens the filter to the province.
        if (city == QStringLiteral("全部区域") || city.isEmpty()) {
            m_adcode = provinceCode;
            m_bar.labels.at(AreaMenu)->setText(province);
        } else {
            m_adcode = cityCode;
            m_bar.labels.at(AreaMenu)->setText(city);
        }
        reloadData();
    }
}

// The new filters go in before the reload that sends them. The footer's end-of-list mark belongs
// to the former filters, whose last page says nothing about the new ones, so it is cleared as
// well.
void FindListViewController::reloadData() {
    updateParams();
    if (platform::RefreshFooter* footer = m_list->refreshFooter()) {
        footer->resetNoMoreData();
    }
    m_list->reload();
}

int FindListViewController::heightForRowAtIndexPath(platform::TableView*,
                                                    const platform::IndexPath&) {
    return ShuaiTableViewCell::kHeight;
}

void FindListViewController::push(platform::ViewController* screen) {
    ui::ScreenPush::pushFromPage(parentnavigationController, this, screen);
}

void FindListViewController::didSelectRowAtIndexPath(platform::TableView* tableView,
                                                     const platform::IndexPath& indexPath) {
    // Logged ahead of the sign-in gate, so taps by signed-out users count too.
    kits::analytics::Analytics::shared().event(QStringLiteral("jie_product_detail"));
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (!ui::LoginGate::require(this)) {
        return;
    }
    const QJsonObject row = m_list->row(indexPath.row);
    // Decided from the tapped row now and captured by value, so a list reread while the detail is
    // on its way cannot change which screen opens.
    const bool own = core::jsonText(row, "c_userid") == core::Session::shared().userId();
    m_detailRequest.getData(
        QStringLiteral("/shuai2/detail"),
        {{QStringLiteral("orderid"), core::jsonText(row, "orderid")}},
        [this, own](const QJsonValue& data) {
            platform::ViewController* detail = nullptr;
            if (own) {
                detail = ui::routes::myZhuanInfo(data.toObject(), QStringLiteral("zhuaninfo"));
                // A null screen from the route means nothing is pushed and the list stays in
                // front; the other branch does the same.
                if (!detail) {
                    return;
                }
                detail->setTitle(QStringLiteral("我的转单详情"));
                detail->navigationItem()->setBackBarButtonTitle(QString());
                kits::analytics::Analytics::shared().event(QStringLiteral("zhuan_me_zhuan"));
            } else {
                detail = ui::routes::findInfo(data.toObject(), QStringLiteral("qianginfo"));
                if (!detail) {
                    return;
                }
                detail->setTitle(QStringLiteral("转单详情"));
            }
            push(detail);
        });
}

void FindListViewController::myshuai() {
    // The gate comes before the screen is built, so a signed-out user does not cause one to be
    // created.
    if (!ui::LoginGate::require(this)) {
        return;
    }
    platform::ViewController* screen = ui::routes::myShuaiList();
    if (!screen) {
        return;
    }
    screen->setTitle(QStringLiteral("我的单子"));
    push(screen);
}

void FindListViewController::addshuai() {
    platform::ViewController* screen = ui::routes::addShuai();
    // With no screen from the route there is nothing to title or push, and the current page stays.
    if (!screen) {
        return;
    }
    screen->setTitle(QStringLiteral("我要转单"));
    push(screen);
}

}  // namespace transfers
