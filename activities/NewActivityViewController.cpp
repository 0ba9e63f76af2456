/*
 * Shows a paged activity list under a bar of three filter heads, with a banner carousel as the
 * table's header if the server sends banners. A tap on a head opens a picker sheet; the choice
 * comes back as its display text and is turned into a code in m_cateStatus, m_adcode or
 * m_moneyStatus. reloadData then copies the three codes into the list's parameters before it loads
 * again. Row taps and chat buttons work on the rows the list holds at that moment, so they check
 * their index against its count first.
 */
#include "activities/NewActivityViewController.h"

#include <QLabel>
#include <QTransform>

#include "activities/ActivityRecord.h"
#include "activities/ActivityRows.h"
#include "activities/NewAcTableViewCell.h"
#include "activities/NewInfoViewController.h"
#include "core/Global.h"
#include "core/JsonText.h"
#include "platform/Carousel.h"
#include "platform/Device.h"
#include "platform/ImageNamed.h"
#include "platform/IndexPath.h"
#include "platform/PageControl.h"
#include "platform/PlainLabel.h"
#include "platform/RefreshFooter.h"
#include "platform/RemoteImageView.h"
#include "platform/TableView.h"
#include "ui/BannerRoutes.h"
#include "ui/LoginGate.h"
#include "ui/PagedList.h"
#include "ui/ScreenPush.h"
#include "ui/Theme.h"
#include "ui/ZHPickView.h"

namespace activities {

namespace {

// These three lists run in parallel: entry i of each belongs to head i, in the order type, city,
// fee. A change of order or a further head has to be made in all of them, and in the range check
// of seleCtAction.
const QStringList kHeadTitles{QStringLiteral("全部类型"), QStringLiteral("全部区域"),
                              QStringLiteral("全部方式")};
const QStringList kHeadNames{QStringLiteral("typeHead"), QStringLiteral("cityHead"),
                             QStringLiteral("feeHead")};
const QStringList kPickTypes{QStringLiteral("type"), QStringLiteral("city"),
                             QStringLiteral("fangshi")};
constexpr int kBannerTurnMs = 4000;

// The texts come from categoryText, and the chosen one goes back through categoryCode, so the
// sheet has to offer them unchanged.
QStringList typeChoices() {
    QStringList list{QStringLiteral("全部类型")};
    for (const QString& code : record::categoryCodes()) {
        list.append(record::categoryText(code));
    }
    return list;
}

const QStringList kFeeChoices{QStringLiteral("全部方式"), QStringLiteral("免费"),
                              QStringLiteral("AA制")};

// Any other text, "全部方式" included, gives an empty code, which leaves moneytype without a value.
QString feeCode(const QString& text) {
    if (text == QStringLiteral("免费")) {
        return QStringLiteral("5");
    }
    if (text == QStringLiteral("AA制")) {
        return QStringLiteral("10");
    }
    return {};
}

}  // namespace

NewActivityViewController::NewActivityViewController(QWidget* parent)
    : platform::ViewController(parent), m_picker(this), m_detail(this) {
    setObjectName(QStringLiteral("NewActivityViewController"));
}

NewActivityViewController::~NewActivityViewController() = default;

void NewActivityViewController::viewDidLoad() {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    m_bar = ui::FilterBar::build(this, kHeadNames, kHeadTitles, 1, kBarHeight,
                                 [this](int head) { seleCtAction(head); });
    // The offsets keep the three kinds of view apart: the city head, i = 1, has 52 on its cell, 72
    // on its label and 62 on its arrow.
    for (int i = 0; i < m_bar.cells.size(); ++i) {
        m_bar.cells.at(i)->setProperty("tag", 51 + i);
        m_bar.labels.at(i)->setProperty("tag", 71 + i);
        m_bar.arrows.at(i)->setProperty("tag", 61 + i);
    }

    m_list = new ui::PagedList(kPath, core::Pager::Rule::withoutAction(QStringLiteral("6")), this);
    m_list->tableView()->setObjectName(QStringLiteral("activityListTableView"));
    m_list->setEmptyText(kEmptyText);
    m_list->setCellProvider(
        [this](platform::TableView* table, const QJsonObject& record, int index) {
            auto* cell = static_cast<NewAcTableViewCell*>(
                table->dequeueReusableCellWithIdentifier(NewAcTableViewCell::kIdentifier));
            if (!cell) {
                cell = new NewAcTableViewCell;
                // Done once per new cell, since a reused cell keeps its connection and a second
                // one would handle the same tap twice. The tag is looked up at the click, not
                // captured here, because the cell moves between rows.
                connect(cell->chatBtn, &QPushButton::clicked, this,
                        [this, cell] { chatWith(cell->chatTag()); });
            }
            cell->setActivity(record, index, record::listBadge(record));
            return cell;
        });
    m_list->tableView()->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    m_list->tableView()->setDelegate(this);
    // The list starts one pixel below the bar. qMax keeps its height from going negative while the
    // page is still lower than the bar.
    m_list->setGeometry(0, kBarHeight + 1, width(), qMax(0, height() - kBarHeight - 1));
    // The filter codes must be in the list before beginRefreshing asks for the first page.
    updateParams();
    // Has to exist before a banner can be tapped, as the carousel's handler opens its links
    // through it.
    m_routes = new ui::BannerRoutes(this);
    m_list->beginRefreshing();
    creatImageData();
}

void NewActivityViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    if (m_list) {
        m_list->setGeometry(0, kBarHeight + 1, width(), qMax(0, height() - kBarHeight - 1));
    }
}

