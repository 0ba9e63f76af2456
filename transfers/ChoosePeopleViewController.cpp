/*
 * Lists the takers of one transfer in two roles: as a chooser whose button completes the transfer
 * with one of them, and as a page (isPage()) where a tap on a row opens a conversation. load
 * fetches the list for the orderid in infoDictionary, which has to be set before viewDidLoad, and
 * loaded keeps it in m_userArr for the table callbacks to draw from. The choice is held as a user
 * id in m_chosenId, and cellNum looks up its row when one is needed. confirm asks, complete
 * submits, and after a lost answer readAgain reads the detail and then the takers to learn how
 * things stand. m_buttonStatus becomes "30" once one of these shows the transfer as completed.
 */
#include "transfers/ChoosePeopleViewController.h"

#include <QJsonArray>
#include <QPushButton>
#include <QUrl>

#include "core/Global.h"
#include "platform/AlertView.h"
#include "platform/Device.h"
#include "platform/DisplayText.h"
#include "platform/ImageNamed.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/PlainLabel.h"
#include "platform/RefreshHeader.h"
#include "platform/RemoteImageView.h"
#include "platform/TableView.h"
#include "transfers/ChooseTableViewCell.h"
#include "transfers/FindViewController.h"
#include "transfers/MyZhuanInfoViewController.h"
#include "transfers/TransferRecord.h"
#include "ui/ChatOpener.h"
#include "ui/EmptyStateView.h"
#include "ui/Form.h"
#include "ui/Theme.h"

