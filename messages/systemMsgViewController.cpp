/*
 * Shows a paged list of messages and turns delete notices from its bubbles into requests. The list
 * loads the rows, the cell provider fills a bubble for each, and row heights are computed from the
 * same row data. A delete arrives through the notification centre, is matched to a bubble of this
 * screen and goes to the service; the row leaves only after an answer, so a failed delete does not
 * make a message vanish.
 */
#include "messages/systemMsgViewController.h"

#include <QResizeEvent>

#include "core/Global.h"
#include "messages/MessageDelete.h"
#include "messages/systemMsgTableViewCell.h"
#include "platform/BarButtonItem.h"
#include "platform/NavigationItem.h"
#include "platform/NotificationCenter.h"
#include "platform/TableView.h"
#include "ui/PagedList.h"
#include "ui/Routes.h"
#include "ui/ScreenPush.h"
#include "ui/Theme.h"
#include "ui/VKTLabel.h"

namespace messages {

namespace {
// Every pull asks for the first page again; an empty next page is no end (the service may have
// more later).
core::Pager::Rule systemMessagePages() {
    core::Pager::Rule rule = core::Pager::Rule::cursorPages();
    rule.refreshAction = QString();
    rule.emptyPageEnds = false;
    return rule;
}
}  // namespace

systemMsgViewController::systemMsgViewController(QWidget* parent)
    : platform::ViewController(parent) {
    setObjectName(QStringLiteral("systemMsgViewController"));
    setHidesBottomBarWhenPushed(true);
}

systemMsgViewController::~systemMsgViewController() {
    // The observer's callback captures this, so it has to be withdrawn before the screen is gone,
    // or a later notice would call into a destroyed object.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void systemMsgViewController::viewDidLoad() {
    setAutoFillBackground(true);
    setPalette(QPalette(ui::theme::hex(ui::theme::kBackground)));

    tableView = new ui::PagedList(kListPath, systemMessagePages(), this);
    tableView->setObjectName(QStringLiteral("tableView"));
    tableView->setEmptyText(kEmptyText);
    platform::TableView* table = tableView->tableView();
    table->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    table->setBackgroundColor(ui::theme::hex(ui::theme::kBackground));
    table->setDelegate(this);
    tableView->setCellProvider([this](platform::TableView* t, const QJsonObject& message, int) {
        systemMsgTableViewCell* cell = systemMsgTableViewCell::cellWithTableView(t);
        cell->setBackgroundColor(ui::theme::hex(ui::theme::kBackground));
        cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
        cell->setInfoDict(message);
        // Can be read only after setInfoDict, which works it out. The table does not use this
        // value; it gets its heights from heightForRowAtIndexPath.
        m_cellHeight = cell->cellHeight();
        return cell;
    });

    auto* more = new platform::BarButtonItem(QStringLiteral("列表"));
    more->setObjectName(QStringLiteral("listButton"));
    connect(more, &platform::BarButtonItem::triggered, this,
            &systemMsgViewController::openExpandableList);
    navigationItem()->setRightBarButtonItem(more);

    tableView->setGeometry(rect());
    tableView->beginRefreshing();
    // The notice comes through the shared default centre, so bubbles outside this list can reach
    // the handler too, and it has to filter by sender.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, ui::VKTLabel::kDeleteNotification,
        [this](const platform::Notification& notice) { deleteSystemMessageAction(notice); });
}

void systemMsgViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    // The list is created in viewDidLoad, and a resize can come before that.
    if (tableView) {
        tableView->setGeometry(rect());
    }
}

int systemMsgViewController::heightForRowAtIndexPath(platform::TableView*,
                                                     const platform::IndexPath& indexPath) {
    // Computed from the message without touching a cell. It equals the cell's own cellHeight
    // because both add 5 to contentHeight and pass the sum through rowHeight.
    return systemMsgTableViewCell::heightForInfo(tableView->row(indexPath.row));
}

void systemMsgViewController::deleteSystemMessageAction(const platform::Notification& notice) {
    // Only a bubble of this list may delete, and only the message it shows.
    const auto* bubble = qobject_cast<const ui::VKTLabel*>(notice.sender);
    if (!bubble || !tableView || !tableView->tableView()->isAncestorOf(bubble)) {
        return;
    }
    bool ok = false;
    const QString text = notice.object.toString().trimmed();
    const qint64 id = text.toLongLong(&ok);
    // The tag says which message the bubble shows now: a notice for 41 from a bubble since
    // recycled to show 42 is dropped. Zero is tested separately because a message without a usable
    // id is tagged 0, and a notice of "0" would otherwise match it.
    if (!ok || id == 0 || id != bubble->tag()) {
        return;
    }
    // The callbacks keep the id and not a row index, since rows may move or be reloaded while the
    // request is on its way.
    core::Global::submit(
        kDeletePath, {{QStringLiteral("msgid"), QString::number(id)}}, this,
        [this, id](const QJsonValue&) { removeMessage(id); },
        [this, id](const core::RequestFailure& failure) {
            switch (failure.kind) {
                case core::RequestFailure::Kind::Refused:
                    // The service holds no such message (a delete whose answer was lost):
                    // it leaves the screen. Another refusal leaves it where it is.
                    if (failure.message == kGoneText) {
                        removeMessage(id);
                    }
                    break;
                case core::RequestFailure::Kind::Unknown:
                    // Without an answer, neither removing nor keeping the row would be certain, so
                    // the service's own list decides.
                    readAfterLostDelete(tableView);  // it may be gone
                    break;
                case core::RequestFailure::Kind::NeverSent:
                    // The message cannot have been deleted by a request that did not go out, so
                    // the row stays.
                    break;
            }
        });
}

void systemMsgViewController::removeMessage(qint64 id) {
    // Goes from the end because removing a row moves the later ones up. With ids 7, 7, 5 a forward
    // loop would remove the first 7, then step over the second. It does not stop at the first
    // match, so a message listed twice disappears completely, and an id no longer in the list
    // changes nothing.
    for (int i = tableView->count() - 1; i >= 0; --i) {
        if (systemMsgTableViewCell::messageId(tableView->row(i)) == id) {
            tableView->removeRow(i);
        }
    }
}

void systemMsgViewController::openExpandableList() {
    platform::ViewController* screen = ui::routes::myMessages();
    // The route may give no screen, and then the button does nothing.
    if (!screen) {
        return;
    }
    screen->setTitle(QStringLiteral("系统消息"));
    ui::ScreenPush::push(this, screen);
}

}  // namespace messages
