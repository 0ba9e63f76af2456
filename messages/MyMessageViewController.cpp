/*
 * Shows the system messages in a paged list whose rows unfold in place, and keeps three things in
 * step: the rows, the set of open ids and the requests on their way. A tap changes m_open first
 * and then reloads the row, since both the cell and its height are worked out from that set.
 * Opening state and pending reads are keyed by msgid, not by row number, because rows move while
 * requests run. A deletion takes the row off before the service answers, and the failure handler
 * decides whether it returns.
 */
#include "messages/MyMessageViewController.h"

#include <QResizeEvent>

#include "core/Global.h"
#include "core/JsonText.h"
#include "core/Session.h"
#include "kits/analytics/Analytics.h"
#include "messages/MessageDelete.h"
#include "messages/MessageTableViewCell.h"
#include "platform/AlertView.h"
#include "platform/BarButtonItem.h"
#include "platform/NavigationItem.h"
#include "platform/TableView.h"
#include "ui/PagedList.h"
#include "ui/Theme.h"

namespace messages {

namespace {
const QString kUnread = QStringLiteral("1");
const QString kRead = QStringLiteral("2");

// Newer messages go on top; a first load after every row was deleted sends the cursor sent
// last; an empty next page is the end.
core::Pager::Rule expandablePages() {
    core::Pager::Rule rule = core::Pager::Rule::newestFirst();
    rule.firstSendsLastCursor = true;
    return rule;
}

QString msgid(const QJsonObject& message) {
    return core::jsonText(message, "msgid");
}
}  // namespace

MyMessageViewController::MyMessageViewController(QWidget* parent)
    : platform::ViewController(parent) {
    setObjectName(QStringLiteral("MyMessageViewController"));
    setHidesBottomBarWhenPushed(true);
}

// The order matters here: updateEditButton uses editbutton, so the button is made before
// pageLoaded is connected, and the first refresh starts only once the cell provider, the row
// deleter and the connection are in place.
void MyMessageViewController::viewDidLoad() {
    setAutoFillBackground(true);
    setPalette(QPalette(ui::theme::hex(ui::theme::kBackground)));

    editbutton = new platform::BarButtonItem(QStringLiteral("编辑"), this);
    editbutton->setObjectName(QStringLiteral("editbutton"));
    connect(editbutton, &platform::BarButtonItem::triggered, this,
            &MyMessageViewController::editAction);

    m_list = new ui::PagedList(kListPath, expandablePages(), this);
    m_list->setObjectName(QStringLiteral("messageList"));
    m_list->setEmptyText(kEmptyText);
    platform::TableView* table = m_list->tableView();
    table->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    table->setBackgroundColor(ui::theme::hex(ui::theme::kBackground));
    table->setDelegate(this);
    m_list->setCellProvider([this](platform::TableView* t, const QJsonObject& message, int) {
        auto* cell = qobject_cast<MessageTableViewCell*>(
            t->dequeueReusableCellWithIdentifier(MessageTableViewCell::kIdentifier));
        if (!cell) {
            cell = new MessageTableViewCell;
        }
        // Both states are passed on each use, because a dequeued cell may still show those of
        // another message.
        cell->configure(message, core::jsonText(message, "unread") == kRead,
                        m_open.contains(msgid(message)));
        return cell;
    });
    m_list->setRowDeleter([this](int row) { deleteRow(row); });
    connect(m_list, &ui::PagedList::pageLoaded, this, [this] { updateEditButton(); });

    m_list->setGeometry(rect());
    updateEditButton();
    m_list->beginRefreshing();
}

void MyMessageViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    kits::analytics::Analytics::shared().beginLogPageView(kPageName);
}

void MyMessageViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    kits::analytics::Analytics::shared().endLogPageView(kPageName);
}

void MyMessageViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    // m_list is null until viewDidLoad has run, and a resize may come before that.
    if (m_list) {
        m_list->setGeometry(rect());
    }
}

// False for a row outside the list as well as for a closed one. As the lookup goes by msgid, a
// message stays open when newer ones push it down.
bool MyMessageViewController::isOpen(int row) const {
    return m_list && row >= 0 && row < m_list->count() && m_open.contains(msgid(m_list->row(row)));
}

MessageTableViewCell* MyMessageViewController::cellAt(int row) const {
    return m_list ? qobject_cast<MessageTableViewCell*>(
                        m_list->tableView()->cellForRowAtIndexPath(platform::IndexPath(0, row)))
                  : nullptr;
}

// Has to be called after each change in the number of rows: the page loads, deleteRow and the
// return of a refused row do so. isEdit can only have become true in editAction, which needs a
// list with rows, so m_list is not null inside the branch.
void MyMessageViewController::updateEditButton() {
    const bool rows = m_list && m_list->count() > 0;
    if (!rows && isEdit) {
        // Nothing left to edit: the next rows arrive outside editing mode.
        isEdit = false;
        m_list->tableView()->setEditing(false, true);
        editbutton->setTitle(QStringLiteral("编辑"));
    }
    navigationItem()->setRightBarButtonItem(rows ? editbutton : nullptr);
}