namespace transfers {

namespace {
const QColor kChooserGrey = ui::theme::sheetGrey();
// Height of the strip above the chooser's list; heightForHeaderInSection and the header view both
// use it and have to agree.
constexpr int kChooserHeader = 35;
}  // namespace

ChoosePeopleViewController::ChoosePeopleViewController(QWidget* parent)
    : platform::ViewController(parent), m_complete(this) {
    setObjectName(QStringLiteral("ChoosePeopleViewController"));
}

ChoosePeopleViewController::~ChoosePeopleViewController() = default;

void ChoosePeopleViewController::viewDidLoad() {
    setTitle(QStringLiteral("选择接单人"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kChooserGrey);
    setPalette(palette);

    m_table = new platform::TableView(this, platform::TableView::Style::Plain);
    m_table->setObjectName(QStringLiteral("peopleListTableview"));
    m_table->setBackgroundColor(ui::theme::hex(ui::theme::kPanelGrey));
    m_table->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    m_table->setDataSource(this);
    m_table->setDelegate(this);

    m_confirmButton = ui::form::button(this, QStringLiteral("confirmButton"),
                                       QStringLiteral("确定"), ui::theme::kAccent, 25);
    connect(m_confirmButton, &QPushButton::clicked, this, [this] { confirm(); });
    // A page shows no button: the detail's own bar does that.
    m_confirmButton->setVisible(!isPage());

    m_empty = new ui::EmptyStateView(isPage() ? kPageEmptyText : kChooserEmptyText, this);
    m_empty->setObjectName(QStringLiteral("emptyState"));
    m_empty->hide();
    // layOut tests only the table for null, so the button and the empty view must have been made
    // by now.
    layOut();

    load(Load::First);
    // The first load is already under way when the header is added, so code that handles an answer
    // tests refreshHeader() for null before using it.
    m_table->setRefreshHeader(new platform::RefreshHeader(this, [this] { load(Load::Pull); }));
}

void ChoosePeopleViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    layOut();
}

// With a height of 667 the chooser's table gets 667 - 90 = 577, and the button runs from 592 to
// 642. A page gives the table the full height; its button is placed too but stays hidden.
void ChoosePeopleViewController::layOut() {
    if (!m_table) {
        return;
    }
    const int w = width();
    const int buttonArea = isPage() ? 0 : 90;
    // A view lower than the button area gets a table of height 0, not a negative one.
    m_table->setGeometry(0, 0, w, qMax(0, height() - buttonArea));
    m_confirmButton->setGeometry(30, height() - 75, w - 60, 50);
    // The image is placed by the screen's height and not by this view's: on a screen 667 high its
    // centre is at 333 - 109 = 224 in the chooser and at 333 - 179 = 154 on a page.
    const int screenHalf = platform::Device::screenSize().height() / 2;
    m_empty->placeImageCenter(w, screenHalf - (isPage() ? 179 : 109));
}

void ChoosePeopleViewController::reload() {
    load(Load::Reload);
}

// Fetches the takers. When ended is given it runs once, after either outcome, and on success only
// after loaded has taken in the list; readAgain relies on that order.
void ChoosePeopleViewController::load(Load kind, const std::function<void()>& ended) {
    core::Global::getData(
        kPath, {{QStringLiteral("orderid"), TransferRecord::text(infoDictionary, "orderid")}}, this,
        [this, kind, ended](const QJsonValue& data) {
            loaded(kind, data);
            if (ended) {
                ended();
            }
        },
        [this, kind, ended](const QString& message) {
            // On success loaded stops the refresh header; a failed pull has to stop it here or it
            // would go on turning.
            if (kind == Load::Pull && m_table->refreshHeader()) {
                m_table->refreshHeader()->endRefreshing();
            }
            // After a lost completion its own alert is up: no second one over it.
            if (kind != Load::Again) {
                ui::form::alert(message, nullptr);  // its "确定" does nothing more
            }
            if (ended) {
                ended();
            }
        });
}

// Takes in an answer and settles the choice, the rows, the refresh header and the empty view in
// that order. The choice comes before reloadData because the cells ask cellNum whether they are
// the chosen row.
void ChoosePeopleViewController::loaded(Load kind, const QJsonValue& data) {
    const QJsonArray list = data.toObject().value(QLatin1String("list")).toArray();
    // A pull that brings nothing leaves the shown takers as they are. With the other kinds an
    // empty answer does empty the list.
    if (!(kind == Load::Pull && list.isEmpty())) {
        m_userArr.clear();
        for (const QJsonValue& v : list) {
            const QJsonObject row = v.toObject();
            // Only the chooser leaves these takers out; a page still lists them.
            if (!isPage() && TransferRecord::text(row, "step") == QLatin1String("20")) {
                continue;  // gave up: not to be chosen
            }
            m_userArr.append(row);
            // A taker who won tells the completion as the detail does.
            if (TransferRecord::text(row, "step") == QLatin1String("30")) {
                // Set when a winner is seen and not set back when none is, so a completion learned
                // earlier survives a later list.
                m_buttonStatus = QStringLiteral("30");
            }
        }
    }
    // The choice is a person, not a row: first whoever is listed first, then whom a tap marks.
    // It stays with that taker wherever a refresh puts them, and is gone when they are.
    if (!m_chose && !m_userArr.isEmpty()) {
        m_chosenId = TransferRecord::text(m_userArr.first(), "userid");
        m_chose = true;
    } else if (cellNum() < 0) {
        m_chosenId.clear();
    }
    m_table->reloadData();
    if (m_table->refreshHeader()) {
        m_table->refreshHeader()->endRefreshing();
    }
    tipBack();
}

void ChoosePeopleViewController::tipBack() {
    m_empty->setVisible(m_userArr.isEmpty());
    // In Qt isVisible() is true only when the parents are shown as well, so nothing is raised
    // while the page is still off screen.
    if (m_empty->isVisible()) {
        m_empty->raise();
    }
}

// More than a count: each time the table asks, the number is also posted as a string to whoever
// observes kCountNotification, and the button's title is brought up to date.
int ChoosePeopleViewController::numberOfRowsInSection(platform::TableView*, int) {
    const int count = int(m_userArr.size());
    platform::NotificationCenter::defaultCenter().postNotification(kCountNotification,
                                                                   QString::number(count));
    if (m_confirmButton) {
        // The test mirrors the one in confirm: the button says "返回" exactly when a press there
        // would go back. The two have to change together.
        ui::form::setTitle(m_confirmButton, count > 0 && !isCompleted() ? QStringLiteral("确定")
                                                                        : QStringLiteral("返回"));
    }
    return count;
}

// Cells are reused, so whatever differs between rows or between the two roles has to be set on
// each call, or a cell would show what its former row left behind.
platform::TableViewCell* ChoosePeopleViewController::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath) {
    auto* cell = static_cast<ChooseTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(ChooseTableViewCell::kIdentifier));
    if (!cell) {
        cell = new ChooseTableViewCell;
    }
    // value() gives an empty object for a row outside the list, where at() would not allow it.
    const QJsonObject row = m_userArr.value(indexPath.row);
    const auto field = [&row](const char* key) { return TransferRecord::text(row, key); };
    const QString avatar = field("avatar");
    cell->avatarImageView->setImageURL(avatar.isEmpty() ? QUrl() : QUrl(avatar),
                                       platform::imageNamed(QStringLiteral("add")).toImage());
    cell->nameLabel->setText(platform::withoutDirectionControls(field("j_jname")));
    // Each row's "发消息" says whom it writes to.
    cell->messageButton->setAccessibleDescription(field("j_jname"));
    cell->tTime->setText(TransferRecord::relativeTime(field("otime")));
    cell->status->setText(field("stepname"));
    cell->status->setTextColor(field("step") == QLatin1String("30")
                                   ? ui::theme::hex(ui::theme::kStatusGreen)
                                   : ui::theme::hex(ui::theme::kSecondaryText));
    // A reused button still has the connection of its former row. Without this one tap would open
    // a conversation for each row the cell has served.
    cell->messageButton->disconnect(this);
    if (isPage()) {
        cell->selectImageView->hide();
        cell->backView->move(11, 0);
        // A tap on the button is a tap on the row.
        cell->messageButton->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    } else {
        cell->selectImageView->show();
        // With no choice cellNum() is -1, which matches no row, so every row is then drawn as not
        // chosen.
        cell->selectImageView->setPixmap(
            platform::imageNamed(indexPath.row == cellNum() ? QStringLiteral("qx_icon_dis_k_over")
                                                            : QStringLiteral("qx_icon_dis_k_02")));
        cell->selectImageView->setProperty("chosen", indexPath.row == cellNum());
        cell->selectImageView->setAccessibleName(
            indexPath.row == cellNum() ? QStringLiteral("已选") : QStringLiteral("未选"));
        cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
        cell->messageButton->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        // The row number is copied into the handler as it is now. A later reload sets up the cell
        // again and replaces the connection, and openConversation checks the range in case the
        // list has shrunk.
        const int row = indexPath.row;
        connect(cell->messageButton, &QPushButton::clicked, this,
                [this, row] { openConversation(row); });
    }
    return cell;
}

