/*
 * Keeps a table of conversations in step with RCIM. A refresh replaces conversationListDataSource
 * with a new list from RCIM, carries over the titles already known, reloads the table and then
 * asks the user-information source for names, whose answers reload single rows. Received and sent
 * messages, unread changes and each appearance all lead to that same refresh, which does nothing
 * until viewDidLoad has built the table. The table reads its rows from this list, so the list must
 * change before the table is told. Connection status takes a separate path and touches only the
 * title.
 */
#include "kits/im/views/RCConversationListViewController.h"

#include <QLabel>
#include <QPointer>
#include <optional>

#include "kits/im/RCIM.h"
#include "kits/im/views/RCConversationCell.h"
#include "platform/TableView.h"

namespace kits::im {

RCConversationListViewController::RCConversationListViewController(QWidget* parent)
    : platform::ViewController(parent) {
    setObjectName(QStringLiteral("RCConversationListViewController"));
    // Bound to this list: a report from another thread is queued to the GUI thread.
    connect(RCIM::shared(), &RCIM::unreadCountChanged, this,
            [this] { notifyUpdateUnreadMessageCount(); });
}

// The table is a child widget, and QWidget deletes children only after this destructor and the
// members are done. Clearing both pointers keeps the table from calling back into a list that is
// already gone.
RCConversationListViewController::~RCConversationListViewController() {
    if (conversationListTableView) {
        conversationListTableView->setDataSource(nullptr);
        conversationListTableView->setDelegate(nullptr);
    }
}

// Types set before the view is loaded are only stored; the refresh in viewDidLoad picks them up.
void RCConversationListViewController::setDisplayConversationTypes(const QList<int>& types) {
    m_types = types;
    if (isViewLoaded()) {
        refreshConversationTableViewIfNeeded();
    }
}

void RCConversationListViewController::viewDidLoad() {
    conversationListTableView = new platform::TableView(this);
    conversationListTableView->setObjectName(QStringLiteral("conversationListTableView"));
    conversationListTableView->setDataSource(this);
    conversationListTableView->setDelegate(this);
    emptyConversationView = new QLabel(QStringLiteral("暂无会话"), this);
    emptyConversationView->setObjectName(QStringLiteral("emptyConversationView"));
    static_cast<QLabel*>(emptyConversationView)->setAlignment(Qt::AlignCenter);
    emptyConversationView->setStyleSheet(QStringLiteral("color:#999999;font-size:14px;"));
    RCIM* im = RCIM::shared();
    connect(im, &RCIM::messageReceived, this,
            &RCConversationListViewController::refreshConversationTableViewIfNeeded);
    connect(im, &RCIM::unreadCountChanged, this,
            &RCConversationListViewController::refreshConversationTableViewIfNeeded);
    connect(im, &RCIM::messageSent, this,
            &RCConversationListViewController::refreshConversationTableViewIfNeeded);
    connect(im, &RCIM::connectionStatusChanged, this,
            &RCConversationListViewController::updateStatusTitle);
    // The first fill comes last because the refresh uses both the table and the empty label.
    refreshConversationTableViewIfNeeded();
}

void RCConversationListViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    refreshConversationTableViewIfNeeded();
    // viewDidLoad connects to the status signal but does not read the present status, so this call
    // is what shows a client that was already disconnected when the list appears.
    updateStatusTitle(RCIM::shared()->connectionStatus());
}

void RCConversationListViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    layoutHeaderAndEmptyView();
}

void RCConversationListViewController::setConversationListHeaderView(QWidget* view) {
    // The table that takes the header exists only once viewDidLoad has run.
    loadViewIfNeeded();
    conversationListTableView->setTableHeaderView(view);
    layoutHeaderAndEmptyView();
}

void RCConversationListViewController::layoutHeaderAndEmptyView() {
    if (!conversationListTableView) {
        return;
    }
    conversationListTableView->setGeometry(rect());
    QWidget* header = conversationListTableView->tableHeaderView();
    const int top = header ? header->height() : 0;
    // The text is centred in the upper half of the space below the header: a height of 600 with a
    // header of 100 gives y 100 and height 250. qMax stops a header taller than the view from
    // giving a negative height.
    emptyConversationView->setGeometry(0, top, width(), qMax(0, height() - top) / 2);
}

QString RCConversationListViewController::statusTitle(int status) {
    switch (status) {
        case ConnectionStatus_Connected:
            return {};
        case ConnectionStatus_Connecting:
            return QStringLiteral("连接中...");
        default:
            return QStringLiteral("未连接");
    }
}

// The screen's own title is saved only on the step from no status to a status. Saving it again
// between "连接中..." and "未连接" would store the status text as the title, and connecting would then
// restore the wrong one.
void RCConversationListViewController::updateStatusTitle(int status) {
    if (!isShowNetworkIndicatorView) {
        return;
    }
    const QString shown = statusTitle(status);
    if (shown.isEmpty()) {
        if (m_showingStatus) {
            m_showingStatus = false;
            setTitle(m_title);
        }
        return;
    }
    if (!m_showingStatus) {
        m_title = title();
        m_showingStatus = true;
    }
    setTitle(shown);
}

