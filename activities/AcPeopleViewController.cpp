/*
 * Shows an activity's participants in a paged list and opens a chat from a tapped row. The
 * activity's "aid" is copied into the request while the screen loads, so the record must be set
 * before that. The list fetches the pages and fills the cells, while this class, as the table's
 * delegate, supplies heights, header and selection. The first page also brings the registered
 * count, which the header shows.
 */
#include "activities/AcPeopleViewController.h"

#include "activities/ActPeopleCell.h"
#include "core/JsonText.h"
#include "platform/AttributedLabel.h"
#include "platform/IndexPath.h"
#include "platform/PlainLabel.h"
#include "platform/TableView.h"
#include "ui/ChatOpener.h"
#include "ui/LoginGate.h"
#include "ui/PagedList.h"
#include "ui/Routes.h"
#include "ui/ScreenPush.h"
#include "ui/Theme.h"

namespace activities {

namespace {
constexpr quint32 kPeopleGrey = ui::theme::kPeopleGrey;  // 0.94
constexpr quint32 kTableBackground = ui::theme::kPanelGrey;
}  // namespace

AcPeopleViewController::AcPeopleViewController(QWidget* parent) : platform::ViewController(parent) {
    setObjectName(QStringLiteral("AcPeopleViewController"));
}

AcPeopleViewController::~AcPeopleViewController() = default;

void AcPeopleViewController::viewDidLoad() {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, ui::theme::hex(kPeopleGrey));
    setPalette(p);

    m_list = new ui::PagedList(kPath, core::Pager::Rule::withoutAction(QStringLiteral("10")), this);
    m_list->tableView()->setObjectName(QStringLiteral("peopleListTableview"));
    m_list->setParams({{QStringLiteral("aid"), core::jsonText(m_info, "aid")}});
    m_list->setCellProvider([](platform::TableView* table, const QJsonObject& person, int index) {
        // The cast relies on this identifier being used for ActPeopleCell alone.
        auto* cell = static_cast<ActPeopleCell*>(
            table->dequeueReusableCellWithIdentifier(ActPeopleCell::kIdentifier));
        if (!cell) {
            cell = new ActPeopleCell;
        }
        // Index 0 is taken as the organiser, so the badge depends on the order in which the rows
        // arrive.
        cell->setPerson(person, index == 0);
        return cell;
    });
    m_list->tableView()->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    m_list->tableView()->setDelegate(this);
    QPalette tp = m_list->tableView()->palette();
    tp.setColor(QPalette::Base, ui::theme::hex(kTableBackground));
    tp.setColor(QPalette::Window, ui::theme::hex(kTableBackground));
    m_list->tableView()->setPalette(tp);
    m_list->setGeometry(rect());
    connect(m_list, &ui::PagedList::pageLoaded, this,
            [this](core::Pager::Load load, const QJsonValue& data) {
                // Further pages leave the count alone. After a first load or a refresh the table
                // is reloaded so that its header is built with the new number.
                if (load != core::Pager::Load::More) {
                    m_allNum = core::jsonText(data.toObject(), "pnum");
                    m_list->tableView()->reloadData();
                }
            });
    // Started last, once the parameters, cell provider and pageLoaded handler are in place.
    m_list->beginRefreshing();
}

void AcPeopleViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    // A resize can come before viewDidLoad has made the list.
    if (m_list) {
        m_list->setGeometry(rect());
    }
}

// The plain form of the header's three runs, to be kept in step with them: a count of "25" gives "
// 已报名 25 人".
QString AcPeopleViewController::headerText() const {
    return m_list && m_list->count() > 0 ? QStringLiteral("  已报名 %1 人").arg(m_allNum)
                                         : QString();
}

int AcPeopleViewController::heightForRowAtIndexPath(platform::TableView*,
                                                    const platform::IndexPath&) {
    return kRowHeight;
}

int AcPeopleViewController::heightForHeaderInSection(platform::TableView*, int) {
    return kHeaderHeight;
}

// Makes a new label at each call. Without rows it has no text but keeps its colour and height. The
// text is split into runs so that the number can have its own colour.
QWidget* AcPeopleViewController::viewForHeaderInSection(platform::TableView*, int) {
    auto* header = new platform::AttributedLabel;
    header->setObjectName(QStringLiteral("peopleHeader"));
    header->setAutoFillBackground(true);
    QPalette p = header->palette();
    p.setColor(QPalette::Window, ui::theme::hex(kPeopleGrey));
    header->setPalette(p);
    if (m_list && m_list->count() > 0) {
        const QFont small = ui::theme::systemFont(11);
        header->setRuns({platform::AttributedLabel::run(QStringLiteral("  已报名 "), small,
                                                        ui::theme::kSecondaryText),
                         platform::AttributedLabel::run(m_allNum, small, ui::theme::kNumberOrange),
                         platform::AttributedLabel::run(QStringLiteral(" 人"), small,
                                                        ui::theme::kSecondaryText)});
    }
    return header;
}

void AcPeopleViewController::didSelectRowAtIndexPath(platform::TableView*,
                                                     const platform::IndexPath& indexPath) {
    // Without a signed-in user the tap ends here, before the row is looked at.
    if (!ui::LoginGate::require(this)) {
        return;
    }
    if (indexPath.row < 0 || indexPath.row >= m_list->count()) {
        return;
    }
    const QJsonObject person = m_list->row(indexPath.row);
    const QString userId = core::jsonText(person, "userid");
    // A record without a user ID gives no one to chat with, so the tap does nothing.
    if (userId.isEmpty()) {
        return;
    }
    ui::ChatOpener::open(this, nullptr, userId, core::jsonText(person, "nickname"),
                         core::jsonText(person, "avatar"));
}

}  // namespace activities
