/*
 * Builds the modal city chooser and answers its table from two arrays: m_dataSrouce holds the
 * sections, with the located city at index 0, and m_searchData is a flat list of matches. The flag
 * m_isSearch picks the one on show, and the counting methods, cityAt and the header text must all
 * follow it, or rows and contents drift apart. viewDidLoad fills the sections before it attaches
 * itself as data source; typing flips the flag and refills the matches. A tapped row goes through
 * cityAt to choose, which updates the session and the stored defaults, sends the city code and
 * closes.
 */
#include "home/LocationViewController.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>

#include "core/CityChange.h"
#include "core/JsonText.h"
#include "core/Session.h"
#include "kits/analytics/Analytics.h"
#include "platform/AlertView.h"
#include "platform/ImageNamed.h"
#include "platform/PlainLabel.h"
#include "platform/SearchBar.h"
#include "platform/SectionIndexBar.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "platform/UserDefaults.h"
#include "ui/Theme.h"

namespace home {

namespace {

const QString kLocationPageName = QStringLiteral("LocationView");
const QString kCityCellId = QStringLiteral("cityCell");
constexpr int kCityHeaderHeight = 28;

// A missing key is not caught here: it reaches jsonText as an undefined JSON value.
QString cityText(const QJsonObject& object, const char* key) {
    return core::jsonText(object.value(QLatin1String(key)));
}

}  // namespace

LocationViewController::LocationViewController(QWidget* parent) : ViewController(parent) {
    setObjectName(QStringLiteral("LocationViewController"));
    setTitle(QStringLiteral("当前城市"));
}

void LocationViewController::viewDidLoad() {
    // A child widget fills itself with its palette's Window colour only when autofill is on, so
    // the white needs both settings.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    // The chooser's own bar: it is presented without a navigation controller.
    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("locationBar"));
    // A bare QWidget needs this attribute to draw the border from its style sheet. The
    // #locationBar selector relies on the object name set above and keeps the border off the child
    // widgets.
    m_bar->setAttribute(Qt::WA_StyledBackground);
    m_bar->setStyleSheet(QStringLiteral("#locationBar { background: white;"
                                        " border-bottom: 1px solid %1; }")
                             .arg(ui::theme::css(ui::theme::kHairline)));
    auto* barTitle = new platform::PlainLabel(m_bar);
    barTitle->setObjectName(QStringLiteral("barTitle"));
    barTitle->setText(QStringLiteral("当前城市"));
    barTitle->setFont(ui::theme::systemFont(17));
    barTitle->setAlignment(Qt::AlignCenter);
    // Leaves 100 on the left for the cancel button and as much on the right, so the title stays
    // centred: 100 + 175 + 100 = 375. resizeEvent recomputes it for other widths.
    barTitle->setGeometry(100, 20, 175, 44);
    m_cancel = new QPushButton(QStringLiteral("取消"), m_bar);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setAccessibleName(QStringLiteral("取消"));
    m_cancel->setIcon(QIcon(platform::imageNamed(QStringLiteral("right"))));
    m_cancel->setFont(ui::theme::systemFont(15));
    m_cancel->setStyleSheet(QStringLiteral(
        "QPushButton { color: black; border: none; background: transparent; text-align: left;"
        " padding-left: 10px; }"));
    m_cancel->setGeometry(0, 20, 100, 44);
    connect(m_cancel, &QPushButton::clicked, this, &LocationViewController::backPage);

    m_dataList = new platform::TableView(this);
    m_dataList->setObjectName(QStringLiteral("dataList"));