// Asks once for each distinct targetId. An answer is matched by targetId alone, so it names every
// row with that id.
void RCConversationListViewController::fillTitles() {
    RCIMUserInfoDataSource* source = RCIM::shared()->userInfoDataSource();
    if (!source) {
        return;
    }
    // The source may answer at once and so change the rows: ask over a copy of the ids.
    QStringList targets;
    for (const RCConversation& conversation : std::as_const(conversationListDataSource)) {
        if (!targets.contains(conversation.targetId)) {
            targets << conversation.targetId;
        }
    }
    // An answer may come after the list is destroyed; the guarded pointer is then null and the
    // answer is dropped.
    QPointer<RCConversationListViewController> self(this);
    for (const QString& target : std::as_const(targets)) {
        source->getUserInfoWithUserId(target, [self, target](const RCUserInfo& info) {
            if (!self || info.name.isEmpty()) {
                return;
            }
            // The rows are searched again for each answer, since a refresh may have replaced or
            // reordered them after the question was asked.
            for (qsizetype i = 0; i < self->conversationListDataSource.size(); ++i) {
                RCConversation& row = self->conversationListDataSource[i];
                // Equal names are skipped, so titles carried over by a refresh do not cause a
                // second reload of their rows.
                if (row.targetId == target && row.conversationTitle != info.name) {
                    row.conversationTitle = info.name;
                    self->conversationListTableView->reloadRowsAtIndexPaths(
                        {platform::IndexPath(0, int(i))});
                }
            }
        });
    }
}

void RCConversationListViewController::refreshConversationTableViewIfNeeded() {
    if (!conversationListTableView) {
        return;
    }
    // The loop below overwrites every title in the new list, so this map is what keeps names in
    // place until the source answers. A conversation not listed before starts with an empty title.
    QHash<QString, QString> titles;
    for (const RCConversation& c : std::as_const(conversationListDataSource)) {
        titles.insert(c.targetId, c.conversationTitle);
    }
    // The keyboard's row stays on its conversation, wherever a new message moves it.
    const platform::IndexPath keyRow = conversationListTableView->keyboardRow();
    // Held as a copy, because the list it comes from is replaced before the search for its new
    // row.
    std::optional<RCConversation> keyed;
    if (keyRow.isValid() && keyRow.row < conversationListDataSource.size()) {
        keyed = conversationListDataSource.at(keyRow.row);
    }
    conversationListDataSource = RCIM::shared()->getConversationList(m_types);
    int keyedRow = -1;
    for (int row = 0; row < conversationListDataSource.size(); ++row) {
        RCConversation& c = conversationListDataSource[row];
        c.conversationTitle = titles.value(c.targetId);
        if (keyed && c.conversationType == keyed->conversationType &&
            c.targetId == keyed->targetId) {
            keyedRow = row;
        }
    }
    conversationListTableView->reloadData();
    // Set after the reload, as the index belongs to the new rows. If the conversation is no longer
    // listed, keyedRow is still -1 and no row is set.
    if (keyedRow >= 0) {
        conversationListTableView->setKeyboardRow(platform::IndexPath(0, keyedRow));
    }
    emptyConversationView->setVisible(conversationListDataSource.isEmpty());
    // Names are asked for last: a source that answers at once reloads rows which the table must
    // already have.
    fillTitles();
}

int RCConversationListViewController::numberOfRowsInSection(platform::TableView*, int) {
    return int(conversationListDataSource.size());
}

platform::TableViewCell* RCConversationListViewController::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath) {
    auto* cell = qobject_cast<RCConversationCell*>(
        tableView->dequeueReusableCellWithIdentifier(RCConversationCell::kIdentifier));
    if (!cell) {
        cell = new RCConversationCell;
    }
    cell->setDataModel(conversationListDataSource.at(indexPath.row),
                       RCIM::shared()->globalConversationPortraitSize.height());
    return cell;
}

int RCConversationListViewController::heightForRowAtIndexPath(platform::TableView*,
                                                              const platform::IndexPath&) {
    // The portrait's height plus 20, but at least 66: a portrait of 46 gives 66 and one of 60
    // gives 80.
    return qMax(RCConversationCell::kHeight,
                RCIM::shared()->globalConversationPortraitSize.height() + 20);
}

bool RCConversationListViewController::canEditRowAtIndexPath(platform::TableView*,
                                                             const platform::IndexPath&) {
    return true;
}

void RCConversationListViewController::commitEditingStyle(platform::TableView* tableView,
                                                          platform::TableViewCellEditingStyle style,
                                                          const platform::IndexPath& indexPath) {
    if (style != platform::TableViewCellEditingStyle::Delete ||
        indexPath.row >= conversationListDataSource.size()) {
        return;
    }
    // The entry leaves the list before the table drops its row, so the two agree on the row count.
    // The copy also stays valid for the calls below if clearing the messages leads to a refresh
    // that replaces the list.
    const RCConversation conversation = conversationListDataSource.takeAt(indexPath.row);
    tableView->deleteRowsAtIndexPaths({indexPath});
    RCIM::shared()->clearMessages(conversation.conversationType, conversation.targetId);
    emptyConversationView->setVisible(conversationListDataSource.isEmpty());
    didDeleteConversationCell(conversation);
}

void RCConversationListViewController::didSelectRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < conversationListDataSource.size()) {
        onSelectedTableRow(conversationListDataSource.at(indexPath.row));
    }
}

// An override that does not call this version keeps the selected callback from running;
// didDeleteConversationCell treats deleted the same way.
void RCConversationListViewController::onSelectedTableRow(const RCConversation& conversation) {
    if (selected) {
        selected(conversation);
    }
}

void RCConversationListViewController::didDeleteConversationCell(
    const RCConversation& conversation) {
    if (deleted) {
        deleted(conversation);
    }
}

}  // namespace kits::im