// value() gives a null pointer for an index out of range, so an unknown head reads as an empty
// string.
QString NewActivityViewController::headText(int index) const {
    platform::PlainLabel* label = m_bar.labels.value(index);
    return label ? label->text() : QString();
}

// Only hands the current codes to the list; a caller that wants new rows has to load it
// afterwards, as reloadData does.
void NewActivityViewController::updateParams() {
    m_list->setParams({{QStringLiteral("citycode"), m_adcode},
                       {QStringLiteral("category"), m_cateStatus},
                       {QStringLiteral("moneytype"), m_moneyStatus}});
}

QStringList NewActivityViewController::cityChoices() {
    // Names and codes are fetched together the first time the city sheet opens and kept from then
    // on. The codes are needed later, when toobarDonBtnHaveClick looks up the chosen name.
    if (m_cities.isEmpty()) {
        const record::CityChoices choices = record::cityChoices(QStringLiteral("全部区域"));
        m_cities = choices.names;
        m_cityCodes = choices.codes;
    }
    return m_cities;
}

void NewActivityViewController::seleCtAction(int head) {
    if (head < 0 || head > 2) {
        return;
    }
    // A tap that lands while the table is being dragged is ignored, so no sheet opens over a
    // moving list.
    if (m_list->tableView()->isDragging()) {
        return;
    }
    if (m_picker.isOpen()) {
        // A tap on any head while a sheet is open only closes it.
        m_picker.close();
        return;
    }
    // m_pickType tells toobarDonBtnHaveClick which filter the answer is for, and m_openHead tells
    // toobarBackBtnHaveClick which arrow to turn back.
    m_pickType = kPickTypes.at(head);
    m_openHead = head;
    const QStringList choices =
        head == TypeHead ? typeChoices() : (head == CityHead ? cityChoices() : kFeeChoices);
    ui::ZHPickView* sheet = ui::ZHPickView::initPickviewWithArray(choices, false);
    sheet->setPickViewColer(Qt::white);
    sheet->setTintColor(ui::theme::hex(ui::theme::kAccent));
    m_picker.open(sheet, this);
    turnArrow(head, true);
}

void NewActivityViewController::turnArrow(int head, bool open) {
    if (QLabel* arrow = m_bar.arrows.value(head)) {
        // Starts from the stored picture each time, so turns do not add up: open shows it rotated
        // by 180 degrees, closed shows it as it is.
        QPixmap image = platform::imageNamed(QStringLiteral("right")).scaled(8, 4);
        if (open) {
            image = image.transformed(QTransform().rotate(180));
        }
        arrow->setPixmap(image);
        arrow->setProperty("turned", open);
    }
}

void NewActivityViewController::closePick() {
    m_picker.close();
}

void NewActivityViewController::toobarBackBtnHaveClick() {
    // The arrow is turned before m_openHead is reset, as the index is needed for it. A second call
    // does nothing, because turnArrow finds no arrow for -1.
    turnArrow(m_openHead, false);
    m_openHead = -1;
}

void NewActivityViewController::setHead(int head, const QString& text) {
    if (platform::PlainLabel* label = m_bar.labels.value(head)) {
        label->setText(text);
    }
}

void NewActivityViewController::toobarDonBtnHaveClick(ui::ZHPickView*,
                                                      const QString& resultString) {
    // Copied before the sheet closes, so the branches below do not depend on what closing does to
    // the page's state.
    const QString type = m_pickType;
    m_picker.close();
    if (type == QLatin1String("type")) {
        m_cateStatus = record::categoryCode(resultString);
        // Picking the text the head already shows returns here, before reloadData, so the list is
        // not fetched again for an unchanged filter. The other two branches do the same.
        if (headText(TypeHead) == resultString) {
            return;
        }
        setHead(TypeHead, resultString);
    } else if (type == QLatin1String("city")) {
        if (headText(CityHead) == resultString) {
            return;
        }
        setHead(CityHead, resultString);
        // Looks the name up in the map that cityChoices filled; a name without an entry gives an
        // empty code.
        m_adcode = m_cityCodes.value(resultString);
    } else if (type == QLatin1String("fangshi")) {
        m_moneyStatus = feeCode(resultString);
        if (headText(FeeHead) == resultString) {
            return;
        }
        setHead(FeeHead, resultString);
    } else {
        // An unknown picker type changes no filter and loads nothing.
        return;
    }
    reloadData();
}

void NewActivityViewController::reloadData() {
    // The new codes go in first, since the load below has to use them. The footer is then cleared
    // of a "no more data" state that belonged to the old filter and would hold back further pages.
    updateParams();
    if (platform::RefreshFooter* footer = m_list->refreshFooter()) {
        footer->resetNoMoreData();
    }
    m_list->reload();
}