    // The head section: the located city, or the failure row.
    const core::Session& session = core::Session::shared();
    // An empty located name counts as a failed location. The row then shows kFailedName with an
    // empty key, and didSelectRowAtIndexPath recognises it by that text, so both places must use
    // the same constant.
    const QJsonObject head =
        session.locatedCityName.isEmpty()
            ? QJsonObject{{QStringLiteral("name"), kFailedName}, {QStringLiteral("key"), QString()}}
            : QJsonObject{{QStringLiteral("name"), session.locatedCityName},
                          {QStringLiteral("key"), session.locatedCityCode}};
    // The head has the same shape as the city table's sections, initial plus citylist, so the row,
    // header and cell methods need no special case for section 0.
    m_dataSrouce = QJsonArray{QJsonObject{{QStringLiteral("initial"), kHeadInitial},
                                          {QStringLiteral("citylist"), QJsonArray{head}}}};
    for (const QJsonValue& section : session.cityList.at(1).toArray()) {
        if (section.isObject()) {
            m_dataSrouce.append(section);
        }
    }
    // Titles run one ahead of the sections because the search glass comes first. With a head and
    // sections A and B the titles are glass, 当, A, B, so A is title 2 but section 1.
    // sectionForSectionIndexTitle undoes the shift.
    m_sectionTitles = QStringList{platform::SectionIndexBar::kSearch};
    for (const QJsonValue& section : std::as_const(m_dataSrouce)) {
        m_sectionTitles.append(cityText(section.toObject(), "initial").left(1));
    }
    m_dataList->setSectionIndexColor(QColor(ui::theme::kSystemGrey));
    m_dataList->setSectionIndexBackgroundColor(Qt::transparent);
    m_isSearch = false;
    m_searchBar = new platform::SearchBar;
    m_searchBar->resize(width(), kSearchBarHeight);
    m_dataList->setTableHeaderView(m_searchBar);
    // The flag changes before the reload, since the data source methods depend on it. Emptying the
    // text returns to the sections and leaves the old matches in m_searchData, which is not
    // displayed while the flag is false.
    connect(m_searchBar, &platform::SearchBar::textDidChange, this, [this](const QString& text) {
        if (text.isEmpty()) {
            m_isSearch = false;
            m_dataList->reloadData();
        } else {
            m_isSearch = true;
            search(text);
        }
    });
    // Repeats the filter without touching m_isSearch. An empty needle matches every name, yet the
    // table keeps showing the sections as long as the flag is false.
    connect(m_searchBar, &platform::SearchBar::searchButtonClicked, this, [this] {
        search(m_searchBar->text());
        hideKeyboard();
    });
    connect(m_dataList, &platform::TableView::willBeginDragging, this,
            &LocationViewController::hideKeyboard);
    // Attached once sections, titles and flag are ready, because the table's answers come from
    // them.
    m_dataList->setDataSource(this);
    m_dataList->setDelegate(this);
    m_dataList->reloadData();
}

void LocationViewController::resizeEvent(QResizeEvent* event) {
    ViewController::resizeEvent(event);
    const QSize size = event->size();
    // A resize can arrive before viewDidLoad has run. Checking the bar is enough, as the same
    // method creates the table and the search bar too.
    if (!m_bar) {
        return;
    }
    m_bar->setGeometry(0, 0, size.width(), kBarHeight);
    // The title has no member, so it is found by the object name given in viewDidLoad; renaming it
    // there would silently stop this update.
    if (auto* barTitle = m_bar->findChild<QWidget*>(QStringLiteral("barTitle"))) {
        barTitle->setGeometry(100, 20, size.width() - 200, 44);
    }
    m_dataList->setGeometry(0, kBarHeight, size.width(), size.height() - kBarHeight);
    m_searchBar->resize(size.width(), kSearchBarHeight);
}

void LocationViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // Must use the same page name as viewWillDisappear, so that begin and end pair up.
    kits::analytics::Analytics::shared().beginLogPageView(kLocationPageName);
}

void LocationViewController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    kits::analytics::Analytics::shared().endLogPageView(kLocationPageName);
}

void LocationViewController::mousePressEvent(QMouseEvent* event) {
    hideKeyboard();
    ViewController::mousePressEvent(event);
}

void LocationViewController::hideKeyboard() {
    if (m_searchBar) {
        m_searchBar->resignFirstResponder();
    }
}

void LocationViewController::backPage() {
    dismissViewController(true);
}

void LocationViewController::search(const QString& needle) {
    QJsonArray found;
    // Starts at 1 to leave out the head: a located city that is also in the table would be found
    // twice, and the failure row could match a needle such as 定位.
    for (int i = 1; i < m_dataSrouce.size(); ++i) {
        const QJsonArray cities =
            m_dataSrouce.at(i).toObject().value(QStringLiteral("citylist")).toArray();
        for (const QJsonValue& city : cities) {
            if (cityText(city.toObject(), "name").contains(needle, Qt::CaseSensitive)) {
                found.append(city);
            }
        }
    }
    m_searchData = found;
    m_dataList->reloadData();
}