int ChoosePeopleViewController::heightForRowAtIndexPath(platform::TableView*,
                                                        const platform::IndexPath&) {
    return ChooseTableViewCell::kHeight;
}

int ChoosePeopleViewController::heightForHeaderInSection(platform::TableView*, int) {
    return isPage() ? 0 : kChooserHeader;
}

// A page has no header, in line with the height of 0 above. In the chooser the strip keeps its
// height even when its text is empty, which is the case when there is nobody to choose or the
// transfer is completed.
QWidget* ChoosePeopleViewController::viewForHeaderInSection(platform::TableView*, int) {
    if (isPage()) {
        return nullptr;
    }
    auto* header = new platform::PlainLabel;
    header->setObjectName(QStringLiteral("chooseHeader"));
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, kChooserGrey);
    header->setPalette(palette);
    header->setFont(ui::theme::systemFont(11));
    header->setTextColor(ui::theme::headerGrey());
    header->setText(m_userArr.isEmpty() || isCompleted() ? QString() : kHeaderText);
    header->resize(width(), kChooserHeader);
    return header;
}

void ChoosePeopleViewController::didSelectRowAtIndexPath(platform::TableView* tableView,
                                                         const platform::IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (isPage()) {
        openConversation(indexPath.row);
        return;
    }
    // Guards the at() below. The page's path has the same test inside openConversation.
    if (indexPath.row < 0 || indexPath.row >= m_userArr.size()) {
        return;
    }
    // Marks that a choice has been made, so that loaded does not replace it with the first taker.
    m_chose = true;
    m_chosenId = TransferRecord::text(m_userArr.at(indexPath.row), "userid");
    // The rows stay: the keys stay on the row they chose.
    m_table->reloadRowsAtIndexPaths({indexPath});
}

// Finds the chosen taker's present row by user id, or -1 when nobody is chosen or that taker is no
// longer listed. A result holds only until the list changes, so it is looked up again and not
// stored.
int ChoosePeopleViewController::cellNum() const {
    // Tested before the search: a row with an empty userid would otherwise count as the chosen
    // one.
    if (m_chosenId.isEmpty()) {
        return -1;
    }
    for (int row = 0; row < m_userArr.size(); ++row) {
        if (TransferRecord::text(m_userArr.at(row), "userid") == m_chosenId) {
            return row;
        }
    }
    return -1;
}

// Used by the row taps of a page and by the chooser's message buttons. Only a page passes on
// parentnavigationController; the chooser passes null.
void ChoosePeopleViewController::openConversation(int row) {
    if (row < 0 || row >= m_userArr.size()) {
        return;
    }
    const QJsonObject taker = m_userArr.at(row);
    ui::ChatOpener::open(this, isPage() ? parentnavigationController.data() : nullptr,
                         TransferRecord::text(taker, "userid"),
                         TransferRecord::text(taker, "j_jname"),
                         TransferRecord::text(taker, "avatar"));
}

void ChoosePeopleViewController::confirm() {
    if (m_complete.isBusy()) {
        return;  // no question for a completion that cannot go out
    }
    // Here the button reads "返回", and this is that way back: nobody can be chosen, or the transfer
    // is already over.
    if (m_userArr.isEmpty() || isCompleted()) {
        if (navigationController()) {
            navigationController()->popViewController(true);
        }
        return;
    }
    if (cellNum() < 0) {
        ui::form::alert(kChooseFirst, nullptr);
        return;
    }
    platform::AlertView::showAlert(ui::form::kTitle, kCompleteQuestion,
                                   {QStringLiteral("再考虑一下"), ui::form::kOk}, this,
                                   [this](int index) {
                                       // The index follows the list of titles: 0 is "再考虑一下" and
                                       // does nothing, 1 is the confirming button.
                                       if (index == 1) {
                                           complete();
                                       }
                                   });
}

