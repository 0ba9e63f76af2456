#pragma once

#include <QList>
#include <QPushButton>

#include "kits/im/views/RCConversationListViewController.h"

class QLabel;

namespace messages {

// The message tab: the IM kit's conversation list under a row that opens the system messages.
// A row opens the chat; deleting a conversation also deletes its stored messages and the peer's
// stored mobile number; the tab bar's message tab carries the unread count. Tab 3's root, and
// the message centre ("消息中心") other screens push.
class MessageViewController : public kits::im::RCConversationListViewController {
    Q_OBJECT
public:
    explicit MessageViewController(QWidget* parent = nullptr);

    // The portrait side p: 56 on an "iPhone" (or its simulator) 736 points high, else 46.
    static int portraitSize();

    QWidget* headerView = nullptr;
    QPushButton* systemMessageRow = nullptr;
    QLabel* systemMessageImage = nullptr;
    QLabel* systemMessageTitle = nullptr;
    QLabel* arrowImage = nullptr;
    QLabel* connect_mes_title = nullptr;

    // Pushes the system message list titled "系统消息".
    void openSystemMessages();
    // The message tab's badge from the kit's unread count over the displayed types.
    void updateBadgeValueForTabBarItem();

    // The kit's reports.
    void onSelectedTableRow(const kits::im::RCConversation& conversation) override;
    void didDeleteConversationCell(const kits::im::RCConversation& conversation) override;
    void notifyUpdateUnreadMessageCount() override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildHeader();
    void layoutHeader();
};

}  // namespace messages