void MyMessageViewController::editAction() {
    if (!m_list || m_list->count() == 0) {
        return;
    }
    isEdit = !isEdit;
    m_list->tableView()->setEditing(isEdit, true);
    editbutton->setTitle(isEdit ? QStringLiteral("完成") : QStringLiteral("编辑"));
}

int MyMessageViewController::heightForRowAtIndexPath(platform::TableView*,
                                                     const platform::IndexPath& indexPath) {
    // Must use the same test as the cell provider, or an open cell would get the closed height.
    const QJsonObject message = m_list->row(indexPath.row);
    if (m_open.contains(msgid(message))) {
        return MessageTableViewCell::openHeight(core::jsonText(message, "content"));
    }
    return MessageTableViewCell::kClosedHeight;
}

QString MyMessageViewController::titleForDeleteConfirmationButtonForRowAtIndexPath(
    platform::TableView*, const platform::IndexPath&) {
    return QStringLiteral("删除");
}

void MyMessageViewController::didSelectRowAtIndexPath(platform::TableView* table,
                                                      const platform::IndexPath& indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    const int row = indexPath.row;
    if (row < 0 || row >= m_list->count()) {
        return;
    }
    // The id is taken before the reload, and m_open is changed before it too, so that the new cell
    // and its height follow the new state.
    const QString id = msgid(m_list->row(row));
    const bool opening = !m_open.contains(id);
    if (opening) {
        m_open.insert(id);
    } else {
        m_open.remove(id);
    }
    table->reloadRowsAtIndexPaths({indexPath});
    if (MessageTableViewCell* cell = cellAt(row)) {
        // The row shows its new state at once; the arrow turns to it from the old one.
        cell->setArrowTurned(!opening, false);
        cell->setArrowTurned(opening, true);
    }
    // Looked at on a closing tap as well as an opening one. Once readMessage has set the row to
    // "2", further taps send nothing.
    if (core::jsonText(m_list->row(row), "unread") == kUnread) {
        readMessage(row);
    }
}

// Asks for the message's detail, which is how the service learns that it was read; the reply's
// content is not used. A row without a msgid is left alone.
void MyMessageViewController::readMessage(int row) {
    const QString id = msgid(m_list->row(row));
    if (id.isEmpty() || m_reading.contains(id)) {
        return;
    }
    // Holds the id until either handler removes it. Without it, a quick second tap would send the
    // request again and take two off the count for one message.
    m_reading.insert(id);
    core::Global::getData(
        kDetailPath, {{QStringLiteral("msgid"), id}}, this,
        [this, id](const QJsonValue&) {
            m_reading.remove(id);
            core::Session& session = core::Session::shared();
            // Keeps the count from going below zero: 3 becomes 2, but 0 stays 0.
            if (session.messageCount >= 1) {
                session.messageCount -= 1;  // this process only: the stored count stays
            }
            // The row may have moved (new rows on top) or gone meanwhile.
            for (int i = 0; i < m_list->count(); ++i) {
                // This is a copy of the row, so the change reaches the list only through
                // replaceRow.
                QJsonObject message = m_list->row(i);
                if (msgid(message) == id) {
                    message.insert(QStringLiteral("unread"), kRead);
                    m_list->replaceRow(i, message);
                    break;
                }
            }
        },
        // Still unread: the next opening asks again.
        [this, id](const QString&) { m_reading.remove(id); });
}

void MyMessageViewController::deleteRow(int row) {
    if (row < 0 || row >= m_list->count()) {
        return;
    }
    // Copied before the row is removed, since the request needs its msgid and the failure handler
    // may have to put the whole message back. m_open is not touched, so a row that was open
    // returns open.
    const QJsonObject message = m_list->row(row);
    m_list->removeRow(row);
    updateEditButton();
    // Success needs no work, as the row has already left the list.
    core::Global::submit(
        kDeletePath, {{QStringLiteral("msgid"), msgid(message)}}, this, [](const QJsonValue&) {},
        [this, row, message](const core::RequestFailure& failure) {
            // Without an answer it is not known whether the message still exists, so the row is
            // neither put back nor reported; reading the list again settles it.
            if (failure.kind == core::RequestFailure::Kind::Unknown) {
                readAfterLostDelete(m_list);  // it may be gone
                return;
            }
            // Both the kind and the text must match; a refusal for another reason falls through
            // and brings the row back.
            if (failure.kind == core::RequestFailure::Kind::Refused &&
                failure.message == kGoneText) {
                return;  // the service holds no such message: it stays off the list
            }
            // Refused or never sent: the message is still the service's, so it goes back where
            // it was, unless a first page since then has brought it back already.
            bool shown = false;
            // Searched by msgid through the whole list, because a reload may have brought the
            // message back at another index.
            for (const QJsonObject& other : m_list->rows()) {
                shown = shown || msgid(other) == msgid(message);
            }
            if (!shown) {
                m_list->insertRow(row, message);
                updateEditButton();
            }
            platform::AlertView::showAlert(QStringLiteral("提示"), failure.message,
                                           {QStringLiteral("确定")});
        });
}

}  // namespace messages