void LocationViewController::getKefuIdRequest(const QString& cityCode) {
    core::CityChange::send(cityCode);
}

int LocationViewController::numberOfSectionsInTableView(platform::TableView*) {
    return m_isSearch ? 1 : int(m_dataSrouce.size());
}

int LocationViewController::numberOfRowsInSection(platform::TableView*, int section) {
    if (m_isSearch) {
        return int(m_searchData.size());
    }
    return int(
        m_dataSrouce.at(section).toObject().value(QStringLiteral("citylist")).toArray().size());
}

// Serves both cell texts and taps, so a tap resolves to the city the row shows. In a search the
// section number is ignored, as the matches form one flat list. A row beyond the array gives an
// empty object.
QJsonObject LocationViewController::cityAt(const platform::IndexPath& indexPath) const {
    if (m_isSearch) {
        return m_searchData.at(indexPath.row).toObject();
    }
    return m_dataSrouce.at(indexPath.section)
        .toObject()
        .value(QStringLiteral("citylist"))
        .toArray()
        .at(indexPath.row)
        .toObject();
}

platform::TableViewCell* LocationViewController::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath) {
    platform::TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(kCityCellId);
    if (!cell) {
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Default, kCityCellId);
        cell->setObjectName(QStringLiteral("cityCell"));
        // With QLabel's default format, a name that looks like markup would be rendered as rich
        // text.
        cell->textLabel()->setTextFormat(Qt::PlainText);
    }
    // Set on every call, since a dequeued cell may still hold another row's name.
    cell->textLabel()->setText(cityText(cityAt(indexPath), "name"));
    return cell;
}

QStringList LocationViewController::sectionIndexTitlesForTableView(platform::TableView*) {
    return m_sectionTitles;
}

// The clamp matters in a search, when the titles stay complete but there is one section: title 5
// gives min(4, 0) = 0, where the full list would give section 4.
int LocationViewController::sectionForSectionIndexTitle(platform::TableView*, const QString&,
                                                        int index) {
    // The glass shows the search bar; title i (from 1) is section i - 1.
    return index == 0 ? -1 : qMin(index - 1, numberOfSectionsInTableView(m_dataList) - 1);
}

int LocationViewController::heightForHeaderInSection(platform::TableView*, int) {
    return kCityHeaderHeight;
}

QWidget* LocationViewController::viewForHeaderInSection(platform::TableView*, int section) {
    const QString title =
        m_isSearch ? kHeadInitial : cityText(m_dataSrouce.at(section).toObject(), "initial");
    auto* header = new platform::PlainLabel;
    header->setObjectName(QStringLiteral("sectionHeader"));
    header->setText(title);
    header->setIndent(15);
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, ui::theme::hex(ui::theme::kBackground));
    header->setPalette(palette);
    header->setTextColor(ui::theme::hex(ui::theme::kRowTitle));
    return header;
}

void LocationViewController::didSelectRowAtIndexPath(platform::TableView* tableView,
                                                     const platform::IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    hideKeyboard();
    const QJsonObject city = cityAt(indexPath);
    const QString name = cityText(city, "name");
    // The failure row has no code to choose, so a default is offered. Index 1, the second button,
    // picks it; any other answer leaves the session unchanged and the chooser open.
    if (name == kFailedName) {
        platform::AlertView::showAlert(
            QStringLiteral("提示"), QStringLiteral("定位失败，是否切换至默认位置北京市？"),
            {QStringLiteral("取消"), QStringLiteral("切换")}, this, [this](int index) {
                if (index == 1) {
                    choose(QStringLiteral("110000"), QStringLiteral("北京市"));
                }
            });
        return;
    }
    choose(cityText(city, "key"), name);
}

// Both ways of choosing end here, a listed city and the default. Code and name are written as a
// pair, to the session and then to the defaults, so neither store mixes two cities. Closing comes
// last, when both are up to date.
void LocationViewController::choose(const QString& code, const QString& name) {
    core::Session& session = core::Session::shared();
    session.currentCityCode = code;
    session.currentCityName = name;
    getKefuIdRequest(code);
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    defaults.setObject(code, QStringLiteral("citycode"));
    defaults.setObject(name, QStringLiteral("cityname"));
    backPage();
}

}  // namespace home
