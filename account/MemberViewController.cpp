/*
 * Shows a paged partner list with an invite panel laid over it while there are no rows.
 * viewDidLoad builds the list, the panel and the share sheet, then asks for the first page; each
 * loaded page reaches tipBack, which shows or hides the panel. The invitation arrives separately
 * through setStatus and unlocks the share sheet. A tap on a row and a tap on its chat button both
 * end in openConversation, which needs the navigation controller given to setNav.
 */
#include "account/MemberViewController.h"

#include <QPushButton>
#include <QUrl>

#include "account/MemberTableViewCell.h"
#include "core/JsonText.h"
#include "core/RCDataBaseManager.h"
#include "kits/im/RCUserInfo.h"
#include "platform/Device.h"
#include "platform/NavigationController.h"
#include "platform/PlainLabel.h"
#include "platform/TableView.h"
#include "ui/Form.h"
#include "ui/PagedList.h"
#include "ui/Routes.h"
#include "ui/ScreenPush.h"
#include "ui/Theme.h"
#include "ui/share/ShareSheet.h"

namespace account {

const QString MemberViewController::kEmptyText =
    QStringLiteral("您暂时还没有合伙人～赶快去邀请合伙人吧～");

namespace {
constexpr int kEmptyImageOffset = 159;  // the empty picture's centre above the screen's middle
constexpr int kMemberPanelHeight = 110;

}  // namespace

MemberViewController::MemberViewController(QWidget* parent) : platform::ViewController(parent) {
    setObjectName(QStringLiteral("MemberViewController"));
}

MemberViewController::~MemberViewController() = default;

void MemberViewController::viewDidLoad() {
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));
    m_isOpenShare = false;

    dataList =
        new ui::PagedList(QStringLiteral("/partner/my"), core::Pager::Rule::withoutAction(), this);
    dataList->setObjectName(QStringLiteral("dataList"));
    dataList->setHeaderEnabled(false);
    dataList->setEmptyText(kEmptyText);
    dataList->setEmptyStateCenterY(platform::Device::screenSize().height() / 2 - kEmptyImageOffset);
    dataList->setCellProvider(
        [this](platform::TableView* table, const QJsonObject& record, int index) {
            // The cast relies on this provider being the one that creates cells under this
            // identifier. A null result stays null through the cast and leads to a new cell.
            auto* cell = static_cast<MemberTableViewCell*>(
                table->dequeueReusableCellWithIdentifier(MemberTableViewCell::kIdentifier));
            if (!cell) {
                cell = new MemberTableViewCell();
                // Once per row widget; the row it stands for is read when tapped.
                connect(cell, &MemberTableViewCell::sendMsgTapped, this,
                        &MemberViewController::openConversation);
            }
            cell->setInfo(record, index);
            return cell;
        });
    dataList->tableView()->setDelegate(this);
    // Connected before beginRefreshing below, so that the first page's result cannot be missed.
    connect(dataList, &ui::PagedList::pageLoaded, this, &MemberViewController::tipBack);

    hasCompanyView = new QWidget(this);
    hasCompanyView->setObjectName(QStringLiteral("hasCompanyView"));
    auto* invite = new platform::PlainLabel(
        QStringLiteral("邀请好友成为合伙人，TA的成交为您带来收益"), hasCompanyView);
    invite->setObjectName(QStringLiteral("inviteText"));
    invite->setFont(ui::theme::font(13));
    invite->setTextColor(ui::theme::kSecondaryText);
    invite->setAlignment(Qt::AlignCenter);
    invite->setGeometry(0, 0, platform::Device::screenSize().width(), 24);
    getMember1 = ui::form::button(hasCompanyView, QStringLiteral("getMember1"),
                                  QStringLiteral("邀请合伙人"), ui::theme::kAccent, 22);
    // Connected once: it opens the sheet only after the invitation has arrived.
    connect(getMember1, &QPushButton::clicked, this, &MemberViewController::openShare);

    m_share = new ui::ShareSheet(this);
    m_share->closesAfterChat = false;

    // Must follow the creation of the list, the panel and the button, since layoutViews checks
    // only the list before it uses all three.
    layoutViews();
    dataList->beginRefreshing();  // no header: the first page goes at once
}

void MemberViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    layoutViews();
}

