/*
 * Turns the IM kit's unread count over a fixed set of conversation types into the badge text of
 * one tab.
 */
#include "ui/MessageBadge.h"

#include "kits/im/RCIM.h"
#include "platform/TabBarController.h"
#include "platform/TabBarItem.h"
#include "platform/ViewController.h"

namespace ui::messagebadge {

QList<int> conversationTypes() {
    using namespace kits::im;
    return {ConversationType_Private, ConversationType_Discussion, ConversationType_ChatRoom,
            ConversationType_Group,   ConversationType_AppService, ConversationType_System};
}

QString text(int unread) {
    if (unread < 1) {
        return {};
    }
    // Counts of 99 and 150 give the same text, with no sign that the number was capped.
    return unread > 99 ? QStringLiteral("99") : QString::number(unread);
}

void update(platform::TabBarController* tabs) {
    // value() yields null when the tab bar has no controller at that index, so nothing is set.
    platform::ViewController* tab = tabs ? tabs->viewControllers().value(kTabIndex) : nullptr;
    if (!tab) {
        return;
    }
    tab->tabBarItem()->setBadgeValue(
        text(kits::im::RCIM::shared()->getUnreadCount(conversationTypes())));
}

}  // namespace ui::messagebadge
