/*
 * Shows one paged list of the user's activities, where the join status decides the request's type,
 * the empty text and the kind of badge. viewDidLoad builds the ui::PagedList from the url and the
 * status, so both setters must run before it. Coming on screen starts a refresh for a signed-in
 * user, while reload starts over without asking about the login. A row tap fetches the detail and
 * pushes it, and a chat button leads to chatWith through a tag that encodes its row; both pass the
 * login gate first.
 */
#include "activities/MyListViewController.h"

#include "activities/ActivityRecord.h"
#include "activities/ActivityRows.h"
#include "activities/NewAcTableViewCell.h"
#include "activities/NewInfoViewController.h"
#include "core/JsonText.h"
#include "core/Session.h"
#include "platform/Clock.h"
#include "platform/IndexPath.h"
#include "platform/RefreshFooter.h"
#include "platform/TableView.h"
#include "ui/LoginGate.h"
#include "ui/PagedList.h"
#include "ui/ScreenPush.h"

namespace activities {

MyListViewController::MyListViewController(QWidget* parent)
    : platform::ViewController(parent), m_detail(this) {
    setObjectName(QStringLiteral("MyListViewController"));
}

MyListViewController::~MyListViewController() = default;

// A status other than "1" or "2", "0" included, gets the general text.
QString MyListViewController::emptyText(const QString& joinStatus) {
    if (joinStatus == QLatin1String("1")) {
        return QStringLiteral("您暂时还没有参与活动～赶快去参加吧～");
    }
    if (joinStatus == QLatin1String("2")) {
        return QStringLiteral("您暂时还没有发布活动～赶快去发起活动吧～");
    }
    return QStringLiteral("您暂时还没有活动哦~");
}

// The badge of a joined activity comes from the record alone. The other lists also weigh the time,
// which the caller passes in, so this function reads no clock.
QString MyListViewController::badgeFor(const QJsonObject& record, const QString& joinStatus,
                                       qint64 nowMs) {
    return joinStatus == QLatin1String("1") ? record::joinedBadge(record)
                                            : record::myBadge(record, nowMs);
}

void MyListViewController::viewDidLoad() {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    m_list = new ui::PagedList(m_url, core::Pager::Rule::withoutAction(QStringLiteral("6")), this);
    m_list->tableView()->setObjectName(QStringLiteral("activityList"));
    m_list->setEmptyText(emptyText(m_joinStatus));
    // Only type differs between the lists; the other three filters stay empty here.
    m_list->setParams({{QStringLiteral("citycode"), QString()},
                       {QStringLiteral("category"), QString()},
                       {QStringLiteral("moneytype"), QString()},
                       {QStringLiteral("type"), m_joinStatus}});
    m_list->setCellProvider([this](platform::TableView* table, const QJsonObject& record,
                                   int index) {
        auto* cell = static_cast<NewAcTableViewCell*>(
            table->dequeueReusableCellWithIdentifier(NewAcTableViewCell::kIdentifier));
        if (!cell) {
            cell = new NewAcTableViewCell;
            // Connected once, when the cell is made. A reused cell keeps its connection, and
            // connecting at each fill would run chatWith several times for one tap. The tag is
            // read at the click, so it belongs to the row the cell was last filled for.
            connect(cell->chatBtn, &QPushButton::clicked, this,
                    [this, cell] { chatWith(cell->chatTag()); });
        }
        cell->setActivity(record, index, badgeFor(record, m_joinStatus, platform::Clock::nowMs()));
        return cell;
    });
    m_list->tableView()->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    m_list->tableView()->setDelegate(this);
    m_list->setGeometry(rect());
}

void MyListViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    refreshIfSignedIn();
}

void MyListViewController::refreshIfSignedIn() {
    // The list does not exist until viewDidLoad, and the hosting page may call this earlier.
    if (core::Session::shared().isLogin && m_list) {
        m_list->beginRefreshing();
    }
}

void MyListViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    // A resize can also arrive before the list is built; viewDidLoad then takes the current rect
    // itself.
    if (m_list) {
        m_list->setGeometry(rect());
    }
}

void MyListViewController::reload() {
    if (!m_list) {
        return;
    }
    // A footer left at "no more data" by the last run has to be cleared, or the fresh first page
    // could not be followed by more.
    if (platform::RefreshFooter* footer = m_list->refreshFooter()) {
        footer->resetNoMoreData();
    }
    m_list->reload();
}

int MyListViewController::heightForRowAtIndexPath(platform::TableView*,
                                                  const platform::IndexPath&) {
    return NewAcTableViewCell::kHeight;
}

void MyListViewController::didSelectRowAtIndexPath(platform::TableView* tableView,
                                                   const platform::IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (!ui::LoginGate::require(this)) {
        return;
    }
    if (indexPath.row < 0 || indexPath.row >= m_list->count()) {
        return;
    }
    // The detail page is made only when the answer arrives, and gets its record and mode before it
    // is pushed.
    m_detail.getData(QStringLiteral("/activity/detail"),
                     {{QStringLiteral("aid"), core::jsonText(m_list->row(indexPath.row), "aid")}},
                     [this](const QJsonValue& data) {
                         auto* detail = new NewInfoViewController;
                         detail->setFindInfo(data.toObject());
                         detail->setChuanStr(QStringLiteral("mydetail"));
                         detail->setJoinOrPub(m_joinStatus);
                         ui::ScreenPush::pushFromPage(parentnavigationController, this, detail);
                     });
}

void MyListViewController::chatWith(int tag) {
    if (!ui::LoginGate::require(this)) {
        return;
    }
    // Undoes the cell's kChatTag + row: tag 1003 means row 3.
    const int index = tag - NewAcTableViewCell::kChatTag;
    if (index < 0 || index >= m_list->count()) {
        return;
    }
    rows::chatWithOrganiser(this, parentnavigationController, m_list->row(index));
}

}  // namespace activities