void MemberViewController::layoutViews() {
    // A resize can come before viewDidLoad has built the views. There is nothing to place then,
    // and viewDidLoad does the layout itself.
    if (!dataList) {
        return;
    }
    dataList->setGeometry(rect());
    const int w = width();
    // The panel begins 90 below the centre of the empty picture. On a screen 812 high that centre
    // is at 406 - 159 = 247, so the panel spans 337 to 447. The offset is the one given to the
    // list in viewDidLoad, so the two move together.
    const int panelTop = platform::Device::screenSize().height() / 2 - kEmptyImageOffset + 90;
    hasCompanyView->setGeometry(0, panelTop, w, kMemberPanelHeight);
    getMember1->setGeometry(40, 40, w - 80, 44);
}

void MemberViewController::setNav(platform::NavigationController* nav) {
    // Held as a QPointer, so it turns null when the controller is destroyed and openConversation
    // then does nothing.
    m_nav = nav;
}

void MemberViewController::setStatus(const QString& status, const QString& shareUrl,
                                     const QString& shareContent, const QString& showUrl,
                                     const QString& showIcon) {
    Q_UNUSED(status);
    Q_UNUSED(showUrl);
    // Has to come first: viewDidLoad creates m_share and also resets m_isOpenShare to false.
    // Loading the view after the flag was set would lock the sheet again.
    loadViewIfNeeded();
    m_share->setShare(shareUrl, shareContent, showIcon);
    m_isOpenShare = true;
}

void MemberViewController::openShare() {
    if (m_isOpenShare) {
        showMask(true);
    }
}

void MemberViewController::closePick() {
    // This and the next three methods pass straight to the sheet, so they need a loaded view:
    // m_share is null before viewDidLoad.
    m_share->closePick();
}

void MemberViewController::showMask(bool show) {
    m_share->showMask(show);
}

void MemberViewController::openWX() {
    m_share->openWX();
}

void MemberViewController::openPYQ() {
    m_share->openPYQ();
}

void MemberViewController::tipBack() {
    // The list itself shows the empty picture and text; the panel goes with the first rows.
    m_firstPageRead = true;
    // Judged by the whole list and not by the page just loaded, so an empty later page does not
    // bring the panel back.
    hasCompanyView->setVisible(dataList->count() == 0);
}

void MemberViewController::pageShown() {
    // Asks again only if no page has ever loaded and none is on its way. A first page still
    // loading is left alone, and a list that was read, even an empty one, is not fetched again.
    if (dataList && !m_firstPageRead && !dataList->pager().isPending()) {
        dataList->reload();
    }
}

void MemberViewController::openConversation(int row) {
    // The row comes from a cell and may no longer fit the list: with 6 partners only 0 to 5 pass,
    // and the -1 of a cell never filled is refused too.
    if (row < 0 || row >= dataList->count() || !m_nav) {
        return;
    }
    const QJsonObject partner = dataList->row(row);
    const QString userId = core::jsonText(partner.value(QStringLiteral("userid")));
    const QString nickname = core::jsonText(partner.value(QStringLiteral("nickname")));
    const QString avatar = core::jsonText(partner.value(QStringLiteral("avatar")));
    // Without an id there is no one to address, so neither a chat screen nor a stored user is
    // made.
    if (userId.isEmpty()) {
        return;
    }
    const QString title = QStringLiteral("与 %1 ").arg(nickname);
    platform::ViewController* chat = ui::routes::conversation(1, userId, title);
    if (!chat) {
        return;
    }
    chat->setTitle(title);
    // Stored before the chat is pushed, and only once the route has given a screen. An empty
    // avatar is replaced by the text "add".
    core::RCDataBaseManager::shareInstance().insertUserToDB(
        kits::im::RCUserInfo(userId, nickname, avatar.isEmpty() ? QStringLiteral("add") : avatar));
    ui::ScreenPush::push(m_nav.data(), chat);
}

int MemberViewController::heightForRowAtIndexPath(platform::TableView*,
                                                  const platform::IndexPath&) {
    // The cell centres its avatar and button by the same constant, so the table's row height has
    // to stay equal to it.
    return MemberTableViewCell::kHeight;
}

void MemberViewController::didSelectRowAtIndexPath(platform::TableView* tableView,
                                                   const platform::IndexPath& indexPath) {
    // Deselected at once, so the row is not left selected when the user returns from the chat.
    tableView->deselectRowAtIndexPath(indexPath, true);
    openConversation(indexPath.row);
}

}  // namespace account