// A refresh may have replaced the list while the question was open, so the choice tested in
// confirm is tested once more before anything is sent.
void ChoosePeopleViewController::complete() {
    // Only a taker who is listed now.
    if (cellNum() < 0) {
        ui::form::alert(kChooseFirst, nullptr);
        return;
    }
    // Fixes whom this request names; m_chosenId can go on changing with taps and refreshes.
    m_userId = m_chosenId;
    ui::FormRequest::Lost lost(kCompleteLostText);
    // After a lost answer the state is read back from the service; the completion is not sent
    // again by itself.
    lost.readAgain = [this](const ui::FormRequest::ReadDone& done) { readAgain(done); };
    lost.confirmText = kCompleteConfirmText;
    // "只能修改自己待接单的转单" can follow a completion already made.
    lost.afterRefusal = true;
    m_complete.submit(
        QStringLiteral("/shuai2/complete"),
        {{QStringLiteral("orderid"), TransferRecord::text(infoDictionary, "orderid")},
         {QStringLiteral("userid"), m_userId}},
        [this](const QJsonValue&) {
            ui::form::alert(QStringLiteral("转单已完结。"), nullptr);
            m_buttonStatus = QStringLiteral("30");
            platform::NotificationCenter& centre = platform::NotificationCenter::defaultCenter();
            centre.postNotification(kStatusNotification, m_buttonStatus);
            // "我的"'s lists show the transfer as done.
            centre.postNotification(FindViewController::kReloadNotification,
                                    QVariant::fromValue<QObject*>(this));
            // Going back comes last, when the new status has been set and both notices are out.
            if (navigationController()) {
                navigationController()->popViewController(true);
            }
        },
        lost);
}

// Finds out whether a completion with a lost answer went through. The detail is read first and the
// takers after it, whether or not the detail could be read; ended then judges both results
// together.
void ChoosePeopleViewController::readAgain(const ui::FormRequest::ReadDone& done) {
    // The alert has said what happened; failed reads add none over it. The takers are read
    // whatever the detail gives: a taker "已成交" tells the completion too.
    const bool wasOver = isCompleted();
    // Runs once, after the second read. wasOver was noted before either read, so the status notice
    // goes out only when this reading is what revealed the completion, not when it was known
    // already.
    auto ended = [this, done, wasOver](bool detailRead) {
        // Then the detail below shows the transfer as over and reads its takers again (after
        // this list has told its own count).
        if (isCompleted() && !wasOver) {
            auto& centre = platform::NotificationCenter::defaultCenter();
            centre.postNotification(kStatusNotification, m_buttonStatus);
            // The takers told it while the detail could not be read: the lists the alert points
            // to are read again all the same.
            if (!detailRead) {
                centre.postNotification(FindViewController::kReloadNotification,
                                        QVariant::fromValue<QObject*>(this));
            }
        }
        // The read counts as failed only when the detail gave no answer and no completion is
        // known. A list of takers without a winner does not settle the matter by itself.
        if (detailRead || isCompleted()) {
            done();
        } else {
            done.failed();
        }
    };
    core::Global::getData(
        QStringLiteral("/shuai2/detail"),
        {{QStringLiteral("orderid"), TransferRecord::text(infoDictionary, "orderid")}}, this,
        [this, ended](const QJsonValue& data) {
            // Noted before the takers are read, so that when their list reloads the button already
            // gets the title for a completed transfer.
            if (TransferRecord::text(data.toObject(), "status") == QLatin1String("30")) {
                m_buttonStatus = QStringLiteral("30");
            }
            // The lost answer's alert points to "我的"'s list of transfers and to the detail:
            // both show what the service answered. Only an answer (here, or the takers showing
            // the completion) reloads the lists, so a failing service adds no alert over the one
            // shown.
            MyZhuanInfoViewController::showRead(navigationController(), data.toObject());
            platform::NotificationCenter::defaultCenter().postNotification(
                FindViewController::kReloadNotification, QVariant::fromValue<QObject*>(this));
            // Load::Again keeps a failure of this second read silent. ended(true) runs either way,
            // because the detail has been read by now.
            load(Load::Again, [ended] { ended(true); });
        },
        [this, ended](const QString&) { load(Load::Again, [ended] { ended(false); }); });
}

}  // namespace transfers