int NewActivityViewController::heightForRowAtIndexPath(platform::TableView*,
                                                       const platform::IndexPath&) {
    return NewAcTableViewCell::kHeight;
}

void NewActivityViewController::didSelectRowAtIndexPath(platform::TableView* tableView,
                                                        const platform::IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    // No login is asked for here, unlike in chatWith; a row the list no longer holds is ignored.
    if (indexPath.row < 0 || indexPath.row >= m_list->count()) {
        return;
    }
    const QJsonObject row = m_list->row(indexPath.row);
    m_detail.getData(QStringLiteral("/activity/detail"),
                     {{QStringLiteral("aid"), core::jsonText(row, "aid")}},
                     [this](const QJsonValue& data) {
                         // The page is built when the answer arrives, not at the tap. toObject()
                         // gives an empty object if the data is not one.
                         auto* detail = new NewInfoViewController;
                         detail->setFindInfo(data.toObject());
                         // Marks the detail as opened from this list; MyListViewController passes
                         // "mydetail" for its own.
                         detail->setChuanStr(QStringLiteral("listdetail"));
                         detail->setTitle(QStringLiteral("活动详情"));
                         ui::ScreenPush::pushFromPage(parentnavigationController, this, detail);
                     });
}

void NewActivityViewController::chatWith(int tag) {
    if (!ui::LoginGate::require(this)) {
        return;
    }
    // The list may have changed since the row was drawn: only a row it holds opens a chat.
    const int index = tag - NewAcTableViewCell::kChatTag;
    // Tag 1004 gives index 4, which a list that now has four rows does not hold, so nothing opens.
    if (index < 0 || index >= m_list->count()) {
        return;
    }
    rows::chatWithOrganiser(this, parentnavigationController, m_list->row(index));
}

void NewActivityViewController::creatImageData() {
    // The banners are extra: a failure leaves the list without them.
    core::Global::getData(
        QStringLiteral("/activity/focus"), {}, this,
        [this](const QJsonValue& data) {
            // Both lists are cleared and refilled side by side, because the carousel's page index
            // is used to find the entry in m_bannerInfo. A banner with a blank image address still
            // takes its place in both, or later taps would open the wrong entry.
            m_bannerImages.clear();
            m_bannerInfo = QJsonArray();
            for (const QJsonValue& value : data.toObject().value(QLatin1String("list")).toArray()) {
                const QJsonObject banner = value.toObject();
                m_bannerImages.append(core::jsonText(banner, "img"));
                m_bannerInfo.append(QJsonObject{{"url", banner.value(QLatin1String("url"))},
                                                {"type", banner.value(QLatin1String("type"))},
                                                {"title", banner.value(QLatin1String("title"))}});
            }
            // With no banners the table is left without this header, rather than with an empty
            // one.
            if (!m_bannerImages.isEmpty()) {
                creatScrllImage();
            }
        },
        [](const QString&) {});
}

void NewActivityViewController::creatScrllImage() {
    const int w = platform::Device::screenSize().width();
    // The fraction is cut off: on a screen 375 wide, 176.25 becomes 176, and the header is 186
    // high with 10 pixels free below the carousel.
    const int bannerHeight = int(w * 0.47);
    // Made without a parent and handed to the table at the end, once it is sized and filled.
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("bannerHeader"));
    header->resize(w, bannerHeight + 10);
    m_banner = new platform::Carousel(header);
    m_banner->setObjectName(QStringLiteral("banner"));
    m_banner->setGeometry(0, 0, w, bannerHeight);
    QList<QWidget*> pages;
    const QImage placeholder = platform::imageNamed(QStringLiteral("placeholder")).toImage();
    for (const QString& address : m_bannerImages) {
        auto* page = new platform::RemoteImageView;
        page->setObjectName(QStringLiteral("bannerImage"));
        page->setContentMode(platform::RemoteImageView::ContentMode::ScaleAspectFill);
        const QUrl url(address);
        // An address that mayOpen refuses is not loaded. Its page still goes in with the
        // placeholder, which keeps the page numbers in step with m_bannerInfo.
        if (ui::BannerRoutes::mayOpen(url)) {
            page->setImageURL(url, placeholder);
        } else {
            page->setImage(placeholder);
        }
        pages.append(page);
    }
    m_banner->setPages(pages);
    // A single banner has nothing to turn to, so the page dots are hidden and the interval is 0
    // instead of 4000 ms.
    m_banner->pageControl()->setVisible(pages.size() > 1);
    m_banner->setAutoScrollInterval(pages.size() > 1 ? kBannerTurnMs : 0);
    connect(m_banner, &platform::Carousel::tapped, this, [this](int index) {
        // The entry is looked up at the tap, and an index outside the current m_bannerInfo opens
        // nothing.
        if (index >= 0 && index < m_bannerInfo.size()) {
            m_routes->open(m_bannerInfo.at(index).toObject());
        }
    });
    m_list->tableView()->setTableHeaderView(header);
}

}  // namespace activities
