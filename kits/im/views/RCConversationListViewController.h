#pragma once

#include <QList>
#include <functional>

#include "kits/im/RCConversation.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "platform/ViewController.h"

class QLabel;

namespace platform {
class TableView;
}

namespace kits::im {

// The kit's list of conversations: a row per conversation of the displayed types (portrait and
// name from the user-information source, digest, time, unread badge), newest first; a swipe
// deletes a conversation's stored messages. Screens extend it through the selection and
// deletion reports, the unread-count report, the header (setConversationListHeaderView) and
// the empty view. While the client is not connected the navigation bar says so.
class RCConversationListViewController : public platform::ViewController,
                                         public platform::TableViewDataSource,
                                         public platform::TableViewDelegate {
    Q_OBJECT
public:
    explicit RCConversationListViewController(QWidget* parent = nullptr);
    ~RCConversationListViewController() override;

    void setDisplayConversationTypes(const QList<int>& types);
    QList<int> displayConversationTypes() const { return m_types; }
    QList<RCConversation> conversationListDataSource;
    platform::TableView* conversationListTableView = nullptr;
    QWidget* emptyConversationView = nullptr;
    bool isShowNetworkIndicatorView = true;

    void refreshConversationTableViewIfNeeded();
    // A view above the rows, at the list's width and its own height; null removes it.
    void setConversationListHeaderView(QWidget* view);
    // The title the bar shows for a connection status; empty when connected.
    static QString statusTitle(int status);

    // Reports: a row selected; a conversation deleted (its messages are gone already).
    virtual void onSelectedTableRow(const RCConversation& conversation);
    virtual void didDeleteConversationCell(const RCConversation& conversation);
    std::function<void(const RCConversation&)> selected;
    std::function<void(const RCConversation&)> deleted;
    // Report: the unread count may have changed (a message arrived, a conversation was read or
    // deleted, the user changed). Runs on the GUI thread while the list exists, loaded or not.
    virtual void notifyUpdateUnreadMessageCount() {}

    // TableViewDataSource / TableViewDelegate
    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* tableView,
                                                   const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView,
                                const platform::IndexPath& indexPath) override;
    bool canEditRowAtIndexPath(platform::TableView* tableView,
                               const platform::IndexPath& indexPath) override;
    void commitEditingStyle(platform::TableView* tableView,
                            platform::TableViewCellEditingStyle style,
                            const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView,
                                 const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateStatusTitle(int status);
    void fillTitles();
    void layoutHeaderAndEmptyView();

    QList<int> m_types{ConversationType_Private};
    QString m_title;
    bool m_showingStatus = false;
};

}  // namespace kits::im
